/*
 * Drives the telephony, Wi-Fi and defaults simulators and checks what the status bar aggregator
 * then writes into its record and announces to an observer. A typical test calls startAggregator,
 * which registers a simulated phone, fetches the shared aggregator and attaches the observer; it
 * then changes one condition and reads the record through data(), enabled() and service(). The
 * record tells what the bar would show, the observer which items and actions were announced, and
 * some tests need the two to differ. Conditions meant to be there from the start must be set
 * before startAggregator or in its prepare callback. Time passes through RunLoop, so the timed
 * tests don't wait in real time.
 */
#include "base/KSShellServices.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "statusbar/KSWiFiManager.h"
#include "statusbar/tests/KSStatusBarBatchObserver.h"
#include "statusbar/tests/KSStatusBarTelephony.h"

#include "dispatch/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "simulator/SimulatedWiFiLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace KSStatusBarTelephony;

// The aggregator pointer starts out null and data(), enabled(), service() and crossfade() all go
// through it, so a test must call startAggregator or assign the pointer before using them.
class KSStatusBarNetworkItemsTests : public ::testing::Test {
protected:
    // A phone registered with its carrier, on LTE with four bars; `prepare`
    // changes the telephony state before the status bar first reads it.
    void startAggregator(const std::function<void()>& prepare = nullptr, bool cellularTelephony = true) {
        startRegisteredPhone(cellularTelephony);
        if (prepare) {
            prepare();
        }
        // Fetched after prepare has run, so that the first reading already finds the prepared
        // state. A change made later would instead be tested as an update.
        aggregator = KSShellServices::current().statusBar().statusBarStateAggregator();
        aggregator->addPostingObserver(observer);
        // Attaching the first observer makes the aggregator announce its whole record. That is
        // dropped here, so that batches, actions and counts in the tests start with the first
        // change made after this call.
        observer->clear();
    }
    const TKStatusBarData& data() const { return aggregator->_statusBarData(); }
    // The item number indexes the record's array directly and without a range check, so it has to
    // be a valid item.
    bool enabled(int item) const { return data().itemIsEnabled[item] != 0; }
    std::string service() const { return data().serviceString; }
    std::string crossfade() const { return data().serviceCrossfadeString; }

    std::shared_ptr<KSStatusBarBatchObserver> observer = std::make_shared<KSStatusBarBatchObserver>();
    std::shared_ptr<KSStatusBarStateAggregator> aggregator;
};

} // namespace

TEST_F(KSStatusBarNetworkItemsTests, ARegisteredPhoneShowsItsCarrierSignalAndData) {
    startAggregator();
    EXPECT_FALSE(enabled(2));
    EXPECT_TRUE(enabled(3));
    EXPECT_EQ(data().gsmSignalStrengthBars, 4);
    EXPECT_EQ(data().gsmSignalStrengthRaw, -90);
    EXPECT_TRUE(enabled(4));
    EXPECT_EQ(service(), "Halden");
    EXPECT_EQ(data().serviceContentType, 0U);
    EXPECT_TRUE(enabled(6));
    EXPECT_EQ(data().dataNetworkType, 4U);

    // The raw strength stays at -90 while the bars fall from 4 to 2, so the bars alone must be
    // enough to make item 3 count as changed.
    reportSignal(-90, 2);
    std::vector<std::vector<int>> updating;
    // Batches in which no item changed are dropped first, so extra posts without news don't
    // matter. What remains has to be exactly one batch holding item 3 alone.
    std::copy_if(observer->batches.begin(), observer->batches.end(), std::back_inserter(updating),
                 [](const std::vector<int>& batch) { return !batch.empty(); });
    EXPECT_EQ(updating, std::vector<std::vector<int>>{{3}}) << "only the signal's rule reports a change";
    EXPECT_EQ(data().gsmSignalStrengthBars, 2);
}

TEST_F(KSStatusBarNetworkItemsTests, WithoutATelephonyManagerTheCellularItemsAreOff) {
    // Goes round startAggregator on purpose: no phone is registered, so the aggregator has to cope
    // with missing telephony on its first reading.
    aggregator = KSShellServices::current().statusBar().statusBarStateAggregator();
    aggregator->addPostingObserver(observer);
    for (const int item : {2, 3, 4, 6, 13, 24, 25}) {
        EXPECT_FALSE(enabled(item)) << item;
    }
}

TEST_F(KSStatusBarNetworkItemsTests, AirplaneModeSilencesTheServiceTextForFiveSeconds) {
    startAggregator();
    // Forwarding, VPN and a registration are set up first so that items 24 and 25 are on.
    // Otherwise their being off in airplane mode would prove nothing.
    setCallForwarding(true);
    setVPN(true);
    reportRegistration(Radl::RegistrationStatusHome, true);
    ASSERT_TRUE(enabled(24));
    ASSERT_TRUE(enabled(25));
    observer->clear();

    setAirplaneMode(true);
    EXPECT_TRUE(enabled(2));
    for (const int item : {4, 3, 6, 25, 24, 26}) {
        EXPECT_FALSE(enabled(item)) << item;
    }
    // Tested as a bit in the mask, because the same switch may ask for other actions too.
    EXPECT_TRUE(observer->actions & kTKStatusBarActionAirplaneModeChanged);

    // 4.9 seconds is still inside the silence; the next 0.1 brings the total to 5.0, where the
    // carrier text has to return although airplane mode is still on.
    RunLoop::advance(4.9);
    EXPECT_FALSE(enabled(4));
    RunLoop::advance(0.1);
    EXPECT_TRUE(enabled(4)) << "registered without the radio, the carrier comes back";
    EXPECT_EQ(service(), "Halden");
}

// The times add up like this: on at 0, off at 2, on again at 3. The first switch's five seconds
// would run out at 5, the second's at 8. The text must still be silent at 5 and be back at 8, so a
// timer left over from an earlier switch must not end a later silence.
TEST_F(KSStatusBarNetworkItemsTests, OnlyTheLastAirplaneSwitchEndsTheSilence) {
    startAggregator([] { reportRegistration(Radl::RegistrationStatusHome, true); });
    setAirplaneMode(true);
    RunLoop::advance(2);
    setAirplaneMode(false);
    EXPECT_TRUE(enabled(4)) << "switching airplane mode off ends the silence at once";
    RunLoop::advance(1);
    setAirplaneMode(true);
    EXPECT_FALSE(enabled(4));

    RunLoop::advance(2);
    EXPECT_FALSE(enabled(4)) << "the first switch's timer changes nothing";
    RunLoop::advance(3);
    EXPECT_TRUE(enabled(4));
}

// One row of the service text table: the country, the SIM and the registration that go in, and the
// two texts that must come out. The string_view members don't own their characters, so they have
// to point at constants that outlive the tests.
struct KSServiceTextCase {
    const char* name;
    std::string mobileCountryCode;
    bool needsIdentificationModule;
    std::string_view sim;
    std::string_view registration;
    std::string text;
    // The second text that the bar alternates with the first; empty when there is just one text to
    // show.
    std::string crossfade;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const KSServiceTextCase& c, std::ostream* os) { *os << c.name; }

class KSStatusBarServiceTextTests : public KSStatusBarNetworkItemsTests,
                                    public ::testing::WithParamInterface<KSServiceTextCase> {};

TEST_P(KSStatusBarServiceTextTests, TheServiceTextFollowsRegistrationAndTheSIM) {
    const KSServiceTextCase& c = GetParam();
    // Set before the phone and the aggregator start, so it holds from the first reading. Country,
    // SIM and registration are reported afterwards, so the text has to follow them as updates.
    server()->requiresUIM = c.needsIdentificationModule;
    startAggregator();
    reportMobileCountryCode(c.mobileCountryCode);
    reportSIMStatus(c.sim);
    reportRegistration(c.registration);
    EXPECT_EQ(service(), c.text);
    EXPECT_EQ(crossfade(), c.crossfade);
    // All cases of this table expect content type 1. A carrier name has 0 and the operator name of
    // an inactive radio has 2, as other tests here check.
    EXPECT_EQ(data().serviceContentType, 1U);
}

// The rows are best read in pairs. The first two differ in the country alone: 505 gives "SOS only"
// crossfading with "SIM Locked", 530 gives "SIM Locked" by itself. The two without a SIM differ in
// whether the network needs one: "No Service" if not, "No SIM" if so. A locked SIM is named even
// where the network doesn't need it. The row names become part of the test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, KSStatusBarServiceTextTests,
    ::testing::Values(
        KSServiceTextCase{"EmergencyOnlyInAListedCountry", "505", true, Radl::SIMStatusPINLocked,
                          Radl::RegistrationStatusEmergencyOnly, "SOS only", "SIM Locked"},
        KSServiceTextCase{"EmergencyOnlyElsewhere", "530", true, Radl::SIMStatusPINLocked,
                          Radl::RegistrationStatusEmergencyOnly, "SIM Locked", ""},
        KSServiceTextCase{"ALockedSIMTheNetworkDoesNotNeed", "530", false, Radl::SIMStatusPUKLocked,
                          Radl::RegistrationStatusDenied, "SIM Locked", ""},
        KSServiceTextCase{"NoSIMOnANetworkWithoutOne", "530", false, Radl::SIMStatusNotInserted,
                          Radl::RegistrationStatusDenied, "No Service", ""},
        KSServiceTextCase{"NoSIMOnANetworkThatNeedsOne", "530", true, Radl::SIMStatusNotInserted,
                          Radl::RegistrationStatusDenied, "No SIM", ""},
        KSServiceTextCase{"Searching", "530", true, Radl::SIMStatusReady, Radl::RegistrationStatusSearching,
                          "Searching…", ""}),
    [](const ::testing::TestParamInfo<KSServiceTextCase>& info) { return std::string(info.param.name); });

TEST_F(KSStatusBarNetworkItemsTests, ServiceChangesAskForTheirActions) {
    startAggregator();
    reportMobileCountryCode("505");
    reportSIMStatus(Radl::SIMStatusPINLocked);
    // Cleared after the country and the SIM are in place, so that the exact mask below belongs to
    // the registration change alone.
    observer->clear();
    reportRegistration(Radl::RegistrationStatusEmergencyOnly);
    EXPECT_EQ(observer->actions, kTKStatusBarActionServiceChanged | kTKStatusBarActionServiceCrossfadeChanged);
    EXPECT_FALSE(enabled(3)) << "a locked SIM the network needs shows no signal";

    observer->clear();
    // The signal moves from -90 to -100, but the service text stays the same, so no service action
    // may go out.
    reportSignal(-100, 4);
    EXPECT_EQ(observer->actions, 0U) << "an unchanged text asks for nothing";
}

TEST_F(KSStatusBarNetworkItemsTests, AnInactiveRadioShowsTheOperatorName) {
    // A data-only device whose carrier hides the cellular indicators: the
    // telephony manager names the device instead.
    server()->hideDataIndicator = true;
    // The registration is taken away in prepare, so the aggregator's first reading already finds
    // the radio inactive; false starts a device without cellular telephony.
    startAggregator([] { reportRegistration(Radl::RegistrationStatusNotRegistered); }, false);
    EXPECT_EQ(service(), "Handra");
    EXPECT_EQ(data().serviceContentType, 2U);
    EXPECT_FALSE(enabled(3));
}

TEST_F(KSStatusBarNetworkItemsTests, TheLastMatchingCarrierEntryNamesTheCarrier) {
    // Stored before startAggregator, so the entries are there when the carrier name is first
    // worked out.
    UserDefaults::forDomain("com.orvane.operator")
        ->setObjectForKey(Value(Value::Array{
                              // The carrier is "Halden". The first entry differs from it in case
                              // alone. The second is a mere prefix without AllowPrefixMatching, so
                              // its name must not appear. The third matches despite its case and
                              // its space, and being the last match it wins: "Halden One", not
                              // "Halden Mobile".
                              Value{{"CarrierName", "HALDEN"}, {"StatusBarCarrierName", "Halden Mobile"}},
                              Value{{"CarrierName", "Hal"}, {"StatusBarCarrierName", "Never"}},
                              Value{{"CarrierName", "hal den"},
                                    {"AllowPrefixMatching", true},
                                    {"StatusBarCarrierName", "Halden One"}},
                          }),
                          "StatusBarImages");
    startAggregator();
    EXPECT_EQ(service(), "Halden One");
}

TEST_F(KSStatusBarNetworkItemsTests, TheDataNetworkComesFromTheConnection) {
    // The rows run in this order on one aggregator, so each starts from what the row before it
    // left. In the second row Wi-Fi wins over the 4G indicator, and the hotspot flag makes it type
    // 6 rather than 5; the third then has to bring the bars from 2 back to 0. The last row expects
    // type 7 with the item off, right after a row that also had 7.
    const struct {
        const char* name;
        std::string_view indicator;
        std::string_view technology;
        bool wifi;
        bool enabled;
        std::uint32_t type;
        std::int32_t bars;
    } cases[] = {
        {"3.75G", Radl::DataIndicator375G, Radl::RATGSM, false, true, 2, 0},
        {"Wi-Fi on a phone's hotspot", Radl::DataIndicator4G, Radl::RATGSM, true, true, 6, 2},
        {"2G on 1x", Radl::DataIndicator2G, Radl::RATeHRPD, false, true, 7, 0},
        {"none", "", Radl::RATGSM, false, false, 7, 0},
    };
    startAggregator();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows without Wi-Fi set an empty link state explicitly, which drops the association left
        // by the Wi-Fi row.
        SimulatedWiFiLink::sharedInstance()->setState(c.wifi ? WiFiLinkState{.associated = true,
                                                                             .personalHotspot = true,
                                                                             .scaledRSSI = 0.5,
                                                                             .signalStrengthRSSI = -60}
                                                             : WiFiLinkState{});
        reportDataIndicator(c.indicator, c.technology);
        EXPECT_EQ(enabled(6), c.enabled);
        EXPECT_EQ(data().dataNetworkType, c.type);
        EXPECT_EQ(data().wifiSignalStrengthBars, c.bars);
    }
    // Looked for once after the loop; the name Hotspot goes with type 6 of the Wi-Fi row.
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Default, "dataNetworkType changed to Hotspot"));
}

TEST_F(KSStatusBarNetworkItemsTests, TheRawWiFiValueIsAnnouncedOnlyWhenShown) {
    SimulatedWiFiLink::sharedInstance()->setState({.associated = true, .scaledRSSI = 1.0, .signalStrengthRSSI = -50});
    startAggregator();
    EXPECT_EQ(data().dataNetworkType, 5U);

    // The scaled strength stays at 1.0, so the bars don't move and the raw value is the single
    // difference. An announcement of item 6 could come from nothing else.
    SimulatedWiFiLink::sharedInstance()->setState({.associated = true, .scaledRSSI = 1.0, .signalStrengthRSSI = -55});
    RunLoop::runUntilIdle();
    EXPECT_EQ(data().wifiSignalStrengthRaw, -55) << "stored";
    EXPECT_FALSE(observer->updated(6)) << "but not announced";

    // Switching the default on has to announce item 6 by itself, with no new change of the link.
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(true, "showRSSI");
    RunLoop::runUntilIdle();
    EXPECT_TRUE(observer->updated(6)) << "the raw value is now shown";
    // Without this, updated(6) would still be true from the switch of the default, and the check
    // below would pass without a new announcement.
    observer->clear();
    SimulatedWiFiLink::sharedInstance()->setState({.associated = true, .scaledRSSI = 1.0, .signalStrengthRSSI = -58});
    RunLoop::runUntilIdle();
    EXPECT_TRUE(observer->updated(6));
}

TEST_F(KSStatusBarNetworkItemsTests, ARoamToAHotspotIsPostedAsOneBatch) {
    SimulatedWiFiLink::sharedInstance()->setState(
        {.associated = true, .networkName = "Home", .scaledRSSI = 0.5, .signalStrengthRSSI = -70});
    startAggregator();
    // Lets work left over from the start finish before the observer is cleared, so that a late
    // post isn't counted as part of the roam.
    RunLoop::runUntilIdle();
    ASSERT_EQ(data().dataNetworkType, 5U);
    ASSERT_EQ(data().wifiSignalStrengthBars, 2);
    observer->clear();

    // The hotspot flag and the signal change inside one link change: one post.
    SimulatedWiFiLink::sharedInstance()->setState({.associated = true,
                                                   .networkName = "Pocket",
                                                   .personalHotspot = true,
                                                   .scaledRSSI = 1.0,
                                                   .signalStrengthRSSI = -50});
    RunLoop::runUntilIdle();
    EXPECT_EQ(data().dataNetworkType, 6U);
    EXPECT_EQ(data().wifiSignalStrengthBars, 3);
    // Stops the test if there is no batch, because front() on an empty vector is undefined. Type
    // (5 to 6) and bars (2 to 3) both belong to item 6, which must still be listed once.
    ASSERT_EQ(observer->batches.size(), 1U);
    EXPECT_EQ(std::ranges::count(observer->batches.front(), 6), 1);
}

TEST_F(KSStatusBarNetworkItemsTests, RecordingShowsFullSignalAndWiFi) {
    startAggregator();
    // Recording replaces the live values: 5 bars instead of 4, no carrier text, and Wi-Fi with 3
    // bars although no Wi-Fi link was set up. Turning it off has to bring back the phone's own
    // values without any new telephony report.
    aggregator->setShowsOverridesForRecording(true);
    EXPECT_EQ(data().gsmSignalStrengthBars, 5);
    EXPECT_FALSE(enabled(4));
    EXPECT_EQ(data().dataNetworkType, 5U);
    EXPECT_EQ(data().wifiSignalStrengthBars, 3);

    aggregator->setShowsOverridesForRecording(false);
    EXPECT_EQ(data().gsmSignalStrengthBars, 4);
    EXPECT_EQ(service(), "Halden");
    EXPECT_EQ(data().dataNetworkType, 4U);
}

TEST_F(KSStatusBarNetworkItemsTests, TetheredDevicesTravelAsNonItemData) {
    startAggregator();
    // The connection count belongs to no item, so it is announced by the separate non-item call,
    // once for the change to 2 and once more for the change back to 0.
    setTethering(2);
    EXPECT_EQ(data().tetheringConnectionCount, 2U);
    EXPECT_EQ(observer->nonItemPosts, 1);

    setTethering(0);
    EXPECT_EQ(data().tetheringConnectionCount, 0U);
    EXPECT_EQ(observer->nonItemPosts, 2);
}

TEST_F(KSStatusBarNetworkItemsTests, TheSmallCellularItemsFollowTheTelephonyManager) {
    startAggregator();
    setTTY(true);
    setCallForwarding(true);
    setVPN(true);
    EXPECT_TRUE(enabled(13));
    EXPECT_TRUE(enabled(24));
    EXPECT_TRUE(enabled(25));

    // An empty indicator means no data connection. The VPN itself is still set, so item 24 going
    // off depends on the connection alone.
    reportDataIndicator("");
    EXPECT_FALSE(enabled(24)) << "no VPN without a data connection";
}

// On a joined network the bar shows the Wi-Fi bars; Wi-Fi switched off takes
// them away, and switched on again brings them back.
TEST_F(KSStatusBarNetworkItemsTests, WiFiSwitchedOffTakesItsBarsAway) {
    SimulatedWiFiLink::sharedInstance()->setState({.associated = true, .scaledRSSI = 1.0, .signalStrengthRSSI = -50});
    startAggregator();
    ASSERT_TRUE(enabled(6));
    ASSERT_EQ(data().dataNetworkType, 5U);
    // Wi-Fi starts switched on, so the loop takes it off first and then brings it back; the other
    // order would begin with a step that changes nothing.
    for (const bool powered : {false, true}) {
        KSShellServices::current().statusBar().wiFiManager()->setPowered(powered);
        RunLoop::advance(1);
        // Item 6 being on isn't enough, as it also stands for cellular data, for instance type 4
        // on LTE. The type has to be 5 as well before this counts as Wi-Fi.
        EXPECT_EQ(enabled(6) && data().dataNetworkType == 5U, powered) << powered;
    }
}
