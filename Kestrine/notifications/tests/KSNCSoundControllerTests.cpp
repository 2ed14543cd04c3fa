/*
 * Checks which notifications may make a sound and what ends a sound that is playing. The decision
 * is asked for directly, while playback goes through the system sound services and is read back
 * from the controller's table of playing sounds, keyed by notification identifier. Sounds end by
 * running out, by a button press while locked, by the notification center closing or by an
 * explicit stop. Quiet mode, lock and lost mode are shared shell state, so the order of the steps
 * within a test matters.
 */
#include "base/KSShellServices.h"
#include "notifications/KSNCSoundController.h"
#include "notifications/KSQuietModeStateAggregator.h"
#include "notifications/tests/KSNotificationsTesting.h"

#include "backlight/KSSoundController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockStateAggregator.h"

#include "audio/SystemSoundServices.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUINotificationNames.h"
#include "tidings/TDBulletinServer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class KSNCSoundControllerTests : public testing::Test {
protected:
    std::shared_ptr<KSNCSoundController> controller =
        KSNCSoundController::withLockScreenManagerLockStateAggregatorQuietModeStateAggregator(
            KSShellServices::current().lock().lockScreenManager(), KSShellServices::current().lock().lockStateAggregator(),
            KSQuietModeStateAggregator::make());

    // Only asks for the decision; nothing is played, so one request can be tried again under
    // changed device states.
    bool plays(const NCMutableNotificationRequest& request) {
        return controller->canPlaySoundForNotificationRequest(NCNotificationRequest::withMutableRequest(request));
    }
    void play(const NCMutableNotificationRequest& request) {
        controller->playSoundIfPossibleForNotificationRequest(NCNotificationRequest::withMutableRequest(request));
    }
    void post(std::string_view name) { NotificationCenter::defaultCenter()->post(std::string(name)); }
};

} // namespace

TEST_F(KSNCSoundControllerTests, DecidesByTheRequestAndTheDeviceState) {
    struct Case {
        const char* name;
        std::function<void(NCMutableNotificationRequest&)> change;
        bool expected;
    };
    // Each case differs from the plain request in one thing, so a failure points to that one
    // condition.
    const Case cases[] = {
        {"plain", [](auto&) {}, true},
        {"no sound", [](auto& r) { r.sound.reset(); }, false},
        {"cannot play", [](auto& r) { r.options.canPlaySound = false; }, false},
    };
    for (const auto& c : cases) {
        auto request = KSNotificationsTestRequest("a");
        c.change(request);
        EXPECT_EQ(plays(request), c.expected) << c.name;
    }
    EXPECT_FALSE(controller->canPlaySoundForNotificationRequest(nullptr));

    auto quiet = KSNotificationsTestRequest("a");
    TDBulletinServer::sharedInstance()->setAlertBehaviorOverrideState(2);
    EXPECT_FALSE(plays(quiet));
    quiet.options.overridesQuietMode = true;
    EXPECT_TRUE(plays(quiet));
    // Quiet mode is taken back here, or it would refuse the requests below before their lock
    // options counted.
    TDBulletinServer::sharedInstance()->setAlertBehaviorOverrideState(0);

    // The same request plays unlocked and is refused once locked, so the option matters only while
    // the device is locked.
    auto locked = KSNotificationsTestRequest("a");
    locked.options.alertsWhenLocked = false;
    EXPECT_TRUE(plays(locked));
    KSNotificationsTestLockUI();
    EXPECT_FALSE(plays(locked));

    // A plain request with its default options, so lost mode alone has to refuse it.
    KSShellServices::current().lock().lockScreenManager()->setInLostMode(true);
    EXPECT_FALSE(plays(KSNotificationsTestRequest("a")));
}

TEST_F(KSNCSoundControllerTests, PlaysOnceAtATimeAndForgetsTheSoundWhenItEnds) {
    play(KSNotificationsTestRequest("a"));
    // The second request has the identifier of the sound still playing, so it adds neither an
    // entry nor a play record.
    play(KSNotificationsTestRequest("a"));
    EXPECT_EQ(controller->playingSounds().size(), 1u);
    EXPECT_EQ(SystemSoundServices::sharedInstance()->playRecords().size(), 1u);

    // Goes 0.1 s past the playback time, after which the entry must be gone or the same identifier
    // could not sound again.
    RunLoop::advance(SystemSoundServices::kPlaybackDuration + 0.1);
    EXPECT_TRUE(controller->playingSounds().empty());
    play(KSNotificationsTestRequest("a"));
    EXPECT_EQ(controller->playingSounds().size(), 1u);
}

TEST_F(KSNCSoundControllerTests, ButtonsWhileLockedStopOnlySilenceableSounds) {
    auto silenceable = KSNotificationsTestRequest("silenceable");
    // Its own identifier gives it its own entry, and the option below keeps button presses from
    // ending it.
    auto explicitKill = KSNotificationsTestRequest("explicit");
    explicitKill.sound->systemSoundID = 1008;
    explicitKill.options.silencedByMenuButtonPress = false;
    play(silenceable);
    play(explicitKill);

    post(KSMenuButtonPressedNotification);
    EXPECT_EQ(controller->playingSounds().size(), 2u) << "unlocked presses leave sounds alone";

    // Locking may end the sounds; both play again while locked.
    KSNotificationsTestLockUI();
    play(silenceable);
    play(explicitKill);
    ASSERT_EQ(controller->playingSounds().size(), 2u);
    post(KSMenuButtonPressedNotification);
    ASSERT_EQ(controller->playingSounds().size(), 1u);
    EXPECT_TRUE(controller->playingSounds().contains("explicit"));

    // A stop by request ends even the sound that the button left playing, and also clears the
    // controller's note that it needed one.
    controller->stopSoundForNotificationRequest(NCNotificationRequest::withMutableRequest(explicitKill));
    RunLoop::runUntilIdle();
    EXPECT_TRUE(controller->playingSounds().empty());
    EXPECT_TRUE(controller->requestsRequiringExplicitKill().empty());
}

TEST_F(KSNCSoundControllerTests, ClosingTheNotificationCenterStopsSilenceableSounds) {
    play(KSNotificationsTestRequest("a"));
    post(KSNotificationCenterControllerDidDismissNotification);
    EXPECT_TRUE(controller->playingSounds().empty());
}
