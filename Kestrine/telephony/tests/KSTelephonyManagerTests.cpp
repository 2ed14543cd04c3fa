/*
 * Checks the telephony manager against a simulated server, simulated radios and a clock moved by
 * hand: registration, names, signal, country codes, the data connection type and the radio
 * controls. Most tests first set what the server will answer, then call start(), post a notice or
 * change the hardware, and read the manager's state. What the manager reads while starting has to
 * be set before start(), while a counter is made after it unless the posts of the start itself are
 * wanted. Results fetched in the background are seen after RunLoop::runUntilIdle(), and delays are
 * checked shortly before and after they end.
 */
#include "base/KSShellServices.h"
#include "telephony/KSTelephonyManagerTestApi.h"
#include "telephony/tests/KSTelephonyTesting.h"
#include "testsupport/KSTestAfresh.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "statusbar/KSBluetoothController.h"
#include "welkin/WKApplicationLibrary.h"

#include "foundation/FileManager.h"
#include "simulator/SimulatedBluetoothRadio.h"
#include "simulator/SimulatedWiFi.h"
#include "simulator/SimulatedWiFiLink.h"
#include "telephony/RadlRadioPreferences.h"

namespace {

using KSTelephonyManagerTests = KSTelephonyTestCase;

} // namespace

TEST_F(KSTelephonyManagerTests, AskingWithoutCreatingMakesNothing) {
    // Asked twice, since the first question could itself have made the manager and the second
    // would then find it. start() is left out for the same reason.
    EXPECT_EQ(KSShellServices::current().telephony().telephonyManagerIfExists(), nullptr);
    EXPECT_EQ(KSShellServices::current().telephony().telephonyManagerIfExists(), nullptr);
}

TEST_F(KSTelephonyManagerTests, StartsRegisteredAndAnnouncesItsStart) {
    // Made before start(), as the posts wanted here are those of the start.
    KSNotificationCounter posts({"KSTelephonyManagerDidStartNotification", "KSTTYChangedNotification"});
    start();
    EXPECT_EQ(manager->registrationStatus(), KSRegistrationStatusRegistered);
    EXPECT_EQ(manager->cellRegistrationStatus(), KSRegistrationStatusRegistered);
    EXPECT_EQ(manager->operatorName(), "Halden");
    EXPECT_EQ(posts.count("KSTelephonyManagerDidStartNotification"), 1);
    EXPECT_EQ(posts.count("KSTTYChangedNotification"), 1);
    EXPECT_TRUE(manager->hasCellularTelephony());
}

TEST_F(KSTelephonyManagerTests, ServerErrorsWithinASecondRestartTheConnectionOnce) {
    start();
    KSNotificationCounter restarts({std::string(KSTelephonyDaemonRestartNotification)});
    // One call will fail with the error (7, 3), the pair that appears in the log below. The query
    // after it is made to run into that failure, and its answer is dropped.
    server->failNextCalls(1, 7, 3);
    manager->registrationCauseCode();
    RunLoop::advance(0.6);
    server->failNextCalls(1, 7, 3);
    manager->registrationCauseCode();
    EXPECT_TRUE(logged("RadlServerConnection returned error: (7, 3). Destroying connection."));
    // The errors came at 0 and 0.6 seconds. At 1.5 the first is more than a second old and nothing
    // has restarted; at 1.7, which is 1.1 after the second, the restart has come. A further error
    // thus puts the wait off, and both share one restart.
    RunLoop::advance(0.9);
    EXPECT_EQ(restarts.count(std::string(KSTelephonyDaemonRestartNotification)), 0);
    RunLoop::advance(0.2);
    EXPECT_EQ(restarts.count(std::string(KSTelephonyDaemonRestartNotification)), 1);
    // No second restart is left waiting for the other error.
    RunLoop::advance(5);
    EXPECT_EQ(restarts.count(std::string(KSTelephonyDaemonRestartNotification)), 1);
}

TEST_F(KSTelephonyManagerTests, WithoutAConnectionQueriesAnswerTheirDefaults) {
    // Set before start(), so that already the first connection cannot be made.
    server->connectionsFail = true;
    start();
    EXPECT_TRUE(logged("Unable to create TelephonyServerConnection. Telephony state may be incorrect."));
    // Without a connection a query fails quietly: it gives zero, false or null, and the caller
    // cannot tell this from a real answer of that value.
    EXPECT_EQ(manager->registrationCauseCode(), 0);
    EXPECT_FALSE(manager->MALoggingEnabled());
    EXPECT_TRUE(manager->copyMobileEquipmentInfo().isNull());
}

TEST_F(KSTelephonyManagerTests, BackgroundResultsRunInOrderEvenWithoutAQuery) {
    start();
    std::vector<int> order;
    // The query adds 1 and its result handler 2. Both write to a local by reference, so the run
    // loop has to be drained before the test returns.
    KSTelephonyManagerTestApi::performQueryInBackgroundWithMainQueueResultHandler(
        *manager, [&](const auto&) { order.push_back(1); }, [&] { order.push_back(2); });
    // A null query is allowed. Its handler still runs, and it waits its turn behind the result of
    // the earlier query.
    KSTelephonyManagerTestApi::performQueryInBackgroundWithMainQueueResultHandler(
        *manager, nullptr, [&] { order.push_back(3); });
    RunLoop::runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(KSTelephonyManagerTests, LostServiceStaysShownForTenSecondsUnlessItReturns) {
    start();
    KSNotificationCounter posts({"KSServiceAvailabilityChangedNotification"});
    report(Radl::RegistrationStatusNotRegistered);
    // At 9.9 seconds the loss is still hidden and at 10.1 it is shown. Both statuses are held back
    // and let go together.
    RunLoop::advance(9.9);
    EXPECT_EQ(manager->registrationStatus(), KSRegistrationStatusRegistered);
    EXPECT_EQ(manager->cellRegistrationStatus(), KSRegistrationStatusRegistered);
    RunLoop::advance(0.2);
    EXPECT_EQ(manager->registrationStatus(), KSRegistrationStatusNotRegistered);
    EXPECT_EQ(manager->cellRegistrationStatus(), KSRegistrationStatusNotRegistered);

    report(Radl::RegistrationStatusHome);
    // A second loss, this time with service back after 5 seconds. The 10 seconds that follow reach
    // 15, past the point at which the loss would have been shown, so its delay must have been
    // called off.
    report(Radl::RegistrationStatusSearching);
    RunLoop::advance(5);
    report(Radl::RegistrationStatusHome);
    RunLoop::advance(10);
    EXPECT_EQ(manager->registrationStatus(), KSRegistrationStatusRegistered);
    // Every status set posts, changed or not.
    EXPECT_GE(posts.count("KSServiceAvailabilityChangedNotification"), 4);
}

TEST_F(KSTelephonyManagerTests, SIMRemovalDropsServiceAtOnce) {
    start();
    // The second argument reports the SIM as removed. No time is advanced before the check, so the
    // ten seconds of grace do not apply.
    report(Radl::RegistrationStatusNotRegistered, true);
    EXPECT_EQ(manager->registrationStatus(), KSRegistrationStatusNotRegistered);
    EXPECT_EQ(manager->callForwardingIndicator(), 0);
}

TEST_F(KSTelephonyManagerTests, LeavingAirplaneModeShowsSearchingUntilServiceOrFifteenSeconds) {
    start();
    RadlRadioPreferences::setDeviceAirplaneMode(true);
    EXPECT_TRUE(manager->isInAirplaneMode());
    EXPECT_EQ(manager->callForwardingIndicator(), 0);
    report(Radl::RegistrationStatusNotRegistered);
    // Longer than the ten seconds for which a loss is hidden, so the lost service is settled
    // before airplane mode ends.
    RunLoop::advance(11);

    RadlRadioPreferences::setDeviceAirplaneMode(false);
    // The server still reports no service. The manager shows a search for now, and
    // _pretendingToSearch() tells this apart from a real one.
    EXPECT_EQ(manager->registrationStatus(), KSRegistrationStatusRegistering);
    EXPECT_TRUE(manager->_pretendingToSearch());
    // The search is still shown at 14.9 seconds and gone at 15.1, when the true status comes
    // through.
    RunLoop::advance(14.9);
    EXPECT_EQ(manager->registrationStatus(), KSRegistrationStatusRegistering);
    RunLoop::advance(0.2);
    EXPECT_EQ(manager->registrationStatus(), KSRegistrationStatusNotRegistered);

    // A second round, in which service returns after 3 seconds and ends the pretence early.
    RadlRadioPreferences::setDeviceAirplaneMode(true);
    RadlRadioPreferences::setDeviceAirplaneMode(false);
    RunLoop::advance(3);
    report(Radl::RegistrationStatusHome);
    EXPECT_EQ(manager->registrationStatus(), KSRegistrationStatusRegistered);
    EXPECT_FALSE(manager->_pretendingToSearch());
    // Goes past the fifteen seconds, to show that the delay of the ended search no longer changes
    // the status.
    RunLoop::advance(20);
    EXPECT_EQ(manager->registrationStatus(), KSRegistrationStatusRegistered);
}

TEST_F(KSTelephonyManagerTests, AirplaneModeTurnsTheForwardingIndicatorOffAndBack) {
    start();
    server->unconditionalCallForwarding = true;
    // The server's flag changes without a notice here, so the manager is told to read it.
    manager->updateCallForwardingIndicator();
    EXPECT_EQ(manager->callForwardingIndicator(), 1);
    manager->setIsInAirplaneMode(true);
    // Setting the mode on the manager itself makes the registration unknown at once, with no
    // report from the server.
    EXPECT_EQ(manager->registrationStatus(), KSRegistrationStatusUnknown);
    EXPECT_EQ(manager->callForwardingIndicator(), 0);
    manager->setIsInAirplaneMode(false);
    // The indicator was 1 before and comes back as 2, so code that tests for forwarding cannot
    // compare with 1 alone.
    EXPECT_EQ(manager->callForwardingIndicator(), 2);
}

TEST_F(KSTelephonyManagerTests, AirplaneModeChangesAndEndedCallsLetApplicationsShowTheirLaunchAlertsAgain) {
    // Set before the application controller is first asked for, so that the applications it loads
    // are described by this factory.
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
    start();
    const auto controller = KSShellServices::current().applications().applicationController();
    RunLoop::runUntilIdle();
    const auto applications = controller->allApplications();
    // front() on an empty list is undefined, so the test must stop here if no application was
    // loaded.
    ASSERT_FALSE(applications.empty());
    const auto application = applications.front();
    // The call asks and records in one: it gives true the first time for a type and false from
    // then on, until that type is forgotten. Each check that expects true therefore also marks the
    // alert as shown again.
    EXPECT_TRUE(application->network().noteLaunchAlertShownForType(1));
    EXPECT_FALSE(application->network().noteLaunchAlertShownForType(1)) << "shown once";
    EXPECT_TRUE(application->network().noteLaunchAlertShownForType(2));
    RadlRadioPreferences::setDeviceAirplaneMode(true);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(application->network().noteLaunchAlertShownForType(1)) << "may be shown again";
    // Airplane mode forgets type 1 and leaves type 2 alone, which is forgotten further down when a
    // call ends.
    EXPECT_FALSE(application->network().noteLaunchAlertShownForType(2)) << "other launch alerts stay shown";
    RadlRadioPreferences::setDeviceAirplaneMode(false);
    RunLoop::runUntilIdle();

    manager->setInCall(true);
    RunLoop::runUntilIdle();
    // The start of a call forgets nothing. It is the change back to no call that does.
    EXPECT_FALSE(application->network().noteLaunchAlertShownForType(2)) << "a call is shown";
    manager->setInCall(false);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(application->network().noteLaunchAlertShownForType(2)) << "no call is shown any more";
}

TEST_F(KSTelephonyManagerTests, AnEmptyOperatorNameReplacesAKnownOneOnlyWhenItMust) {
    start();
    KSNotificationCounter posts({"KSOperatorNameChangedNotification"});
    // With service and a SIM present an empty name is taken for a gap in the reports, and the
    // known name stays.
    manager->setOperatorName(std::string());
    EXPECT_EQ(manager->operatorName(), "Halden");

    RadlRadioPreferences::setDeviceAirplaneMode(true);
    manager->setOperatorName(std::string());
    EXPECT_EQ(manager->operatorName(), "");
    // One post for two attempts: the refused one announced nothing.
    EXPECT_EQ(posts.count("KSOperatorNameChangedNotification"), 1);

    RadlRadioPreferences::setDeviceAirplaneMode(false);
    // A known name has to be back before the second case, or the empty name at its end would prove
    // nothing.
    manager->setOperatorName(std::string("Halden"));
    // The other reason to accept an empty name, a SIM that is not there, now tried with airplane
    // mode off.
    server->simStatus = std::string(Radl::SIMStatusNotInserted);
    server->post(Radl::SIMStatusChange);
    manager->setOperatorName(std::string());
    EXPECT_EQ(manager->operatorName(), "");
}

TEST_F(KSTelephonyManagerTests, AnEmptyOperatorNameIsTakenWhenTheFakeServiceEnds) {
    start();
    manager->setOperatorName(std::string());
    server->operatorName = std::string();
    // Just past the ten seconds for which lost service stays shown. The empty name, held back
    // until then, is taken afterwards.
    RunLoop::advance(10.1);
    EXPECT_EQ(manager->operatorName(), "");
}

TEST_F(KSTelephonyManagerTests, ADataOnlyDeviceWhoseCarrierHidesTheCellIndicatorsShowsTheDeviceName) {
    DeviceProfile profile = *SimulatedDevice::sharedInstance()->profile();
    profile.capabilities.set("CellularTelephonyCapability", Value(false));
    SimulatedDevice::sharedInstance()->setProfile(profile);
    // The missing telephony capability and the carrier's wish are both in place before start(), as
    // the name is settled while starting. With no cell indicators to show, the device's name
    // stands where the operator's would.
    server->hideDataIndicator = true;
    start();
    EXPECT_FALSE(manager->cellularRadioCapabilityIsActive());
    EXPECT_EQ(manager->operatorName(), "Handra");
}

TEST_F(KSTelephonyManagerTests, EverySIMStatusReportPostsEvenWhenUnchanged) {
    start();
    KSNotificationCounter posts({"KSSIMStatusChangedNotification"});
    EXPECT_EQ(manager->SIMStatus(), std::string(Radl::SIMStatusReady));
    // The report repeats the status the manager already has. It is posted on all the same, so a
    // listener must not take the notification for a change.
    server->post(Radl::SIMStatusChange,
                 Value{{std::string(Radl::KeySIMStatus), Value(std::string(Radl::SIMStatusReady))}});
    EXPECT_EQ(posts.count("KSSIMStatusChangedNotification"), 1);
    EXPECT_TRUE(logged("SIM status not changing (Ready) - firing notification anyway"));
}

TEST_F(KSTelephonyManagerTests, SignalStrengthWithOnlyBarsLogsAndTakesRawZero) {
    start();
    KSNotificationCounter posts({"KSSignalStrengthChangedNotification"});
    // The report has bars but no raw strength. The bars are kept, and the raw value becomes 0
    // instead of staying at what it was.
    server->post(Radl::SignalStrength, Value{{std::string(Radl::KeyGradedSignalStrength), Value(3)}});
    EXPECT_TRUE(logged("_SignalStrengthChanged: notification error -> raw=0 bars=3"));
    EXPECT_EQ(manager->signalStrength(), 0);
    EXPECT_EQ(manager->signalStrengthBars(), 3);
    // The same report again posts nothing, for unlike the SIM status the signal strength is
    // announced when it changes.
    server->post(Radl::SignalStrength, Value{{std::string(Radl::KeyGradedSignalStrength), Value(3)}});
    EXPECT_EQ(posts.count("KSSignalStrengthChangedNotification"), 1);
}

TEST_F(KSTelephonyManagerTests, SignalStrengthIsQueriedAtTheFirstRead) {
    // Both values are set before start() and no signal notice follows, so the manager can have
    // them just by asking the server.
    server->rawSignalStrength = -87;
    server->signalStrengthBars = 4;
    start();
    EXPECT_EQ(manager->signalStrengthBars(), 4);
    EXPECT_EQ(manager->signalStrength(), -87);
}

TEST_F(KSTelephonyManagerTests, CountryCodesReachThePhoneNumberLibrary) {
    // These are mobile country codes: 505 is Australia, "au", and 530 is New Zealand, "nz". They
    // differ here so that the subscriber's country can be told from the network's.
    server->subscriberCountryCode = "505";
    server->lastKnownNetworkCountryCode = "530";
    start();
    // Both codes handed to the library follow the subscriber's 505, although the network last seen
    // is in another country.
    EXPECT_EQ(server->activeCountryCode, "au");
    EXPECT_EQ(server->homeCountryCode, "au");
    KSNotificationCounter posts({"KSLastKnownNetworkCountryCodeDidChangeNotification"});
    EXPECT_EQ(manager->lastKnownNetworkCountryCode(), "nz");
    // The notice makes the manager fetch the code again in the background. It is announced only if
    // it differs from the one known, which takes the change to 505 below.
    server->post(Radl::RegistrationCellChanged);
    RunLoop::runUntilIdle();
    EXPECT_EQ(posts.count("KSLastKnownNetworkCountryCodeDidChangeNotification"), 0) << "fetched again, unchanged";
    server->lastKnownNetworkCountryCode = "505";
    server->post(Radl::RegistrationCellChanged);
    RunLoop::runUntilIdle();
    EXPECT_EQ(posts.count("KSLastKnownNetworkCountryCodeDidChangeNotification"), 1);
    EXPECT_EQ(manager->lastKnownNetworkCountryCode(), "au");

    // The next call fails, and it is made in the background. The error is therefore logged while
    // the run loop runs and not returned by updateLocale.
    server->failNextCalls(1);
    manager->updateLocale();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(logged("background RadlServerConnection returned error: (1, 1) in updateLocale"));
}

TEST_F(KSTelephonyManagerTests, UpdateLocaleOnADeviceWithoutCellularDataClearsTheCodes) {
    DeviceProfile profile = *SimulatedDevice::sharedInstance()->profile();
    profile.capabilities.set("cellular-data", Value(false));
    SimulatedDevice::sharedInstance()->setProfile(profile);
    // All three begin with a value, so that finding them empty proves they were cleared and not
    // merely left unset.
    server->activeCountryCode = server->homeCountryCode = server->networkCountryCodeISO = "gb";
    start();
    EXPECT_FALSE(manager->updateLocale());
    EXPECT_EQ(server->activeCountryCode, "");
    EXPECT_EQ(server->homeCountryCode, "");
    EXPECT_EQ(server->networkCountryCodeISO, "");
}

TEST_F(KSTelephonyManagerTests, EmergencyCallbackModeMakesAlertItemsPend) {
    start();
    server->post(Radl::EmergencyCallbackModeStatus,
                 Value{{std::string(Radl::KeyEmergencyCallbackMode), Value(true)}});
    EXPECT_TRUE(manager->isInEmergencyCallbackMode());
    // A notice without the entry is logged and otherwise ignored. It comes while the mode is on,
    // so a handler that read the gap as false would be caught.
    server->post(Radl::EmergencyCallbackModeStatus, Value());
    EXPECT_TRUE(logged("_KSEmergencyCallBackModeChangeHandler: could not understand payload"));
    EXPECT_TRUE(manager->isInEmergencyCallbackMode());
    server->post(Radl::EmergencyCallbackModeStatus,
                 Value{{std::string(Radl::KeyEmergencyCallbackMode), Value(false)}});
    EXPECT_FALSE(manager->isInEmergencyCallbackMode());
}

// --- Data connection type

namespace {

// One row of the table: a report, up to two carrier overrides and the type expected for them.
// `override` travels in the report itself, `lteSetting` in the carrier settings, and null means
// that the entry is left out. As a member name `override` is legal, since C++ gives the word its
// meaning just in certain places.
struct DataTypeCase {
    const char* name;
    std::string_view indicator;
    std::string_view technology;
    const char* override;
    const char* lteSetting;
    std::int32_t expected;
};

} // namespace

TEST_F(KSTelephonyManagerTests, TheModemTypeFollowsTheIndicatorAndCarrierOverrides) {
    // For the 2G indicator the radio technology decides: eHRPD gives 1x and GSM gives GPRS. Each
    // override lifts its own indicator to the 4G type, 3G by the report's entry and 4G by the
    // carrier's setting. An indicator that is not known, here "5G", gives no type at all.
    const DataTypeCase cases[] = {
        {"2G on eHRPD", Radl::DataIndicator2G, Radl::RATeHRPD, nullptr, nullptr, KSDataConnectionType1x},
        {"2G on GSM", Radl::DataIndicator2G, Radl::RATGSM, nullptr, nullptr, KSDataConnectionTypeGPRS},
        {"2.5G", Radl::DataIndicator25G, Radl::RATGSM, nullptr, nullptr, KSDataConnectionTypeEDGE},
        {"3G", Radl::DataIndicator3G, Radl::RATGSM, nullptr, nullptr, KSDataConnectionTypeUMTS},
        {"3G shown as 4G", Radl::DataIndicator3G, Radl::RATGSM, "4G", nullptr,
         KSDataConnectionType4GOverride},
        {"3.75G", Radl::DataIndicator375G, Radl::RATGSM, nullptr, nullptr, KSDataConnectionTypeHSDPA},
        {"4G", Radl::DataIndicator4G, Radl::RATGSM, nullptr, nullptr, KSDataConnectionTypeLTE},
        {"4G with the LTE override", Radl::DataIndicator4G, Radl::RATGSM, nullptr, "4G",
         KSDataConnectionType4GOverride},
        {"unknown", "5G", Radl::RATGSM, nullptr, nullptr, KSDataConnectionTypeNone},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaced for each row, with null where there is no setting, so that an LTE override does
        // not carry over into the next row. The notice makes the manager take the new settings
        // before the report arrives.
        server->carrierSettings =
            c.lteSetting ? Value{{"DataIndicatorOverrideForLTE", Value(c.lteSetting)}} : Value();
        server->post(Radl::CarrierSettingsNewCarrier);
        Value status{{std::string(Radl::KeyDataIndicator), Value(std::string(c.indicator))},
                     {std::string(Radl::KeyRadioAccessTechnology), Value(std::string(c.technology))}};
        if (c.override) {
            status.set(std::string(Radl::KeyDataIndicatorOverride), Value(c.override));
        }
        server->post(Radl::RegistrationDataStatusChanged, status);
        EXPECT_EQ(manager->dataConnectionType(), c.expected);
    }
}

TEST_F(KSTelephonyManagerTests, WiFiWinsUnlessTheStackFallsBackToCellular) {
    // Cellular data stands at 4G from the start, so each later change of the type shows which link
    // won over it.
    server->dataStatus =
        Value{{std::string(Radl::KeyDataIndicator), Value(std::string(Radl::DataIndicator4G))}};
    start();
    WiFiLinkState link;
    link.associated = true;
    SimulatedWiFiLink::sharedInstance()->setState(link);
    RunLoop::runUntilIdle();
    EXPECT_EQ(manager->dataConnectionType(), KSDataConnectionTypeWiFi);

    // A phone sharing its connection over Bluetooth wins over Wi-Fi.
    KSShellServices::current().statusBar().bluetoothController()->startWatchingForDevices();
    BluetoothDevice phone{.address = "00:33", .connected = true};
    // This service marks the device as one that shares its connection, which a merely connected
    // device would not.
    phone.connectedServices = KSBluetoothController::kTetheringService;
    SimulatedBluetoothRadio::sharedInstance()->setState({.connected = true, .pairedDevices = {phone}});
    RunLoop::runUntilIdle();
    EXPECT_EQ(manager->dataConnectionType(), KSDataConnectionTypeBluetooth);

    // Wi-Fi and Bluetooth are both still up here, so the LTE type can come from nothing but the
    // fallback.
    server->fallingBackToCellular = true;
    server->post(Radl::CellularFallbackChanged);
    EXPECT_EQ(manager->dataConnectionType(), KSDataConnectionTypeLTE) << "falling back passes both by";
    EXPECT_TRUE(logged("cellular fallback is on"));
    SimulatedBluetoothRadio::sharedInstance()->setState({});
    RunLoop::runUntilIdle();

    // The fallback, Wi-Fi and Bluetooth are now all gone. The server's 4G is the last link left,
    // and airplane mode takes that away too.
    server->fallingBackToCellular = false;
    server->post(Radl::CellularFallbackChanged);
    SimulatedWiFiLink::sharedInstance()->setState({});
    RunLoop::runUntilIdle();
    RadlRadioPreferences::setDeviceAirplaneMode(true);
    EXPECT_EQ(manager->dataConnectionType(), KSDataConnectionTypeNone);
}

TEST_F(KSTelephonyManagerTests, WiFiCountsOnlyWhilePoweredAndPrimary) {
    server->dataStatus =
        Value{{std::string(Radl::KeyDataIndicator), Value(std::string(Radl::DataIndicator4G))}};
    start();
    const auto wifi = SimulatedWiFi::sharedInstance();
    // A stalled monitor does not follow the link by itself. Joining a network and becoming the
    // primary path can then be reported one after the other.
    wifi->setPathMonitorStalled(true);
    SimulatedWiFiLink::sharedInstance()->setState({.associated = true, .networkName = "Home"});
    RunLoop::runUntilIdle();
    EXPECT_EQ(manager->dataConnectionType(), KSDataConnectionTypeLTE) << "joined, but Wi-Fi is not primary";

    // Reported by hand in place of the stalled monitor. Nothing else changes, so this alone moves
    // the type from LTE to Wi-Fi.
    SystemPathMonitor::sharedMonitor()->report(true);
    RunLoop::runUntilIdle();
    EXPECT_EQ(manager->dataConnectionType(), KSDataConnectionTypeWiFi);

    // The monitor follows the hardware again before the power goes off.
    wifi->setPathMonitorStalled(false);
    wifi->setPowered(false);
    RunLoop::runUntilIdle();
    EXPECT_EQ(manager->dataConnectionType(), KSDataConnectionTypeLTE) << "powered off";
}

TEST_F(KSTelephonyManagerTests, AHideIndicatorNoticeWithoutEntriesResetsTheOverrides) {
    // Hidden from the start, the indicator leaves no type to show.
    server->hideRATIndicator = true;
    start();
    EXPECT_EQ(manager->dataConnectionType(), KSDataConnectionTypeNone);
    KSNotificationCounter posts({"KSDataConnectionTypeChangedNotification"});
    // The server's value is changed before the notice, which has no entries of its own to go by.
    server->hideRATIndicator = false;
    server->post(Radl::DataPlanHideIndicator, Value());
    EXPECT_EQ(posts.count("KSDataConnectionTypeChangedNotification"), 1);
    // The overrides are already reset, so a second notice changes nothing and is not announced.
    server->post(Radl::DataPlanHideIndicator, Value());
    EXPECT_EQ(posts.count("KSDataConnectionTypeChangedNotification"), 1);
    EXPECT_FALSE(KSTelephonyManagerTestApi::suppressesCellDataIndicator(*manager));
}

TEST_F(KSTelephonyManagerTests, VPNAndHotspotStatesAreMirrored) {
    server->sharingStoreKey = "State:/Network/Sharing";
    // Sharing is switched on, but no host is connected. That is not yet tethering, as the first
    // check shows.
    server->sharingState = Value{{"InternalInterfaces", Value::array({Value{{"IPv4", Value(true)}}})},
                                 {"Hosts", Value{{"Current", Value(0)}}}};
    start();
    EXPECT_FALSE(manager->networkLinks().isNetworkTethering());
    KSNotificationCounter posts(
        {std::string(KSNetworkTetheringStateChangedNotification), "KSVPNConnectionChangedNotification"});
    // The interface entry stays as it was, so the rise from 0 to 2 hosts is what turns tethering
    // on.
    server->sharingState.mutableDictionary()["Hosts"] = Value{{"Current", Value(2)}};
    server->post(Radl::WirelessModemSharingChanged);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(manager->networkLinks().isNetworkTethering());
    EXPECT_EQ(manager->networkLinks().numberOfNetworkTetheredDevices(), 2);

    server->vpnActive = true;
    server->post(Radl::VPNActiveChanged);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(manager->networkLinks().isUsingVPNConnection());
    // One post for each change: the VPN notice did not announce tethering a second time.
    EXPECT_EQ(posts.count(std::string(KSNetworkTetheringStateChangedNotification)), 1);
    EXPECT_EQ(posts.count("KSVPNConnectionChangedNotification"), 1);
}

// --- Radio controls

TEST_F(KSTelephonyManagerTests, NetworkRegistrationIsOnAgainAfterARestartOfTheShell) {
    start();
    manager->setNetworkRegistrationEnabled(false);
    EXPECT_FALSE(manager->isNetworkRegistrationEnabled());
    // The cookie file outlives the shell. It tells the next one that registration was left off and
    // has to be turned on again.
    EXPECT_TRUE(FileManager::fileExists(KSTelephonyManager::networkRegistrationCookiePath()));
    EXPECT_FALSE(server->registrationEnabled);

    // The fixture's `manager` and `server` belong to the shell that has ended, so the manager and
    // the server are fetched anew below. The device profile is loaded again before the new manager
    // is made.
    KSTestStartAfresh();
    RunLoop::runUntilIdle();
    SimulatedDevice::sharedInstance()->loadEmbeddedProfile("phone");
    const auto restarted = KSShellServices::current().telephony().telephonyManager();
    EXPECT_TRUE(restarted->isNetworkRegistrationEnabled());
    // The cookie is removed once it has been acted on, or each later start would act on it again.
    EXPECT_FALSE(FileManager::fileExists(KSTelephonyManager::networkRegistrationCookiePath()));
    EXPECT_TRUE(RadlTelephonyServer::sharedInstance()->registrationEnabled);
}

TEST_F(KSTelephonyManagerTests, FastDormancyIsSuspendedOnceAndSurvivesARestart) {
    start();
    // The second call is a repeat and must not add to the count. With two assertions held, the
    // single release below would leave dormancy suspended.
    manager->setFastDormancySuspended(true);
    manager->setFastDormancySuspended(true);
    RunLoop::runUntilIdle();
    EXPECT_EQ(server->dormancySuspendAssertions, 1);
    // Called directly, as if the daemon had restarted. The suspension has to be in force
    // afterwards and still be counted once.
    manager->KSTelephonyDaemonRestartHandler();
    RunLoop::runUntilIdle();
    EXPECT_EQ(server->dormancySuspendAssertions, 1);
    manager->setFastDormancySuspended(false);
    RunLoop::runUntilIdle();
    EXPECT_EQ(server->dormancySuspendAssertions, 0);
}

TEST_F(KSTelephonyManagerTests, ProximityLimitsTheTransmitPower) {
    start();
    // The run loop is not run before the check, so the limit has to be set within the post itself.
    NotificationCenter::defaultCenter()->post("KSProximityDidChangeNotification", nullptr,
                                              Value{{"kKSNotificationKeyState", Value(true)}});
    EXPECT_EQ(server->transmitPowerLimitPerBand, true);
    EXPECT_TRUE(logged("Setting _RadlServerConnectionEnableTransmitPowerLimitPerBand()"));
}
