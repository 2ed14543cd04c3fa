/*
 * Drives the Wi-Fi manager against a simulated radio, link and path monitor, and checks its cached
 * state, its notifications and its log lines. The fixture records the names of posted
 * notifications in order, and its helpers change the simulated link and then drain the run loop,
 * since the manager takes in changes asynchronously. Most tests obtain the manager through the
 * fixture first, which wipes the records of start-up, so that counts cover only what the test
 * does. Tests about missing hardware set up the simulator before the manager is obtained.
 */
#include "base/KSShellServices.h"
#include "statusbar/KSWiFiManager.h"
#include "statusbar/KSWiFiManagerTestApi.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "kestrineui/KSUINotificationNames.h"
#include "praxwarden/PWProfileConnection.h"
#include "simulator/SimulatedWiFi.h"
#include "simulator/SimulatedWiFiLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

class KSWiFiManagerTests : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the names listed here reach the record, so a notification missing from this list
        // would count as zero in postedCount whether or not it was posted.
        for (const auto name :
             {KSWifiManagerLinkWillChangeNotification, KSWifiManagerLinkDidChangeNotification,
              KSWifiManagerPrimaryInterfaceMayHaveChangedNotification,
              KSWifiManagerLinkHotSpotnessDidChangeNotification, KSWifiSignalStrengthChangedNotification,
              KSWifiManagerPowerStateDidChangeNotification, KSWifiManagerDevicePresenceDidChangeNotification,
              KSWifiManagerCurrentDeviceDidChangeNotification}) {
            tokens.push_back(NotificationCenter::defaultCenter()->addObserverForName(
                std::string(name), nullptr, nullptr,
                [this](const Notification& n) { posted.push_back(n.name()); }));
        }
    }
    // The observer blocks capture the fixture, and the default center outlives it. Without the
    // removal a later post would write into a destroyed vector.
    void TearDown() override {
        for (const auto& token : tokens) {
            NotificationCenter::defaultCenter()->removeObserver(token);
        }
    }

    // Obtains the manager, lets its start-up work finish and then forgets what that work posted
    // and logged. Simulator settings that matter at creation must be made before this call.
    std::shared_ptr<KSWiFiManager> start() {
        auto manager = KSShellServices::current().statusBar().wiFiManager();
        RunLoop::runUntilIdle();
        posted.clear();
        TestEnvironment::logs().clear();
        return manager;
    }
    // Replaces the whole link state rather than changing parts of it, so a join straight after
    // another join is a roam with no unassociated state between them.
    static void join(const std::string& network, double scaled = 0.5, std::int32_t rssi = -60,
                     bool hotspot = false) {
        SimulatedWiFiLink::sharedInstance()->setState({.associated = true,
                                                       .networkName = network,
                                                       .personalHotspot = hotspot,
                                                       .scaledRSSI = scaled,
                                                       .signalStrengthRSSI = rssi});
        RunLoop::runUntilIdle();
    }
    // A default state has no association and no network name, which the manager sees as having
    // left.
    static void leave() {
        SimulatedWiFiLink::sharedInstance()->setState({});
        RunLoop::runUntilIdle();
    }
    static bool logged(std::string_view message) { return TestEnvironment::logs().containsMessage(message); }
    static std::size_t loggedCount(std::string_view fragment) {
        return TestEnvironment::logs().recordsContaining(fragment).size();
    }
    std::size_t postedCount(std::string_view name) const { return std::ranges::count(posted, name); }

    std::vector<std::shared_ptr<Object>> tokens;
    std::vector<std::string> posted;
};

} // namespace

TEST_F(KSWiFiManagerTests, BarsComeFromTheScaledStrengthWhileJoined) {
    const auto manager = start();
    // The expected values agree with three times the strength rounded up, with one bar as the
    // least: 0.34 gives 1.02 and so 2 bars, 0.67 gives 2.01 and so 3, while 0.0 still shows 1.
    const struct {
        double scaled;
        std::int32_t bars;
    } cases[] = {{0.0, 1}, {0.2, 1}, {0.34, 2}, {0.5, 2}, {0.67, 3}, {1.0, 3}};
    join("Home");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scaled);
        manager->updateSignalStrengthFromRawRSSI(-61, static_cast<float>(c.scaled));
        RunLoop::runUntilIdle();
        EXPECT_EQ(manager->signalStrengthBars(), c.bars);
        EXPECT_EQ(manager->signalStrengthRSSI(), -61);
    }

    // The device reports its link quality: the same rule, and a report
    // without both numbers leaves the signal as it was.
    SimulatedWiFi::sharedInstance()->reportLinkQuality(
        Value{{"SCALED_RSSI", Value(0.1)}, {"RSSI", Value(-80)}});
    RunLoop::runUntilIdle();
    EXPECT_EQ(manager->signalStrengthBars(), 1);
    EXPECT_EQ(manager->signalStrengthRSSI(), -80);
    // The first report lacks the scaled value and the second has it as a string. Both are dropped
    // whole, so the valid -40 is not taken over and -80 stays.
    SimulatedWiFi::sharedInstance()->reportLinkQuality(Value{{"RSSI", Value(-40)}});
    SimulatedWiFi::sharedInstance()->reportLinkQuality(
        Value{{"SCALED_RSSI", Value("high")}, {"RSSI", Value(-40)}});
    RunLoop::runUntilIdle();
    EXPECT_EQ(manager->signalStrengthRSSI(), -80);

    leave();
    EXPECT_FALSE(manager->isAssociated());
    // A strong signal is fed in after leaving to show that association decides first: both the
    // bars and the raw strength read 0.
    manager->updateSignalStrengthFromRawRSSI(-50, 0.9F);
    RunLoop::runUntilIdle();
    EXPECT_EQ(manager->signalStrengthBars(), 0) << "not joined: no bars whatever the strength";
    EXPECT_EQ(manager->signalStrengthRSSI(), 0);
}

TEST_F(KSWiFiManagerTests, TheFirstSignalIsAnnouncedEvenAtZeroBars) {
    const auto manager = start();
    EXPECT_EQ(manager->signalStrengthBars(), 0);
    // Nothing is joined, so the bars are 0 before and after this call. The notification is
    // therefore not tied to a change in the number of bars.
    manager->updateSignalStrengthFromRawRSSI(-50, 0.9F);
    RunLoop::runUntilIdle();
    EXPECT_EQ(postedCount(KSWifiSignalStrengthChangedNotification), 1U);
    manager->updateSignalStrengthFromRawRSSI(-50, 0.9F);
    RunLoop::runUntilIdle();
    EXPECT_EQ(postedCount(KSWifiSignalStrengthChangedNotification), 1U) << "unchanged: not announced again";
}

TEST_F(KSWiFiManagerTests, ALinkChangeIsBracketedByWillAndDidChange) {
    const auto manager = start();
    EXPECT_FALSE(manager->isAssociatedToNorrixHotspot());
    // Clears the record once more after the read above, so that the front of the list is the first
    // notification of the join itself.
    RunLoop::runUntilIdle();
    posted.clear();
    join("Pocket", 0.8, -55, true);
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.front(), KSWifiManagerLinkWillChangeNotification);
    const auto did = std::ranges::find(posted, KSWifiManagerLinkDidChangeNotification);
    ASSERT_NE(did, posted.end());
    // The search ends at the did-change entry and returns that position when nothing is found. The
    // check thus fails both when the hotspot notification is missing and when it comes after the
    // bracket.
    EXPECT_NE(std::find(posted.begin(), did, KSWifiManagerLinkHotSpotnessDidChangeNotification), did)
        << "the hotspot flag is announced inside the bracket";
    EXPECT_TRUE(manager->isAssociatedToNorrixHotspot());
    EXPECT_EQ(manager->currentNetworkName(), "Pocket");
    // A scaled strength of 0.8 gives 2.4, rounded up to 3 bars.
    EXPECT_EQ(manager->signalStrengthBars(), 3);
    EXPECT_EQ(manager->signalStrengthRSSI(), -55);

    leave();
    EXPECT_FALSE(manager->isAssociatedToNorrixHotspot());
    EXPECT_FALSE(manager->currentNetworkName().has_value());
}

TEST_F(KSWiFiManagerTests, JoiningAndLeavingKeepsThePreviousNetwork) {
    const auto manager = start();
    // With the monitor stalled, joins bring no path update of their own. The test reports the path
    // itself and so decides when Wi-Fi becomes primary.
    SimulatedWiFi::sharedInstance()->setPathMonitorStalled(true);
    join("A");
    join("B");
    EXPECT_EQ(loggedCount("network change -> 'B'"), 1U);
    leave();
    EXPECT_TRUE(logged("KSWiFiManager-_updateCurrentNetwork: network change -> '(null)'"));

    // Wi-Fi turns primary with no current network: the previous one, B, is marked.
    SystemPathMonitor::sharedMonitor()->report(true);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(
        logged("KSWiFiManager-_primaryInterfaceChanged: current network is nil, marking previous network as "
               "primary"));
    // The mark is on B, but no network is current, so the manager does not yet call itself
    // primary. It does once the current network and the marked one agree.
    EXPECT_FALSE(manager->isPrimaryInterface());
    posted.clear();
    join("B");
    EXPECT_TRUE(manager->isPrimaryInterface()) << "B came back and is the marked network";
    EXPECT_TRUE(
        logged("_primaryInterfaceUpdateTimeout: all is good but need to fire a notification that primary may "
               "have changed"));
    EXPECT_EQ(postedCount(KSWifiManagerPrimaryInterfaceMayHaveChangedNotification), 1U);
}

TEST_F(KSWiFiManagerTests, WiFiPrimaryWithNoNetworkEverKnownMarksNone) {
    const auto manager = start();
    // No join has come before, so there is neither a current nor a previous network that could
    // take the mark.
    SystemPathMonitor::sharedMonitor()->report(true);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(logged("KSWiFiManager-_primaryInterfaceChanged: primary is wifi but no networks known - "
                       "marking as not primary"));
    EXPECT_FALSE(manager->isPrimaryInterface());
}

TEST_F(KSWiFiManagerTests, ARoamWithoutAPathUpdateMarksTheNewNetworkAfterFiveSeconds) {
    const auto manager = start();
    join("A");
    ASSERT_TRUE(manager->isPrimaryInterface());
    // Stalled only after A has been marked. Wi-Fi then stays primary while the mark remains on A,
    // which is the state that starts the timer when B is joined.
    SimulatedWiFi::sharedInstance()->setPathMonitorStalled(true);

    join("B");
    EXPECT_TRUE(logged("_primaryInterfaceUpdateTimeout: wifi is primary but the current network is not - "
                       "scheduling a timer"));
    EXPECT_FALSE(manager->isPrimaryInterface());
    posted.clear();
    // The two steps straddle the limit: 4.9 seconds is still short of five, and 4.9 + 0.2 = 5.1 is
    // past it.
    RunLoop::advance(4.9);
    EXPECT_FALSE(manager->isPrimaryInterface());
    RunLoop::advance(0.2);
    EXPECT_TRUE(
        logged("_primaryInterfaceUpdateTimeout: didn't receive a systemPathMonitor update - assuming the new "
               "network is primary"));
    EXPECT_TRUE(manager->isPrimaryInterface());
    EXPECT_EQ(postedCount(KSWifiManagerPrimaryInterfaceMayHaveChangedNotification), 1U);

    // A path update within the five seconds marks the network and cancels the timer.
    TestEnvironment::logs().clear();
    join("C");
    EXPECT_EQ(loggedCount("scheduling a timer"), 1U);
    RunLoop::advance(1);
    SystemPathMonitor::sharedMonitor()->report(true);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(manager->isPrimaryInterface());
    // Together with the second above this makes eleven, well past the limit, so a timer that had
    // not been cancelled would have logged by now.
    RunLoop::advance(10);
    EXPECT_EQ(loggedCount("didn't receive a systemPathMonitor update"), 0U);
}

TEST_F(KSWiFiManagerTests, ResetSettingsKeepsTheNetworksProfilesInstalled) {
    const auto manager = start();
    const auto wifi = SimulatedWiFi::sharedInstance();
    // Run before each of the two resets, because the first one removes networks and turns Wi-Fi
    // off, and the second has to start from the same full state.
    const auto setUp = [&] {
        wifi->setKnownNetworks({{"Office"}, {"Home"}, {"Cafe"}});
        wifi->setClientProperty("JoinMode", Value("Automatic"));
        wifi->setClientProperty("Custom network settings", Value{{"Home", Value(true)}});
        manager->setWiFiEnabled(true);
    };
    setUp();
    ASSERT_TRUE(manager->wiFiEnabled());
    // Only Office belongs to a profile, so of the three known networks Home and Cafe are removed.
    PWProfileConnection::sharedConnection()->setInstalledWiFiNetworkNames(std::set<std::string>{"Office"});
    manager->resetSettings();
    EXPECT_EQ(wifi->knownNetworks(), (std::vector<WiFiNetwork>{{"Office"}}));
    // While a profile network remains, these two properties survive along with it. AllowEnable is
    // cleared all the same, and the manager then reads as not enabled.
    EXPECT_FALSE(wifi->clientProperty("JoinMode").isNull());
    EXPECT_FALSE(wifi->clientProperty("Custom network settings").isNull());
    EXPECT_TRUE(wifi->clientProperty("AllowEnable").isNull());
    EXPECT_FALSE(manager->wiFiEnabled());

    // Without profiles, everything goes.
    setUp();
    // No set at all stands for no profiles here, and the reset then spares neither networks nor
    // the two properties.
    PWProfileConnection::sharedConnection()->setInstalledWiFiNetworkNames(std::nullopt);
    manager->resetSettings();
    EXPECT_TRUE(wifi->knownNetworks().empty());
    EXPECT_TRUE(wifi->clientProperty("JoinMode").isNull());
    EXPECT_TRUE(wifi->clientProperty("Custom network settings").isNull());

    manager->clearWiFiPickerPreferences();
    // The key is written as an explicit false, not removed, so reading it gives a value and not
    // null.
    EXPECT_EQ(wifi->clientProperty(WiFiClient::kPickerDoNotAskShownKey), Value(false));
}

TEST_F(KSWiFiManagerTests, PowerFollowsTheDevicesCallback) {
    const auto manager = start();
    EXPECT_TRUE(manager->isPowered());
    EXPECT_TRUE(manager->devicePresent());
    EXPECT_EQ(KSWiFiManagerTestApi::wifiInterface(*manager), "en0");
    // This only sends the request. The cached state changes when the device calls back, which
    // needs a turn of the run loop, so the value read right after it is still the old one.
    manager->setPowered(false);
    EXPECT_TRUE(manager->isPowered()) << "the cache follows only the device's callback";
    RunLoop::runUntilIdle();
    EXPECT_FALSE(manager->isPowered());
    EXPECT_EQ(postedCount(KSWifiManagerPowerStateDidChangeNotification), 1U);
}

TEST_F(KSWiFiManagerTests, ADeviceWithoutAWiFiRadioHasNoClient) {
    // Has to come before start(), where the manager is obtained and finds out whether there is a
    // radio.
    SimulatedWiFi::sharedInstance()->setHasRadio(false);
    const auto manager = start();
    EXPECT_FALSE(manager->wifiSupported());
    EXPECT_EQ(manager->wifiRunLoopRef(), nullptr);
    EXPECT_FALSE(manager->wiFiEnabled());
    EXPECT_FALSE(manager->isPowered());
    // The list is absent, not empty: a caller can tell a device that cannot know networks from one
    // that knows none.
    EXPECT_FALSE(manager->knownNetworks().has_value());
    EXPECT_FALSE(manager->devicePresent());
}

TEST_F(KSWiFiManagerTests, NoDeviceIsLoggedUntilOneAttaches) {
    SimulatedWiFi::sharedInstance()->setDevices({});
    // Obtained directly and not through start(), which would clear the log and with it the error
    // that the next check looks for.
    const auto manager = KSShellServices::current().statusBar().wiFiManager();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        LogLevel::Error, "ERROR: WiFi device not found, no WiFi untill a device is attached"));
    posted.clear();
    EXPECT_FALSE(manager->isPowered());
    EXPECT_FALSE(manager->devicePresent());
    // A name other than the usual en0 shows that the interface name is taken from the device that
    // was attached.
    SimulatedWiFi::sharedInstance()->setDevices({"en1"});
    RunLoop::runUntilIdle();
    EXPECT_TRUE(logged("[KSWifiManager] _WiFiManagerDeviceAttachCallback"));
    EXPECT_EQ(KSWiFiManagerTestApi::wifiInterface(*manager), "en1");
    EXPECT_TRUE(manager->isPowered());
    EXPECT_TRUE(manager->devicePresent());
    EXPECT_EQ(postedCount(KSWifiManagerCurrentDeviceDidChangeNotification), 1U);
    EXPECT_EQ(postedCount(KSWifiManagerDevicePresenceDidChangeNotification), 1U);
}

TEST_F(KSWiFiManagerTests, AServiceRestartReadsTheLinkAgainAndKeepsTheDevice) {
    const auto manager = start();
    join("Home", 0.9, -50);
    // Cleared after the join, so that the zero counts below speak of the restart alone.
    posted.clear();
    TestEnvironment::logs().clear();
    SimulatedWiFi::sharedInstance()->restartServer();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(logged("[KSWifiManager] _WiFiManagerClientServerRestartedCallback"));
    EXPECT_EQ(KSWiFiManagerTestApi::wifiInterface(*manager), "en0");
    EXPECT_EQ(postedCount(KSWifiManagerCurrentDeviceDidChangeNotification), 0U) << "the device stays";
    EXPECT_EQ(loggedCount("network change"), 0U) << "the same network read again";
    EXPECT_EQ(manager->currentNetworkName(), "Home");
    EXPECT_EQ(manager->signalStrengthBars(), 3);
}
