#include "base/KSShellServices.h"
#include "statusbar/KSBluetoothController.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSBluetoothAccessoryLowPowerAlertItem.h"
#include "core/Kestrine.h"
#include "statusbar/KSBluetoothAccessoryBatteryMonitor.h"
#include "testsupport/KSTestShell.h"

#include "batterydevices/TQBatteryDeviceController.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "simulator/SimulatedBluetoothRadio.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Counts the controller's posts.
class Posts {
public:
    Posts() {
        for (const auto name :
             {KSBluetoothBatteryAvailabilityChangedNotification, KSBluetoothBatteryLevelChangedNotification,
              KSBluetoothConnectionChangedNotification}) {
            _tokens.push_back(NotificationCenter::defaultCenter()->addObserverForName(
                std::string(name), nullptr, nullptr,
                [this, name](const Notification&) { ++counts[std::string(name)]; }));
        }
    }
    ~Posts() {
        for (const auto& token : _tokens) {
            NotificationCenter::defaultCenter()->removeObserver(token);
        }
    }
    int of(std::string_view name) { return counts[std::string(name)]; }
    std::map<std::string, int> counts;

private:
    std::vector<std::shared_ptr<Object>> _tokens;
};

void setRadio(std::vector<BluetoothDevice> devices) {
    SimulatedBluetoothRadio::sharedInstance()->setState(
        {.connected = true, .pairedDevices = std::move(devices)});
    RunLoop::runUntilIdle();
}

TEST(KSBluetoothControllerTests, ItKnowsNothingUntilItWatchesThenTellsConnectionsFromBatteries) {
    BluetoothDevice speaker{.address = "00:11", .connected = true, .batteryLevel = 90};
    BluetoothDevice headset{
        .address = "00:22", .connected = true, .supportsBatteryLevel = true, .batteryLevel = 40};
    setRadio({speaker, headset});
    const auto controller = KSShellServices::current().statusBar().bluetoothController();
    EXPECT_FALSE(controller->devices());
    EXPECT_FALSE(controller->canReportBatteryLevel());

    Posts posts;
    controller->startWatchingForDevices();
    EXPECT_EQ(posts.of(KSBluetoothBatteryAvailabilityChangedNotification), 1);
    ASSERT_EQ(controller->firstBTDeviceToReportBatteryLevel(), &controller->devices()->at(1))
        << "the first connected device that reports a battery";
    EXPECT_EQ(controller->batteryLevel(), 40);

    headset.batteryLevel = 30;
    setRadio({speaker, headset});
    EXPECT_EQ(controller->batteryLevel(), 30);
    EXPECT_EQ(posts.of(KSBluetoothBatteryLevelChangedNotification), 1);
    EXPECT_EQ(posts.of(KSBluetoothConnectionChangedNotification), 0) << "only a battery changed";

    EXPECT_FALSE(controller->tetheringConnected());
    speaker.connectedServices = KSBluetoothController::kTetheringService;
    setRadio({speaker, headset});
    EXPECT_EQ(posts.of(KSBluetoothConnectionChangedNotification), 1);
    EXPECT_TRUE(controller->tetheringConnected()) << "a device shares this one's connection";

    setRadio({speaker});
    EXPECT_FALSE(controller->canReportBatteryLevel());
    EXPECT_EQ(controller->batteryLevel(), 0);
    EXPECT_EQ(posts.of(KSBluetoothBatteryAvailabilityChangedNotification), 4);

    controller->stopWatchingForDevices();
    setRadio({speaker, headset});
    EXPECT_FALSE(controller->devices());
    EXPECT_EQ(posts.of(KSBluetoothConnectionChangedNotification), 2) << "no more posts once it stopped";
}

TEST(KSBluetoothControllerTests, AHandsFreeDevicesVoiceCommandReachesVoiceControlAndADockedHeadsetIsHeardOf) {
    const BluetoothDevice headset{.address = "00:33", .connected = true};
    setRadio({headset});
    const auto controller = KSShellServices::current().statusBar().bluetoothController();
    controller->startWatchingForDevices();
    const auto radio = SimulatedBluetoothRadio::sharedInstance();
    radio->setState({.connected = true, .pairedDevices = {headset}, .voiceCommandDeviceAddress = "00:33"});
    RunLoop::runUntilIdle();
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Bluetooth device voice control initiated: 00:33").size(), 1u);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("to activate for BTHeadset").size(), 1u)
        << "voice control heard of it";
    radio->setState({.connected = true, .pairedDevices = {headset}});
    RunLoop::runUntilIdle();
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Bluetooth device voice control initiated").size(), 1u)
        << "the end is no second beginning";

    Posts posts;
    NotificationCenter::defaultCenter()->post("KSUIHeadsetDockStatusChangedNotification");
    EXPECT_EQ(posts.of(KSBluetoothBatteryAvailabilityChangedNotification), 1);
    controller->stopWatchingForDevices();
}

// The shell past start-up: the monitor watches the accessory batteries.
class KSBluetoothAccessoryBatteryMonitorTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot());
        ASSERT_NE(KSShellServices::current().statusBar().bluetoothAccessoryBatteryMonitorIfExists(), nullptr)
            << "made at start-up";
    }

    static void report(int percent, bool low, bool connected, int product = kProduct, int vendor = 1,
                       const char* name = "Sketch Pen") {
        TQBatteryDevice::State state;
        state.identifier = name;
        state.name = name;
        state.percentCharge = percent;
        state.lowBattery = low;
        state.connected = connected;
        state.productIdentifier = product;
        state.vendor = vendor;
        ASSERT_FALSE(TQBatteryDeviceController::sharedInstance()->connectAccessoryDevice(state));
        RunLoop::runUntilIdle();
    }
    static std::size_t alerts() {
        return KSShellServices::current()
            .alerts().alertItemsController()
            ->alertItemsOfClass<KSBluetoothAccessoryLowPowerAlertItem>()
            .size();
    }

    static constexpr int kProduct = TQBatteryDeviceController::kLowPowerAlertAccessoryProductIdentifier;
    KSTestShell shell;
};

TEST_F(KSBluetoothAccessoryBatteryMonitorTests, AWatchedAccessoryThatRunsLowIsAnnouncedOnce) {
    report(10, true, true);
    ASSERT_EQ(alerts(), 1u);
    const auto item = std::dynamic_pointer_cast<KSBluetoothAccessoryLowPowerAlertItem>(
        KSShellServices::current()
            .alerts().alertItemsController()
            ->alertItemsOfClass<KSBluetoothAccessoryLowPowerAlertItem>()
            .front());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->alertTitle(), "Sketch Pen Battery Low");
    EXPECT_EQ(item->alertMessage(),
              Kestrine::formattedPercentStringForNumber(0.1) + " of battery remaining. Charge it soon.");
    EXPECT_FALSE(item->unlocksScreen());

    report(8, true, true);
    EXPECT_EQ(alerts(), 1u) << "still low: nothing more";
    report(60, false, true);
    EXPECT_TRUE(
        KSShellServices::current().statusBar().bluetoothAccessoryBatteryMonitor()->accessoryNamesInLowPower().empty());
    KSShellServices::current()
        .alerts().alertItemsController()
        ->deactivateAlertItemsOfClass<KSBluetoothAccessoryLowPowerAlertItem>(
            KSAlertItemDeactivateReason::Normal);
    RunLoop::runUntilIdle();
    report(9, true, true);
    EXPECT_EQ(alerts(), 1u) << "low again after it recovered";
    KSShellServices::current()
        .alerts().alertItemsController()
        ->deactivateAlertItemsOfClass<KSBluetoothAccessoryLowPowerAlertItem>(
            KSAlertItemDeactivateReason::Normal);
    RunLoop::advance(1);
}

TEST_F(KSBluetoothAccessoryBatteryMonitorTests, OtherAccessoriesAndDisconnectedOnesAreNotAnnounced) {
    struct Case {
        const char* what;
        bool connected;
        int product;
        int vendor;
    };
    for (const Case& c :
         {Case{"out of reach", false, kProduct, 1}, Case{"another model", true, kProduct + 1, 1},
          Case{"another maker", true, kProduct, 2}}) {
        report(5, true, c.connected, c.product, c.vendor, c.what);
        EXPECT_EQ(alerts(), 0u) << c.what;
    }
}

} // namespace
