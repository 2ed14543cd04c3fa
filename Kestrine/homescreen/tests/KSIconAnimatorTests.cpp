/*
 * Takes icon animators through prepare, set fraction, animate, cleanup and invalidation, and
 * checks when and with what result each caller's completion runs. The counting animator keeps the
 * ends of its animations in pending, so a test ends them by hand, while the fade tests move time
 * on with RunLoop::advance. The rotation tests set the rotating flag on the home screen window
 * they get from KSShellServices, then check what waits and what starts once it clears. Each of
 * them clears the flag before it ends, so that no later test meets a window that is still turning.
 */
#include "base/KSShellServices.h"
#include "homescreen/KSCrossfadeIconZoomAnimator.h"
#include "homescreen/KSIconAnimator.h"
#include "homescreen/KSIconFadeAnimator.h"

#include "homescreen/KSFolderController.h"
#include "homescreen/KSFolderControllerAnimationContext.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSUIController.h"
#include "icons/KSLeafIcon.h"
#include "icons/tests/DeviceScreenTestSupport.h"
#include "settings/KSIconAnimationSettings.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include "KSTestIconAnimator.h"

#include <optional>
#include <vector>

namespace {

using CountingAnimator = KSTestIconAnimator;

// One instance may serve several animators. In the invalidation test it serves two, so a count
// that stays at 1 shows that the second one did not report.
class CountingDelegate : public KSIconAnimatorDelegate {
public:
    void iconAnimatorWasInvalidated(KSIconAnimator&) override { ++invalidations; }
    int invalidations = 0;
};

// The callbacks hold a bare this, so the object must outlive every request that can still
// complete, including those that an animator fails as it is destroyed.
struct Completions {
    std::vector<bool> results;
    KSIconAnimator::Completion record() {
        return [this](bool finished) { results.push_back(finished); };
    }
};

} // namespace

TEST(KSIconAnimator, ARequestCompletesOnceWhenItsLastAnimationEnds) {
    // The failure in the second case comes in the middle: true, false, true must give false, so
    // the result cannot be taken from the last end alone.
    const struct {
        std::vector<bool> ends;
        bool finished;
    } cases[] = {{{true, true, true}, true}, {{true, false, true}, false}};
    for (const auto& testCase : cases) {
        auto animator = std::make_shared<CountingAnimator>(3);
        Completions completions;
        animator->prepare();
        animator->animateToFraction(1.0, 0, completions.record());
        EXPECT_TRUE(animator->isAnimating());
        ASSERT_EQ(animator->pending.size(), 3u);
        for (std::size_t index = 0; index < 3; ++index) {
            // Checked before each end, so neither the first nor the second of the three may set
            // off the completion.
            EXPECT_TRUE(completions.results.empty());
            animator->pending[index](testCase.ends[index]);
        }
        // Comparing with a one-element vector checks the value and also that the completion ran
        // exactly once.
        EXPECT_EQ(completions.results, std::vector<bool>{testCase.finished});
    }
}

TEST(KSIconAnimator, WithoutAnimationsTheCompletionComesOnTheNextTurnOfTheMainQueue) {
    auto animator = std::make_shared<CountingAnimator>(0);
    Completions completions;
    animator->animateToFraction(1.0, 0, completions.record());
    // Even with nothing to wait for, the completion must not run inside the call, so a caller can
    // finish its own work first.
    EXPECT_TRUE(completions.results.empty());
    RunLoop::runUntilIdle();
    EXPECT_EQ(completions.results, std::vector<bool>{true});
}

TEST(KSIconAnimator, InvalidatingCleansUpOnceAndRefusesLaterRequests) {
    auto animator = std::make_shared<CountingAnimator>(1);
    auto delegate = std::make_shared<CountingDelegate>();
    animator->setDelegate(delegate);
    animator->prepare();
    animator->setFraction(0.4);
    EXPECT_EQ(animator->fractions, std::vector<double>{0.4});

    animator->setInvalidated(true);
    animator->setInvalidated(true);
    EXPECT_EQ(delegate->invalidations, 1);
    EXPECT_EQ(animator->cleanups, 1);
    // The last fraction applied goes from 0.4 back to 0.0 as part of the invalidation.
    EXPECT_EQ(animator->fractions.back(), 0.0);

    Completions completions;
    animator->animateToFraction(1.0, 0, completions.record());
    // A refused request starts no animation, but its caller still hears false, one turn of the
    // main queue later.
    EXPECT_TRUE(animator->pending.empty());
    EXPECT_TRUE(completions.results.empty());
    RunLoop::runUntilIdle();
    EXPECT_EQ(completions.results, std::vector<bool>{false});
    // Kept for later, not applied.
    animator->setFraction(0.7);
    // fraction() gives the value last asked for, 0.7, while fractions records what was applied and
    // still ends in 0.0.
    EXPECT_EQ(animator->fraction(), 0.7);
    EXPECT_EQ(animator->fractions.back(), 0.0);

    // Invalidating an animator that was already cleaned up only records it.
    auto cleaned = std::make_shared<CountingAnimator>(1);
    cleaned->setDelegate(delegate);
    cleaned->cleanup();
    cleaned->setInvalidated(true);
    EXPECT_TRUE(cleaned->invalidated());
    EXPECT_EQ(delegate->invalidations, 1);
    EXPECT_EQ(cleaned->cleanups, 1);
}

TEST(KSIconFadeAnimator, TheCrossfadeViewFollowsTheFractionAndTheRequestCompletesOnce) {
    auto view = std::make_shared<TKView>(Rect::make(0, 0, 10, 10));
    // Hidden first, so that the check after prepare shows that prepare itself brings the view into
    // sight.
    view->setHidden(true);
    auto animator = std::make_shared<KSIconFadeAnimator>(nullptr, view);
    const auto settings = KSIconAnimationSettings::withDefaultValues();
    animator->setSettings(settings);
    const auto duration = settings->centralAnimationSettings()->SWAnimationSettings()->duration();
    EXPECT_TRUE(animator->fadesReferenceView());
    animator->prepare();
    EXPECT_FALSE(view->isHidden());
    animator->setFraction(0.0);
    EXPECT_EQ(view->alpha(), 0.0);

    Completions completions;
    animator->animateToFraction(1.0, 0.1, completions.record());
    // The view's alpha takes its final value as soon as the request is made; only the completion
    // waits for the delay and duration.
    EXPECT_EQ(view->alpha(), 1.0);
    // The animation ends at 0.1 + duration. This step stops 0.05 short of that, and the next one
    // of 0.1 goes 0.05 past it.
    RunLoop::advance(0.1 + duration - 0.05);
    EXPECT_TRUE(completions.results.empty());
    RunLoop::advance(0.1);
    EXPECT_EQ(completions.results, std::vector<bool>{true});

    animator->cleanup();
    EXPECT_EQ(view->alpha(), 1.0);
    EXPECT_FALSE(animator->isAnimating());

    // Leaving the view out is allowed, as the next test does, but passing a null one throws.
    EXPECT_THROW(KSIconFadeAnimator(nullptr, nullptr), InternalInconsistencyException);
}

TEST(KSIconFadeAnimator, WithoutAViewItStillReportsItsOneAnimation) {
    auto animator = std::make_shared<KSIconFadeAnimator>(nullptr);
    EXPECT_FALSE(animator->fadesReferenceView());
    Completions completions;
    animator->prepare();
    animator->animateToFraction(1.0, 0, completions.record());
    RunLoop::advance(1.0);
    EXPECT_EQ(completions.results, std::vector<bool>{true});
}

namespace {

// A folder controller of the home window, whose rotation the test drives.
std::shared_ptr<KSFolderController> homeFolderController(const std::shared_ptr<KSUIController>& ui) {
    auto controller = std::make_shared<KSFolderController>(TKInterfaceOrientation::Portrait, nullptr);
    // The context carries the same window that the tests turn with _setRotating.
    controller->setAnimationContext(KSFolderControllerAnimationContext::contextWithScreenAnimationWindowFallbackIconContainer(
        TKScreen::mainScreen(), ui->window(), ui->contentView()));
    return controller;
}

} // namespace

TEST(KSIconAnimator, WhileItsWindowRotatesTheRequestsWaitAndRunAsOneWhenItEnds) {
    useDevice(0, Size{375, 667}, 2);
    const auto ui = KSShellServices::current().homeScreen().uiController();
    // Set before the animator is made, so that every call up to the end of the rotation is held
    // back.
    ui->window()->_setRotating(true);
    auto animator = std::make_shared<CountingAnimator>(1, homeFolderController(ui));
    EXPECT_TRUE(animator->_isDelayedForRotation());
    Completions completions;
    animator->prepare();
    animator->setFraction(0.2);
    animator->animateToFraction(0.5, 0, completions.record());
    animator->animateToFraction(1.0, 0.3, completions.record());
    EXPECT_EQ(animator->preparations, 0);
    EXPECT_TRUE(animator->fractions.empty());
    EXPECT_TRUE(animator->requests.empty());
    EXPECT_EQ(animator->fraction(), 0.2) << "kept for the end of the rotation";
    EXPECT_TRUE(ui->allowsIconRotation());

    ui->window()->_setRotating(false);
    EXPECT_FALSE(animator->_isDelayedForRotation());
    EXPECT_TRUE(animator->requests.empty()) << "the restart waits for the next turn of the main queue";
    RunLoop::runUntilIdle();
    EXPECT_EQ(animator->preparations, 1);
    EXPECT_EQ(animator->fractions, std::vector<double>{0.2});
    ASSERT_EQ(animator->requests.size(), 1u) << "the waiting requests run as one";
    // The later request wins: 0.5 without delay gives way to 1.0 after 0.3, though the completions
    // of both are kept.
    EXPECT_EQ(animator->requests[0].fraction, 1.0);
    EXPECT_EQ(animator->requests[0].delay, 0.3);
    EXPECT_FALSE(ui->allowsIconRotation()) << "the icons hold still while the animator runs";

    ASSERT_EQ(animator->pending.size(), 1u);
    // The one animation ends unfinished, and that single end answers both callers with false.
    animator->pending[0](false);
    EXPECT_EQ(completions.results, (std::vector<bool>{false, false})) << "each waiting caller hears, in order";
    animator->cleanup();
    EXPECT_TRUE(ui->allowsIconRotation());
}

TEST(KSIconAnimator, RequestsWaitingForTheRotationFailWhenTheAnimatorIsAbandoned) {
    useDevice(0, Size{375, 667}, 2);
    const auto ui = KSShellServices::current().homeScreen().uiController();
    ui->window()->_setRotating(true);
    Completions completions;
    {
        // The inner block ends the animators' lives while completions still exists to record what
        // they report.
        auto invalidated = std::make_shared<CountingAnimator>(1, homeFolderController(ui));
        invalidated->animateToFraction(1.0, 0, completions.record());
        invalidated->setInvalidated(true);
        // A request already waiting fails inside setInvalidated, with no turn of the main queue,
        // unlike one made after the invalidation.
        EXPECT_EQ(completions.results, std::vector<bool>{false});
        auto released = std::make_shared<CountingAnimator>(1, homeFolderController(ui));
        released->animateToFraction(1.0, 0, completions.record());
    }
    EXPECT_EQ(completions.results, (std::vector<bool>{false, false})) << "a released animator fails its waiting callers";
    ui->window()->_setRotating(false);
    RunLoop::runUntilIdle();
    // The end of the rotation must neither restart an abandoned animator nor answer a caller
    // twice, so the count stays at 2.
    EXPECT_EQ(completions.results.size(), 2u);
    EXPECT_TRUE(ui->allowsIconRotation());
}

TEST(KSCrossfadeIconZoomAnimator, MadeWhileItsWindowTurnsTheApplicationWaitsOutOfSightInTheAnimationWindow) {
    useDevice(0, Size{375, 667}, 2);
    const auto ui = KSShellServices::current().homeScreen().uiController();
    const auto icon = std::make_shared<KSLeafIcon>("com.example.notes", "com.example.notes");
    for (const bool rotating : {true, false}) {
        ui->window()->_setRotating(rotating);
        auto application = std::make_shared<TKView>(Rect::make(0, 0, 375, 667));
        const auto animator =
            std::make_shared<KSCrossfadeIconZoomAnimator>(homeFolderController(ui), application, icon);
        // While turning, the view is hidden and a child of the window; otherwise it stays visible
        // and is not put there.
        EXPECT_EQ(application->isHidden(), rotating) << rotating;
        EXPECT_EQ(application->superview() == ui->window(), rotating) << rotating;
        ui->window()->_setRotating(false);
        // Taken out by hand, so that the first pass leaves no view behind in the window for the
        // second.
        application->removeFromSuperview();
    }
}
