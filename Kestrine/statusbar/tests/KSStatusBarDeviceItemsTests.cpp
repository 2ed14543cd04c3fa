#include "base/KSShellServices.h"
#include "statusbar/KSBluetoothController.h"
#include "statusbar/KSMediaController.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "statusbar/tests/KSStatusBarBatchObserver.h"
#include "statusbar/tests/KSStatusBarTelephony.h"
#include "testsupport/KSTestShell.h"

#include "backlight/KSLiquidDetectionManager.h"
#include "backlight/KSOrientationLockManager.h"
#include "backlight/KSThermalController.h"
#include "homescreen/KSApplicationPlaceholderController.h"
#include "notifications/KSQuietModeStateAggregator.h"
#include "testsupport/KSTestLaunch.h"
#include "update/KSUserSessionController.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "rearward/RWSDisplayState.h"
#include "foundation/NotificationCenter.h"
#include "simulator/SimulatedAudioRoutes.h"
#include "simulator/SimulatedBluetoothRadio.h"
#include "simulator/SimulatedDevice.h"
#include "simulator/SimulatedExternalScreen.h"
#include "simulator/SimulatedDevice.h"
#include "simulator/SimulatedLiquidSensor.h"
#include "simulator/SimulatedLocationService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class KSStatusBarDeviceItemsTests : public ::testing::Test {
protected:
    void startAggregator() {
        aggregator = KSShellServices::current().statusBar().statusBarStateAggregator();
        aggregator->addPostingObserver(observer);
        observer->clear();
    }
    // A registered phone whose data connection has `indicator` (none when
    // empty); 2G and 2.5G are slow.
    void setDataConnection(std::string_view indicator) {
        if (!telephony) {
            telephony = KSStatusBarTelephony::startRegisteredPhone();
        }
        KSStatusBarTelephony::reportDataIndicator(indicator);
    }
    const TKStatusBarData& data() const { return aggregator->_statusBarData(); }
    bool enabled(int item) const { return data().itemIsEnabled[item] != 0; }

    std::shared_ptr<KSStatusBarBatchObserver> observer = std::make_shared<KSStatusBarBatchObserver>();
    std::shared_ptr<KSStatusBarStateAggregator> aggregator;
    std::shared_ptr<KSTelephonyManager> telephony;
};

} // namespace

TEST_F(KSStatusBarDeviceItemsTests, QuietModeShowsWhetherItIsInForce) {
    const auto quietMode = KSQuietModeStateAggregator::make();
    startAggregator();
    aggregator->setQuietModeStateAggregator(quietMode);
    const struct {
        std::uint64_t state;
        bool enabled;
        bool inactive;
    } cases[] = {{1, true, true}, {2, true, false}, {0, false, true}};
    for (const auto& c : cases) {
        observer->clear();
        quietMode->observerNoteAlertBehaviorOverrideStateChanged(*quietMode->observer(), c.state);
        RunLoop::runUntilIdle();
        EXPECT_EQ(enabled(1), c.enabled) << c.state;
        EXPECT_EQ((data().connectionFlags & (1 << 4)) != 0, c.inactive) << c.state;
        EXPECT_EQ(observer->actions, kTKStatusBarActionQuietModeChanged) << c.state;
    }
}

TEST_F(KSStatusBarDeviceItemsTests, ASignedInUserReplacesTheCarrierText) {
    const auto session = KSShellServices::current().update().userSessionController();
    session->setMultiUserSupported(true);
    session->setLoginSession(true);
    session->setCurrentUserNames("Ada", "Brennt");
    setDataConnection(Radl::DataIndicator4G);
    startAggregator();
    EXPECT_FALSE(enabled(5)) << "the login session shows no name";
    EXPECT_TRUE(enabled(4));
    EXPECT_EQ(std::string(data().serviceString), "Halden");

    session->setLoginSession(false);
    aggregator->updateStatusBarItem(5);
    EXPECT_TRUE(enabled(5));
    EXPECT_EQ(std::string(data().personName), "Ada Brennt");
    EXPECT_FALSE(enabled(4));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Default,
                                                        "personName changing from '' to 'Ada Brennt'"));
}

TEST_F(KSStatusBarDeviceItemsTests, AnOverrideNameShowsOnAnyDevice) {
    setDataConnection(Radl::DataIndicator4G);
    startAggregator();
    aggregator->setUserNameOverride("Guest");
    EXPECT_TRUE(enabled(5));
    EXPECT_EQ(std::string(data().personName), "Guest");
    EXPECT_FALSE(enabled(4));

    aggregator->setUserNameOverride(std::nullopt);
    EXPECT_FALSE(enabled(5));
    EXPECT_EQ(std::string(data().personName), "");
    EXPECT_TRUE(enabled(4)) << "the carrier is back";
}

TEST_F(KSStatusBarDeviceItemsTests, AlarmRotationLockSilentAndLiquidFollowTheirSources) {
    startAggregator();
    aggregator->setAlarmEnabled(true);
    EXPECT_TRUE(enabled(14));
    aggregator->setAlarmEnabled(false);
    EXPECT_FALSE(enabled(14));

    KSShellServices::current().backlight().orientationLockManager()->lock(TKInterfaceOrientation::Portrait);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(enabled(18));
    KSShellServices::current().backlight().orientationLockManager()->unlock();
    RunLoop::runUntilIdle();
    EXPECT_FALSE(enabled(18));

    const auto media = KSShellServices::current().statusBar().mediaController();
    for (const bool muted : {true, false}) {
        observer->clear();
        media->setRingerMuted(muted);
        RunLoop::runUntilIdle();
        EXPECT_EQ(enabled(16), muted) << "the silent ringer";
        EXPECT_TRUE(observer->updated(16)) << muted;
    }

    DeviceProfile device;
    device.capabilities = Value({{std::string(KSLiquidDetectionManager::kCapability), true}});
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
    KSShellServices::current().backlight().liquidDetectionManager();
    RunLoop::runUntilIdle();
    EXPECT_FALSE(enabled(32));
    SimulatedLiquidSensor::sharedInstance()->setState({.liquidDetected = true});
    RunLoop::runUntilIdle();
    EXPECT_TRUE(enabled(32));
    SimulatedLiquidSensor::sharedInstance()->setState({});
    RunLoop::runUntilIdle();
    EXPECT_FALSE(enabled(32));
}

TEST_F(KSStatusBarDeviceItemsTests, SyncShowsActivityEvenWithoutAConnection) {
    setDataConnection("");
    startAggregator();
    aggregator->setShowsActivityIndicatorEverywhere(true);
    EXPECT_FALSE(enabled(26)) << "no data connection, no activity";

    aggregator->setShowsSyncActivityIndicator(true);
    aggregator->setShowsSyncActivityIndicator(true);
    aggregator->setShowsSyncActivityIndicator(false);
    EXPECT_TRUE(enabled(26)) << "one sync request is still held";
    EXPECT_TRUE(data().activityFlags & TKStatusBarData::kSyncActivity);
    EXPECT_FALSE(data().activityFlags & (1 << 1)) << "sync is never slow";
}

TEST_F(KSStatusBarDeviceItemsTests, WithAConnectionTheHomeScreenAndCallersAskForActivity) {
    setDataConnection(Radl::DataIndicator25G);
    startAggregator();
    EXPECT_FALSE(enabled(26));

    aggregator->setShowsActivityIndicatorOnHomeScreen(true);
    EXPECT_TRUE(enabled(26));
    EXPECT_TRUE(data().activityFlags & (1 << 1)) << "a slow connection";
    aggregator->setShowsActivityIndicatorOnHomeScreen(false);
    EXPECT_FALSE(enabled(26));

    aggregator->setShowsActivityIndicatorEverywhere(true);
    EXPECT_TRUE(enabled(26));
    setDataConnection("");
    EXPECT_FALSE(enabled(26)) << "the connection went away";

    RWSDisplayState::sharedInstance()->setDisplayTethered(true);
    aggregator->updateStatusBarItem(26);
    EXPECT_TRUE(enabled(26)) << "a tethered display has the computer's connection";
}

TEST_F(KSStatusBarDeviceItemsTests, DownloadsThatUseTheNetworkShowActivityOnTheHomeScreen) {
    setDataConnection(Radl::DataIndicator25G);
    startAggregator();
    const auto placeholders = KSShellServices::current().homeScreen().applicationPlaceholderController();
    placeholders->applicationPlaceholdersNetworkUsageChanged(true);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(enabled(26)) << "the change is heard";
    placeholders->applicationPlaceholdersNetworkUsageChanged(false);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(enabled(26));

    placeholders->applicationPlaceholdersNetworkUsageChanged(true);
    setDataConnection("");
    EXPECT_FALSE(enabled(26)) << "without a data connection downloads show nothing";
}

TEST_F(KSStatusBarDeviceItemsTests, BluetoothShowsWhenDiscoverableAndAsksForAnActionWhenADeviceConnects) {
    DeviceProfile device;
    device.capabilities = Value{{"bluetooth", Value(true)}};
    SimulatedDevice::sharedInstance()->setProfile(device);
    startAggregator();
    EXPECT_FALSE(enabled(12));

    SimulatedBluetoothRadio::sharedInstance()->setState({.connectable = true});
    RunLoop::runUntilIdle();
    EXPECT_TRUE(enabled(12));
    EXPECT_FALSE(data().connectionFlags & 1);
    EXPECT_EQ(observer->actions, 0U);

    SimulatedBluetoothRadio::sharedInstance()->setState({.connectable = true, .connected = true});
    RunLoop::runUntilIdle();
    EXPECT_TRUE(data().connectionFlags & 1);
    EXPECT_EQ(observer->actions, kTKStatusBarActionBluetoothConnected);

    observer->clear();
    SimulatedBluetoothRadio::sharedInstance()->setState({.connectable = false, .connected = true});
    RunLoop::runUntilIdle();
    EXPECT_EQ(observer->actions, 0U) << "asked once per connection";

    SimulatedBluetoothRadio::sharedInstance()->setState({});
    RunLoop::runUntilIdle();
    EXPECT_FALSE(enabled(12));
    EXPECT_FALSE(data().connectionFlags & 1);
}

TEST_F(KSStatusBarDeviceItemsTests, TheHeadsetBatteryIsTheFirstConnectedDeviceThatReportsOne) {
    DeviceProfile device;
    device.capabilities = Value{{"bluetooth", Value(true)}};
    SimulatedDevice::sharedInstance()->setProfile(device);
    KSShellServices::current().statusBar().bluetoothController()->startWatchingForDevices();
    startAggregator();
    EXPECT_FALSE(enabled(11));

    const BluetoothDevice speaker{.address = "00:11", .connected = true, .batteryLevel = 90};
    BluetoothDevice headset{
        .address = "00:22", .connected = true, .supportsBatteryLevel = true, .batteryLevel = 40};
    SimulatedBluetoothRadio::sharedInstance()->setState({.connected = true, .pairedDevices = {speaker, headset}});
    RunLoop::runUntilIdle();
    EXPECT_TRUE(enabled(11));
    EXPECT_EQ(data().bluetoothBatteryCapacity, 40);

    headset.batteryLevel = 30;
    SimulatedBluetoothRadio::sharedInstance()->setState({.connected = true, .pairedDevices = {speaker, headset}});
    RunLoop::runUntilIdle();
    EXPECT_EQ(data().bluetoothBatteryCapacity, 30);

    headset.connected = false;
    SimulatedBluetoothRadio::sharedInstance()->setState({.pairedDevices = {speaker, headset}});
    RunLoop::runUntilIdle();
    EXPECT_FALSE(enabled(11));
}

TEST_F(KSStatusBarDeviceItemsTests, HeadphonesShowWhileAPickedWirelessRouteLeadsToThem) {
    DeviceProfile device;
    device.capabilities = Value{{"bluetooth", Value(true)}};
    SimulatedDevice::sharedInstance()->setProfile(device);
    SimulatedBluetoothRadio::sharedInstance()->setState(
        {.connected = true,
         .pairedDevices = {{.address = "AA:01", .type = 20, .connected = true},
                           {.address = "AA:02", .type = 17, .connected = true},
                           {.address = "AA:03", .type = 16, .connected = true}}});
    KSShellServices::current().statusBar().bluetoothController()->startWatchingForDevices();
    startAggregator();
    const struct {
        const char* what;
        AudioRoute route;
        bool headphones;
    } cases[] = {
        {"picked, type 20", {.uid = "AA:01-audio", .wireless = true, .picked = true}, true},
        {"picked on the paired device, type 16", {.uid = "AA:03-audio", .wireless = true, .pickedOnPairedDevice = true},
         true},
        {"not headphones", {.uid = "AA:02-audio", .wireless = true, .picked = true}, false},
        {"not picked", {.uid = "AA:01-audio", .wireless = true}, false},
        {"wired", {.uid = "AA:01-audio", .picked = true}, false},
        {"no paired device", {.uid = "BB:01-audio", .wireless = true, .picked = true}, false},
    };
    for (const auto& c : cases) {
        SimulatedAudioRoutes::sharedInstance()->setState(
            {.pickableRoutes = {{.uid = "Speaker", .picked = true}, c.route}});
        RunLoop::runUntilIdle();
        EXPECT_EQ(enabled(33), c.headphones) << c.what;
    }

    SimulatedAudioRoutes::sharedInstance()->setState(
        {.pickableRoutes = {{.uid = "AA:01-audio", .wireless = true, .picked = true}}});
    RunLoop::runUntilIdle();
    ASSERT_TRUE(enabled(33));
    SimulatedDevice::sharedInstance()->setProfile({});
    aggregator->updateStatusBarItem(33);
    aggregator->updateStatusBarItem(11);
    EXPECT_FALSE(enabled(33)) << "without Bluetooth no route qualifies";
}

TEST_F(KSStatusBarDeviceItemsTests, WithoutTheCapabilityBluetoothStaysOff) {
    SimulatedBluetoothRadio::sharedInstance()->setState({.connectable = true, .connected = true});
    startAggregator();
    EXPECT_FALSE(enabled(12));
}

TEST_F(KSStatusBarDeviceItemsTests, TheLocationIconFollowsTheServiceOnceStartUpHasEnded) {
    SimulatedLocationService::sharedInstance()->setState({.statusBarIconState = 1});
    startAggregator();
    EXPECT_FALSE(enabled(17)) << "not followed before the end of start-up";

    NotificationCenter::defaultCenter()->post("KSBootCompleteNotification");
    RunLoop::runUntilIdle();
    EXPECT_TRUE(enabled(17));
    EXPECT_TRUE(data().connectionFlags & (1 << 3));

    SimulatedLocationService::sharedInstance()->setState({.statusBarIconState = 2});
    RunLoop::runUntilIdle();
    EXPECT_TRUE(enabled(17));
    EXPECT_FALSE(data().connectionFlags & (1 << 3));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Default, "locationType changed to 0"));

    SimulatedLocationService::sharedInstance()->setState({});
    RunLoop::runUntilIdle();
    EXPECT_FALSE(enabled(17));
}

TEST_F(KSStatusBarDeviceItemsTests, TheThermalColourFollowsTheLevel) {
    // Sunlight counts only while there is a colour to show.
    const struct {
        std::int64_t level;
        bool inSunlight;
        std::int32_t color;
        bool sunlightMode;
    } cases[] = {{-2, true, 6, true}, {-2, false, 6, false}, {-1, false, 5, false}, {1, true, 1, true},
                 {4, false, 4, false}, {0, true, 0, false},  {-3, false, 0, false}, {5, true, 0, false}};
    startAggregator();
    for (const auto& c : cases) {
        KSShellServices::current().backlight().thermalController()->setLevel(c.level);
        KSShellServices::current().backlight().thermalController()->setInSunlight(c.inSunlight);
        aggregator->noteThermalConditionsDidChange();
        EXPECT_EQ(enabled(27), c.color != 0) << c.level;
        EXPECT_EQ(data().thermalColor, c.color) << c.level;
        EXPECT_EQ((data().activityFlags & 1) != 0, c.sunlightMode) << c.level << " " << c.inSunlight;
    }
}

TEST_F(KSStatusBarDeviceItemsTests, OnlyAWirelessDisplayCountsAsScreenMirroring) {
    startAggregator();
    const struct {
        ExternalScreenType type;
        bool mirroring;
    } cases[] = {{ExternalScreenType::Wired, false},
                 {ExternalScreenType::WirelessDisplay, true},
                 {ExternalScreenType::None, false}};
    for (const auto& c : cases) {
        SimulatedExternalScreen::sharedInstance()->setState({c.type});
        RunLoop::runUntilIdle();
        EXPECT_EQ(enabled(20), c.mirroring) << static_cast<int>(c.type);
    }
}

TEST_F(KSStatusBarDeviceItemsTests, TheHomeScreensRequestCountsOnlyWhileNoApplicationIsInFront) {
    setDataConnection(Radl::DataIndicator4G);
    KSTestShell shell;
    const auto registry = KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {"com.example.notes"});
    startAggregator();
    aggregator->setShowsActivityIndicatorOnHomeScreen(true);
    ASSERT_TRUE(enabled(26));

    ASSERT_TRUE(KSTestLaunch(registry->applicationWithBundleIdentifier("com.example.notes")));
    RunLoop::advance(5);
    aggregator->updateStatusBarItem(26);
    EXPECT_FALSE(enabled(26)) << "the application in front decides";
    EXPECT_EQ(std::string(data().activityDisplayId), "com.example.notes");

    // Its progress requests are counted, and a change shows by itself.
    const auto notes = registry->applicationWithBundleIdentifier("com.example.notes");
    const struct {
        bool request;
        bool shown;
    } steps[] = {{true, true}, {true, true}, {false, true}, {false, false}, {false, false}, {true, true},
                 {false, false}};
    for (const auto& step : steps) {
        notes->setShowsProgress(step.request);
        RunLoop::runUntilIdle();
        EXPECT_EQ(enabled(26), step.shown);
        EXPECT_EQ(notes->showsProgress(), step.shown);
    }
    notes->setShowsProgress(true);
    RunLoop::runUntilIdle();

    ASSERT_TRUE(KSWorkspaceActivateKestrine());
    RunLoop::advance(5);
    aggregator->updateStatusBarItem(26);
    EXPECT_TRUE(enabled(26));
    EXPECT_EQ(std::string(data().activityDisplayId), "");
    aggregator->setShowsActivityIndicatorOnHomeScreen(false);
    EXPECT_FALSE(enabled(26)) << "the progress of an application behind the home screen does not count";
}
