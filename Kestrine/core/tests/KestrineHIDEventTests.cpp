#include "base/KSShellServices.h"
#include "core/Kestrine.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSSoundController.h"
#include "core/KSRestartManager.h"
#include "hardware/KSHomeHardwareButtonActions.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "kestrineui/KSUINotificationNames.h"
#include "kestrineui/KSUISound.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDEventRouter.h"
#include "rearward/RWSHIDEventServer.h"
#include "rearward/RWSHIDUsage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class CountingBandit final : public KSVolumePressBandit {
public:
    void handleVolumeIncrease() override { ++increases; }
    void handleVolumeDecrease() override { ++decreases; }
    int increases = 0;
    int decreases = 0;
};

// The shell of a device already set up, launched and through its start-up
// transition; keys other than the device's home and lock buttons reach its
// HID event handler.
class KestrineHIDEventTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withoutUnlocking()));
        application = shell.application();
        volumeChanges = 0;
        token = NotificationCenter::defaultCenter()->addObserverForName(
            std::string(KSVolumeChangedNotification), nullptr, nullptr, [this](const Notification&) { ++volumeChanges; });
    }

    void TearDown() override { NotificationCenter::defaultCenter()->removeObserver(token); }

    static void pressKey(std::uint32_t usage, const RWSHIDInputOptions& options = {}) {
        const auto server = RWSHIDEventServer::sharedInstance();
        ASSERT_TRUE(server->keyDown(kRWSHIDPageConsumer, usage, options));
        RunLoop::advance(0.1);
        ASSERT_TRUE(server->keyUp(kRWSHIDPageConsumer, usage, options));
        RunLoop::runUntilIdle();
    }

    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<Object> token;
    int volumeChanges = 0;
};

TEST_F(KestrineHIDEventTests, AVolumePressStopsAPlayingSoundAndIsKilledThere) {
    const auto controller = KSShellServices::current().backlight().soundController();
    controller->playSoundWithDefaultEnvironment(KSUISound::soundWithSystemSoundID(1100));
    ASSERT_TRUE(controller->isPlayingAnySound());
    pressKey(kRWSHIDUsageConsumerVolumeUp);
    EXPECT_FALSE(controller->isPlayingAnySound());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("volume event killed because KSSoundController handled it"));
    EXPECT_EQ(volumeChanges, 2) << "the press and the release are both announced";
}

TEST_F(KestrineHIDEventTests, VolumePressesGoOnlyToTheBanditsWhileThereAreAny) {
    const auto bandit = std::make_shared<CountingBandit>();
    application->hardwareEvents().addVolumePressBandit(bandit);
    pressKey(kRWSHIDUsageConsumerVolumeUp);
    pressKey(kRWSHIDUsageConsumerVolumeDown);
    pressKey(kRWSHIDUsageConsumerVolumeDown);
    EXPECT_EQ(bandit->increases, 1);
    EXPECT_EQ(bandit->decreases, 2);
    EXPECT_EQ(volumeChanges, 0);

    application->hardwareEvents().removeVolumePressBandit(bandit.get());
    pressKey(kRWSHIDUsageConsumerVolumeUp);
    EXPECT_EQ(bandit->increases, 1);
    EXPECT_EQ(volumeChanges, 2);
}

TEST_F(KestrineHIDEventTests, AVolumePressTheShellTookKeepsItsReleaseWhenABanditComes) {
    const auto bandit = std::make_shared<CountingBandit>();
    const auto server = RWSHIDEventServer::sharedInstance();
    ASSERT_TRUE(server->keyDown(kRWSHIDPageConsumer, kRWSHIDUsageConsumerVolumeUp));
    RunLoop::runUntilIdle();
    application->hardwareEvents().addVolumePressBandit(bandit);
    ASSERT_TRUE(server->keyUp(kRWSHIDPageConsumer, kRWSHIDUsageConsumerVolumeUp));
    RunLoop::runUntilIdle();
    EXPECT_EQ(volumeChanges, 2);
    EXPECT_EQ(bandit->increases, 0);

    pressKey(kRWSHIDUsageConsumerVolumeUp);
    EXPECT_EQ(bandit->increases, 1);
    EXPECT_EQ(volumeChanges, 2);
}

TEST_F(KestrineHIDEventTests, AForegroundApplicationRegisteredForVolumeEventsGetsThePressAndItsRelease) {
    const auto weatherly =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.example.weatherly");
    ASSERT_NE(weatherly, nullptr);
    application->hardwareEvents().setAppRegisteredForVolumeEventsIsActive(weatherly, true);
    pressKey(kRWSHIDUsageConsumerVolumeUp);
    EXPECT_EQ(volumeChanges, 2) << "not in the foreground: the shell takes it";

    ASSERT_TRUE(KSTestLaunch(weatherly));
    RunLoop::advance(3);
    volumeChanges = 0;
    pressKey(kRWSHIDUsageConsumerVolumeDown);
    EXPECT_EQ(volumeChanges, 0);
    const auto received = RWSHIDEventRouter::sharedInstance()->eventsReceivedByProcess(weatherly->pid());
    ASSERT_EQ(received.size(), 2U);
    EXPECT_TRUE(received[0]->isDown());
    EXPECT_FALSE(received[1]->isDown());
    EXPECT_EQ(received[1]->usage(), kRWSHIDUsageConsumerVolumeDown);
}

TEST_F(KestrineHIDEventTests, NoVolumePressActsWhileAnExitIsPending) {
    application->restartManager()->setUserSwitchPending(true);
    pressKey(kRWSHIDUsageConsumerVolumeUp);
    EXPECT_EQ(volumeChanges, 0);
}

TEST_F(KestrineHIDEventTests, AKeyboardsHomeKeyIsCountedByTheHomeButton) {
    RWSHIDInputOptions keyboard;
    keyboard.source = kRWSHIDEventSourceKeyboard;
    const auto pushes = AnalyticsCounters::sharedInstance()->valueForScalarKey(KSHomeHardwareButtonActions::kPushesKey);
    pressKey(kRWSHIDUsageConsumerHome, keyboard);
    RunLoop::advance(0.5);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("EMU terminate with count:1"));
    EXPECT_EQ(AnalyticsCounters::sharedInstance()->valueForScalarKey(KSHomeHardwareButtonActions::kPushesKey),
              pushes + 1);
}

} // namespace
