/*
 * Runs main-screen animations from begin to clean-up and checks what they hold, dismiss and give
 * back. A stub that never ends by itself lets the tests look at the state midway; the block and
 * static animations are tested as they are. Mostly the tests begin an animation, inspect the
 * shared shell services, end it by a report or an interrupt, and let the run loop go idle before
 * expecting the CleanedUp state. The fixture boots a shell with a started workspace and makes one
 * transition request, while the last test boots its own.
 */
#include "animations/KSUIAnimationControllerTestApi.h"
#include "animations/KSUIBlockAnimationController.h"
#include "animations/KSUIMainScreenAnimationController.h"
#include "animations/KSUIStaticAnimationController.h"
#include "animations/KSZoomView.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplicationTestApi.h"
#include "banners/KSBannerController.h"
#include "banners/KSBannerControllerTestApi.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "icons/KSLeafIcon.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "sillwork/SWAnimationSettings.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSViewControllerTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "lock/KSLockStateAggregator.h"
#include "tidings/TDBulletin.h"
#include "toolkit/TKMotionEffects.h"
#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"
#include "usernotifications/NCNotificationDispatcher.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/tests/WKSceneTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kNotes = "com.example.notes";
const std::string kMaps = "com.example.maps";

// Counts what its observers hear.
class CountingObserver : public KSUIAnimationControllerObserver {
public:
    void animationControllerDidFinishAnimation(const std::shared_ptr<KSUIAnimationController>&) override {
        ++finished;
    }
    // The tests expect exactly 1 after an animation ends, whether it succeeded, reported failure
    // or was interrupted.
    int finished = 0;
};

// A main-screen animation that runs until told to end, with the answers a test sets.
class PendingMainScreenAnimation : public KSUIMainScreenAnimationController {
public:
    using KSUIMainScreenAnimationController::KSUIMainScreenAnimationController;
    // Set this and the next field before begin, since the effects they decide are expected as soon
    // as begin returns.
    bool willAnimate = true;
    bool shouldDismissBanner = true;

protected:
    // Does nothing, so the animation stays unfinished until a test calls _noteAnimationDidFinish.
    void startAnimation() override {}
    bool _willAnimate() const override { return willAnimate; }
    bool _shouldDismissBanner() const override { return shouldDismissBanner; }
};

class KSUIMainScreenAnimationControllerTests : public ::testing::Test {
protected:
    // A member, so the booted shell and its services last for the whole test body.
    KSTestShell shell;
    void SetUp() override {
        using KSTestDevice::application;
        // The applications are installed before the shell boots, and the request is made after it,
        // from the main display.
        KSTestDevice::install({application(kNotes), application(kMaps)}, false);
        ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
        request = KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
    }

    // Puts the application in the given role of the fixture's request and returns the entity the
    // context then holds, so that flags set on the result reach the animation made from the
    // request.
    std::shared_ptr<KSWorkspaceApplication> activate(const std::string& bundleIdentifier, KSLayoutRole role) {
        auto entity = KSWorkspaceApplication::entityForApplication(
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                bundleIdentifier));
        request->applicationContext()->setApplicationForLayoutRole(entity, role);
        return request->applicationContext()->applicationForLayoutRole(role);
    }

    std::shared_ptr<KSMainWorkspaceTransitionRequest> request;
};

} // namespace

// The stand-by state is taken in begin and released in clean-up. The bulletin window and motion
// effects are held in both cases, but the wallpaper only when the animation says it will animate.
TEST_F(KSUIMainScreenAnimationControllerTests, HoldsTheBulletinWindowWallpaperAndMotionEffectsWhileItRunsAndGivesThemBack) {
    struct Case {
        bool willAnimate;
        bool holdsWallpaper;
    };
    for (const Case& test : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(test.willAnimate);
        // Set again in each round, because clean-up is expected to clear the highlighted icon.
        KSShellServices::current().homeScreen().iconController()->launching().setHighlightedIcon(
            std::make_shared<KSLeafIcon>(kNotes, kNotes));
        auto animation = std::make_shared<PendingMainScreenAnimation>(request);
        animation->willAnimate = test.willAnimate;
        // The animation's own identifier serves as its busy reason, so the set compared below
        // shows that it is the only holder.
        const std::string reason = KSUIAnimationControllerTestApi::animationIdentifier(*animation);
        const auto bulletins = KSShellServices::current().banners().bulletinWindowController();
        const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();

        const auto motionEffects = TKMotionEffects::sharedInstance();
        // The counter belongs to a shared object and carries over between rounds, so the check is
        // for one more than before and not for a fixed number.
        const int recentred = motionEffects->recenterCount();
        animation->begin();
        EXPECT_EQ(bulletins->busyReasons(), std::set<std::string>{reason});
        EXPECT_EQ(wallpaper->isWallpaperRequired(), test.holdsWallpaper);
        EXPECT_EQ(wallpaper->isColorSamplingSuspended(), test.holdsWallpaper);
        EXPECT_TRUE(motionEffects->isSuspendedForReason("Main screen transaction animation"));
        EXPECT_EQ(motionEffects->recenterCount(), recentred + 1);

        // Finishing is only reported here; the run loop has to go idle before the state is
        // CleanedUp and the holds are gone.
        animation->_noteAnimationDidFinish();
        RunLoop::runUntilIdle();
        ASSERT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
        EXPECT_FALSE(bulletins->isBusy());
        EXPECT_FALSE(wallpaper->isWallpaperRequired());
        EXPECT_FALSE(wallpaper->isColorSamplingSuspended());
        EXPECT_FALSE(motionEffects->isSuspendedForReason("Main screen transaction animation"));
        EXPECT_EQ(KSShellServices::current().homeScreen().iconController()->launching().highlightedIcon(), nullptr);
    }
}

// A busy banner is dismissed with reason 1 when the application was opened from a banner and with
// 3 otherwise. If the animation declines to dismiss banners, it stays up even for an application
// opened from one.
TEST_F(KSUIMainScreenAnimationControllerTests, StartingDismissesABusyBannerForWhereTheApplicationCameFrom) {
    struct Case {
        const char* name;
        bool fromBanner;
        bool shouldDismissBanner;
        // Empty means that no dismissal is expected, so the banner should still be showing.
        std::optional<std::int64_t> reason;
    };
    const std::vector<Case> cases = {
        {"opened from a banner", true, true, 1},
        {"opened otherwise", false, true, 3},
        {"banners left alone", true, false, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto banners = KSShellServices::current().banners().bannerController();
        // Marks a banner as shown, not modal but busy, without presenting a real one.
        KSBannerControllerTestApi::noteBannerShownModalBusy(*banners, false, true);
        auto app = activate(kNotes, KSLayoutRole::Primary);
        app->setFlagForActivationSetting(SWSettingFlagForBool(test.fromBanner), kKSAppActivationSettingFromBanner);
        auto animation = std::make_shared<PendingMainScreenAnimation>(request);
        animation->shouldDismissBanner = test.shouldDismissBanner;

        animation->begin();
        EXPECT_EQ(banners->isShowingBanner(), !test.reason.has_value());
        // Compared only when a dismissal is expected, since the rounds share the controller and it
        // may still hold the reason from an earlier one.
        if (test.reason) {
            EXPECT_EQ(banners->lastDismissReason(), test.reason);
        }
        animation->_noteAnimationDidFinish();
        RunLoop::runUntilIdle();
    }
}

TEST_F(KSUIMainScreenAnimationControllerTests, TheActivatingApplicationIsTheOneInThePrimaryRole) {
    // Maps goes in first, so simply taking the application added first would give the wrong
    // answer.
    activate(kMaps, KSLayoutRole::Side);
    const auto primary = activate(kNotes, KSLayoutRole::Primary);
    auto animation = std::make_shared<PendingMainScreenAnimation>(request);
    ASSERT_EQ(animation->activatingApps().size(), 2u);
    EXPECT_EQ(animation->activatingApp(), primary);
    // The request names nothing to deactivate, and the accessor answers with null instead of
    // failing.
    EXPECT_EQ(animation->deactivatingApp(), nullptr);
    EXPECT_EQ(animation->transitionRequest(), request);
    EXPECT_THROW(PendingMainScreenAnimation(nullptr), InternalInconsistencyException);
}

// The block receives the request, the settings and a completion to call. Whether it reports true
// or false, the animation ends complete and not cancelled, and observers hear of it once.
TEST_F(KSUIMainScreenAnimationControllerTests, ABlockAnimationRunsItsBlockOnceAndEndsAsItReports) {
    for (const bool finished : {true, false}) {
        SCOPED_TRACE(finished);
        int runs = 0;
        // Keeps the completion beyond the block, so the animation can be seen Running before the
        // test ends it.
        std::function<void(bool)> complete;
        auto animation = std::make_shared<KSUIBlockAnimationController>(
            request, nullptr,
            [&](const std::shared_ptr<KSWorkspaceTransitionRequest>& given,
                const std::shared_ptr<const SWAnimationSettings>& settings, std::function<void(bool)> completion) {
                ++runs;
                EXPECT_EQ(given, request);
                // Null settings were passed to the constructor, yet the block gets an object with
                // duration 0, so it can read the settings without a null check.
                EXPECT_EQ(settings->duration(), 0);
                complete = std::move(completion);
            });
        auto observer = std::make_shared<CountingObserver>();
        animation->addObserver(observer);

        animation->begin();
        ASSERT_EQ(runs, 1);
        EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::Running);
        complete(finished);
        RunLoop::runUntilIdle();

        EXPECT_TRUE(animation->isComplete());
        EXPECT_FALSE(animation->transitionWasCancelled());
        EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
        EXPECT_EQ(observer->finished, 1);
        EXPECT_EQ(runs, 1);
    }
}

TEST_F(KSUIMainScreenAnimationControllerTests, ABlockAnimationStartedAgainWithoutItsBlockFails) {
    std::function<void(bool)> complete;
    auto animation = std::make_shared<KSUIBlockAnimationController>(
        request, SWAnimationSettings::settingsWithDuration(0.3),
        [&](const auto&, const auto&, std::function<void(bool)> completion) { complete = std::move(completion); });
    EXPECT_EQ(animation->animationSettings()->duration(), 0.3);
    // Uses up the block; its completion is saved and not called, so the animation is still open
    // when it is started a second time.
    animation->begin();
    // With no block left to run, this start ends the animation at once as failed. It doesn't
    // throw, and the animation still goes through clean-up.
    animation->startAnimation();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(animation->isComplete());
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    // The first run's late report changes nothing.
    complete(true);
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);

    // A missing block is refused at construction, while null settings alone are accepted, as the
    // previous test shows.
    EXPECT_THROW(KSUIBlockAnimationController(request, nullptr, nullptr), InternalInconsistencyException);
}

TEST_F(KSUIMainScreenAnimationControllerTests, AStaticAnimationHoldsThePictureAndHostsTheSceneUntilItsOwnerEndsIt) {
    // No application has been put in the request yet, and a static animation can't be made without
    // one. The braces matter: with parentheses the statement would declare a variable named
    // request.
    EXPECT_THROW(KSUIStaticAnimationController{request}, InternalInconsistencyException);
    const auto app = activate(kNotes, KSLayoutRole::Primary);
    const auto application = app->application();
    // Starts from a known state, so the later change to Activating is a real transition for the
    // animation to hear.
    KSApplicationTestApi::setActivationState(*application, KSApplicationActivationState::NotRunning);
    auto animation = std::make_shared<KSUIStaticAnimationController>(request);
    auto observer = std::make_shared<CountingObserver>();
    animation->addObserver(observer);
    const std::string requester = KSUIAnimationControllerTestApi::animationIdentifier(*animation);

    animation->begin();
    // Five seconds pass without an end: this animation has no duration of its own and waits for
    // its owner.
    RunLoop::advance(5);
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::Waiting);
    EXPECT_FALSE(animation->isComplete());
    ASSERT_NE(animation->staticAppView(), nullptr);
    EXPECT_EQ(animation->staticAppView()->superview(), animation->containerView());
    // Nothing is hosted while the application isn't running; the picture alone fills the
    // container.
    EXPECT_EQ(animation->hostView(), nullptr);
    EXPECT_EQ(KSShellServices::current().banners().bulletinWindowController()->busyReasons(),
              std::set<std::string>{requester});

    // Once the application activates its scene is hosted, hidden behind the picture.
    const auto scene = WKSceneTesting::createScene(WKSceneTesting::launchApplication(kNotes),
                                                   application->scenes().mainSceneID());
    // The scene is created before this change, so it is there to be hosted when the animation
    // learns of the activation.
    KSApplicationTestApi::setActivationState(*application, KSApplicationActivationState::Activating);
    // The run loop isn't turned in between, so hosting has to happen during the state change
    // itself.
    ASSERT_NE(animation->hostView(), nullptr);
    EXPECT_TRUE(animation->hostView()->isHidden());
    EXPECT_EQ(animation->hostView()->superview(), animation->containerView());
    // Hosting the scene doesn't end the wait; only the interrupt below does.
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::Waiting);

    // An interrupt counts as the end: the observer is told once, both views are dropped and the
    // bulletin window is released.
    animation->interrupt();
    RunLoop::runUntilIdle();
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_EQ(observer->finished, 1);
    EXPECT_EQ(animation->hostView(), nullptr);
    EXPECT_EQ(animation->staticAppView(), nullptr);
    EXPECT_FALSE(KSShellServices::current().banners().bulletinWindowController()->isBusy());
    // Once cleaned up it can't be started again, unlike the block animation above, whose second
    // start ends without throwing.
    EXPECT_THROW(animation->startAnimation(), InternalInconsistencyException);
}

// Uses a plain shell with default options instead of the fixture, because here a real bulletin
// travels from the bulletin server to the banner destination.
TEST(KSUIMainScreenAnimationControllerInTheShell, StartingTakesDownTheNotificationBanner) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto application = shell.application();
    NotificationCenter::defaultCenter()->post(std::string(KSAggregateLockStateDidChangeNotification));
    RunLoop::advance(1.1);
    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "lunch";
    bulletin->sectionID = "com.example.mail";
    bulletin->title = "Lunch?";
    TDBulletinServer::sharedInstance()->publishBulletin(bulletin, TDObserverFeedNotifications);
    // Allows the banner its full transition, so the check that follows sees it presented.
    RunLoop::advance(NCNotificationShortLookViewController::kTransitionDuration);
    const auto banners = application->notificationDispatcher()->bannerDestination();
    ASSERT_TRUE(banners->isPresentingBanner());

    // The request names no application, so the banner goes because the animation starts and not
    // because something is opened.
    auto animation = std::make_shared<PendingMainScreenAnimation>(
        KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay()));
    animation->begin();
    RunLoop::advance(1);
    EXPECT_FALSE(banners->isPresentingBanner());
    // The stub never ends alone, so it is finished by hand and cleaned up while the shell still
    // exists.
    animation->_noteAnimationDidFinish();
    RunLoop::runUntilIdle();
}
