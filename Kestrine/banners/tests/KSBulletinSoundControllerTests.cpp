/*
 * Checks when a bulletin's sound is started, refused, held back or stopped. The tests either offer
 * a bulletin on a feed, as the observer callback would, and look at the controller's reply, or
 * call playSoundForBulletin directly; isPlayingSoundForBulletin then tells whether the sound is
 * really running. The controller comes from the current shell services, so lock state, posted
 * button notifications and the bulletin window's busy reasons influence it without being passed
 * in. Process-wide state, such as the suppression handler, is put back inside the test that sets
 * it.
 */
#include "banners/KSBulletinAlertSuppression.h"
#include "banners/KSBulletinSoundController.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSShellServices.h"
#include "notifications/tests/KSNotificationsTesting.h"

#include "audio/SystemSoundServices.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUINotificationNames.h"
#include "tidings/TDObserver.h"

#include <gtest/gtest.h>

namespace {

// The sound number falls between 1000 and 1999 and depends only on the identifier, so two calls
// with one identifier give bulletins with equal IDs and equal sounds. Tests that need sounds
// running side by side use different identifiers. Passing false for silenceable makes a sound that
// the home button and quiet mode leave running.
TDBulletinRef bulletin(const std::string& identifier, bool silenceable = true) {
    auto made = std::make_shared<TDBulletin>();
    made->bulletinID = identifier;
    made->sectionID = "com.example.mail";
    // A sound of its own: the player stops an earlier playing of the same sound.
    made->sound = TDSound{static_cast<std::uint32_t>(1000 + std::hash<std::string>()(identifier) % 1000)};
    made->canBeSilencedByMenuButtonPress = silenceable;
    return made;
}

class KSBulletinSoundControllerTests : public testing::Test {
protected:
    // Offers the bulletin on a feed and answers the reply.
    bool offer(const TDBulletinRef& offered, std::uint64_t feed, bool lightsAndSirens = true) {
        // Stays false when the reply is never called, so false covers both a refusal and no
        // answer. The callback writes to this local by reference and has to run before the call
        // returns.
        bool replied = false;
        controller->observerAddBulletinForFeedPlayLightsAndSirensWithReply(*observer, offered, feed, lightsAndSirens,
                                                                           [&](bool plays) { replied = plays; });
        return replied;
    }
    void post(std::string_view name) { NotificationCenter::defaultCenter()->post(std::string(name)); }

    std::shared_ptr<KSBulletinSoundController> controller =
        KSShellServices::current().banners().bulletinSoundController();
    std::shared_ptr<TDObserver> observer = std::make_shared<TDObserver>();
};

} // namespace

TEST_F(KSBulletinSoundControllerTests, UnlockedItSoundsOnlyWhatNoBannerOrListSounds) {
    struct Case {
        std::uint64_t feed;
        bool plays;
    };
    // Feeds combine as bits: 6 is 2 and 4 together and is refused just as each is alone. The
    // identifier includes the feed, so a sound still running from feed 8 is not mistaken for the
    // one offered on 16.
    for (const Case c : {Case{2, false}, Case{4, false}, Case{6, false}, Case{8, true}, Case{16, true}}) {
        const auto offered = bulletin("feed-" + std::to_string(c.feed));
        EXPECT_EQ(offer(offered, c.feed), c.plays) << c.feed;
        EXPECT_EQ(controller->isPlayingSoundForBulletin(offered), c.plays) << c.feed;
    }
    // Feed 16 sounded in the loop, so the refusal here comes from the lights and sirens flag
    // alone.
    EXPECT_FALSE(offer(bulletin("quiet"), 16, false));
    // The handler lives outside the fixture and would outlast this test, hence the reset to
    // nullptr after the one offer that it refuses.
    KSSetBulletinAlertSuppressionHandler([](const TDBulletin& offered) { return offered.bulletinID == "in front"; });
    EXPECT_FALSE(offer(bulletin("in front"), 16));
    KSSetBulletinAlertSuppressionHandler(nullptr);
    auto silent = std::make_shared<TDBulletin>(*bulletin("silent"));
    silent->sound.reset();
    EXPECT_FALSE(offer(silent, 16));
}

TEST_F(KSBulletinSoundControllerTests, LockedWithoutTheLockScreenShownOnlyABannerAndAlertFeedSoundsElsewhere) {
    KSNotificationsTestLockUI();
    ASSERT_TRUE(controller->isDeviceUILocked());
    // Here the lock screen is not the workspace's active alert.
    ASSERT_FALSE(controller->isLockScreenActive());
    // 12 is 8 and 4 together. Locked, either bit alone is enough to sound, as the next two offers
    // show, but the pair is refused. Unlocked, 4 was refused by itself.
    EXPECT_FALSE(offer(bulletin("banner and alert"), 12));
    EXPECT_TRUE(offer(bulletin("alert only"), 8));
    EXPECT_TRUE(offer(bulletin("banner only"), 4));
    // The home button while locked stops what it may silence, not the rest.
    const auto stubborn = bulletin("stubborn", false);
    EXPECT_TRUE(offer(stubborn, 16));
    post(KSMenuButtonPressedNotification);
    EXPECT_FALSE(controller->isPlayingSoundForBulletin(bulletin("banner only")));
    EXPECT_TRUE(controller->isPlayingSoundForBulletin(stubborn));
}

TEST_F(KSBulletinSoundControllerTests, TheLockButtonWhileUnlockedStopsNothing) {
    const auto offered = bulletin("a");
    ASSERT_TRUE(offer(offered, 16));
    // The sound goes on because the device is unlocked when the button is pressed.
    post(KSLockButtonPressedNotification);
    EXPECT_TRUE(controller->isPlayingSoundForBulletin(offered));
}

TEST_F(KSBulletinSoundControllerTests, QuietModeStopsSilenceableSoundsAndRefusesNewOnes) {
    const auto playing = bulletin("a");
    const auto stubborn = bulletin("b", false);
    ASSERT_TRUE(offer(playing, 16));
    ASSERT_TRUE(offer(stubborn, 16));
    // Switching quiet mode on acts on sounds already running as well as on later requests.
    controller->observerNoteAlertBehaviorOverridesChanged(*observer, 1);
    EXPECT_TRUE(controller->quietModeEnabled());
    EXPECT_FALSE(controller->isPlayingSoundForBulletin(playing));
    EXPECT_TRUE(controller->isPlayingSoundForBulletin(stubborn));
    EXPECT_FALSE(controller->playSoundForBulletin(bulletin("c")));
    // A copy is made so that the flag can be set before the bulletin is handed over. The override
    // lets it sound although "c" was just refused under the same quiet mode.
    auto urgent = std::make_shared<TDBulletin>(*bulletin("d"));
    urgent->bulletinAlertShouldOverrideQuietMode = true;
    EXPECT_TRUE(controller->playSoundForBulletin(urgent));
}

TEST_F(KSBulletinSoundControllerTests, ARemovalStopsOnlyTheSoundsItStartedItself) {
    const auto direct = bulletin("direct");
    const auto own = bulletin("own");
    ASSERT_TRUE(controller->playSoundForBulletin(direct));
    ASSERT_TRUE(offer(own, 16));
    // Both removals go through the same callback, yet only the sound begun by an offer ends. One
    // begun with playSoundForBulletin belongs to its caller, who must end it with
    // killSoundForBulletin.
    controller->observerRemoveBulletin(*observer, direct);
    controller->observerRemoveBulletin(*observer, own);
    EXPECT_TRUE(controller->isPlayingSoundForBulletin(direct));
    EXPECT_FALSE(controller->isPlayingSoundForBulletin(own));
    controller->killSoundForBulletin(direct);
    EXPECT_FALSE(controller->isPlayingSoundForBulletin(direct));
}

TEST_F(KSBulletinSoundControllerTests, PlaysWaitWhileTheBulletinWindowIsBusy) {
    const auto windows = KSShellServices::current().banners().bulletinWindowController();
    windows->setBusyForReason(true, "test");
    const auto held = bulletin("held");
    const auto dropped = bulletin("dropped");
    // The reply is already true while nothing is heard: it says that the play was accepted, not
    // that it has begun.
    EXPECT_TRUE(offer(held, 16));
    EXPECT_TRUE(offer(dropped, 16));
    EXPECT_FALSE(controller->isPlayingSoundForBulletin(held));
    // Has to come while the window is still busy, so that the waiting play is dropped from the
    // queue before the queue runs.
    controller->observerNoteInvalidatedBulletinIDs(*observer, {"dropped"});
    windows->setBusyForReason(false, "test");
    EXPECT_TRUE(controller->isPlayingSoundForBulletin(held));
    EXPECT_FALSE(controller->isPlayingSoundForBulletin(dropped));
    EXPECT_EQ(controller->_queuedEventCount(), 0u);
}

TEST_F(KSBulletinSoundControllerTests, ASoundIsForgottenWhenItEnds) {
    const auto offered = bulletin("a");
    ASSERT_TRUE(controller->playSoundForBulletin(offered));
    // A bulletin whose sound is still running is not started a second time.
    EXPECT_FALSE(controller->playSoundForBulletin(offered));
    RunLoop::advance(SystemSoundServices::kPlaybackDuration + 0.1);
    EXPECT_FALSE(controller->isPlayingSoundForBulletin(offered));
}

TEST_F(KSBulletinSoundControllerTests, AChangedOverrideStateIsAnnouncedOnce) {
    int announced = 0;
    NotificationCenter::defaultCenter()->addObserver(
        controller, std::string(KSBulletinSoundController::kQuietModeStatusChangedNotification), controller,
        [&](const Notification&) { ++announced; });
    // The second call repeats state 2 and changes nothing, so the count stays at 1.
    controller->observerNoteAlertBehaviorOverrideStateChanged(*observer, 2);
    controller->observerNoteAlertBehaviorOverrideStateChanged(*observer, 2);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(controller->quietModeState(), 2u);
}
