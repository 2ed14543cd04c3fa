#include "search/KSSearchBackdropView.h"
#include "search/KSSearchEtceteraBlurringPullTransitionAnimator.h"
#include "search/KSSearchEtceteraBlurringPushTransitionAnimator.h"
#include "search/KSSearchEtceteraBlurringTransitionAnimatorTestApi.h"
#include "search/KSSearchEtceteraLayoutView.h"
#include "search/KSSearchEtceteraPartialPulldownTransitionAnimator.h"
#include "search/KSSearchEtceteraPercentDrivenInteractiveTransition.h"
#include "search/KSSearchEtceteraSearchLayoutContentView.h"
#include "search/KSSearchEtceteraTodayLayoutContentView.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/AffineTransform.h"
#include "kestrinefoundation/KSFGraphicsQuality.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKBackdropViewSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

constexpr Rect kBounds{{0, 0}, {375, 667}};

struct Transition {
    std::shared_ptr<KSSearchEtceteraLayoutView> layoutView;
    std::shared_ptr<KSViewControllerTransitionContext> context;
    std::optional<bool> completed;
};

// A layout view in `mode` and a context that will run `animator` in it.
Transition makeTransition(const std::shared_ptr<KSSearchEtceteraIsolatedViewControllerAnimatedTransitioning>& animator,
                          KSSearchEtceteraViewControllerModes from, KSSearchEtceteraViewControllerModes to,
                          KSSearchEtceteraStyle style, bool animated = true) {
    Transition transition;
    transition.layoutView = KSSearchEtceteraLayoutView::withFrame(kBounds);
    transition.layoutView->setCurrentStyle(style);
    transition.layoutView->layoutIfNeeded();
    transition.layoutView->setCurrentMode(from);
    animator->setDestinationMode(to);
    animator->setTransitionStyle(style);
    transition.context = std::make_shared<KSViewControllerTransitionContext>();
    transition.context->setContainerView(transition.layoutView);
    transition.context->setAnimator(animator);
    transition.context->setWantsAnimation(animated);
    return transition;
}

void start(Transition& transition) {
    transition.context->animateAlongsideTransitionCompletion(
        nullptr, [&transition](const TKViewControllerTransitionCoordinator& c) { transition.completed = !c.isCancelled(); });
    transition.context->startTransition();
}

// Sets the search-transition graphics quality for one scope.
struct ScopedTransitionQuality {
    explicit ScopedTransitionQuality(long quality) { KSFSetSearchTransitionGraphicsQuality(quality); }
    ~ScopedTransitionQuality() { KSFSetSearchTransitionGraphicsQuality(100); }
};

bool isScale(const AffineTransform& transform, double scale) {
    return transform == AffineTransform::makeScale(scale, scale);
}

} // namespace

TEST(KSSearchTransitionAnimatorTests, NothingToDoOrNotAnimatedCompletesAtOnce) {
    auto same = std::make_shared<KSSearchEtceteraBlurringPushTransitionAnimator>();
    auto unchanged = makeTransition(same, 1, 1, KSSearchEtceteraStyleHomeScreenToday);
    start(unchanged);
    EXPECT_EQ(unchanged.completed, std::optional<bool>(true));
    EXPECT_EQ(same->backdropView(), nullptr);

    auto direct = std::make_shared<KSSearchEtceteraBlurringPushTransitionAnimator>();
    auto notAnimated = makeTransition(direct, 2, 1, KSSearchEtceteraStyleHomeScreenToday, false);
    start(notAnimated);
    EXPECT_EQ(notAnimated.completed, std::optional<bool>(true));
    EXPECT_EQ(notAnimated.layoutView->currentMode(), KSSearchEtceteraViewControllerModeSearch);
}

TEST(KSSearchTransitionAnimatorTests, PushIntoSearchGrowsSearchAndShrinksTheOtherSide) {
    auto animator = std::make_shared<KSSearchEtceteraBlurringPushTransitionAnimator>();
    auto transition = makeTransition(animator, 2, 1, KSSearchEtceteraStyleHomeScreenToday);
    const auto search = transition.layoutView->searchContentView();
    const auto today = transition.layoutView->todayContentView();
    start(transition);

    // Under way: the blur is in the layout view, search on top.
    ASSERT_NE(animator->backdropView(), nullptr);
    EXPECT_EQ(animator->backdropView()->superview(), transition.layoutView);
    EXPECT_TRUE(animator->backdropView()->usesTint());
    EXPECT_FALSE(transition.completed.has_value());

    RunLoop::advance(1.0);
    EXPECT_EQ(transition.completed, std::optional<bool>(true));
    EXPECT_EQ(transition.layoutView->currentMode(), KSSearchEtceteraViewControllerModeSearch);
    EXPECT_DOUBLE_EQ(search->alpha(), 1);
    EXPECT_DOUBLE_EQ(today->alpha(), 0);
    EXPECT_EQ(search->transform(), AffineTransform::identity());
    EXPECT_EQ(today->transform(), AffineTransform::identity());
    EXPECT_EQ(animator->backdropView(), nullptr);
}

TEST(KSSearchTransitionAnimatorTests, PushSetsUpTheScalesOnlyWithFullMotion) {
    for (const bool reduceMotion : {false, true}) {
        TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(reduceMotion);
        auto animator = std::make_shared<KSSearchEtceteraBlurringPushTransitionAnimator>();
        auto transition = makeTransition(animator, 2, 1, KSSearchEtceteraStyleHomeScreenToday);
        const auto search = transition.layoutView->searchContentView();
        const auto today = transition.layoutView->todayContentView();
        start(transition);
        // The animation's end state: search in place, the other side shrunk (or, reduced, only faded).
        EXPECT_EQ(search->transform(), AffineTransform::identity());
        EXPECT_EQ(isScale(today->transform(), 0.9), !reduceMotion) << reduceMotion;
        EXPECT_DOUBLE_EQ(today->alpha(), 0);
        RunLoop::advance(1.0);
        EXPECT_EQ(transition.completed, std::optional<bool>(true));
    }
}

TEST(KSSearchTransitionAnimatorTests, AtReducedQualityTheSideLeftIsAStillPicture) {
    const ScopedTransitionQuality reduced(50);
    auto animator = std::make_shared<KSSearchEtceteraBlurringPushTransitionAnimator>();
    auto transition = makeTransition(animator, 2, 1, KSSearchEtceteraStyleHomeScreenToday);
    const auto today = transition.layoutView->todayContentView();
    start(transition);
    ASSERT_NE(animator->otherView(), nullptr);
    EXPECT_NE(animator->otherView(), today);
    // In the outgoing view's place (and, like it, shrinking).
    EXPECT_EQ(animator->otherView()->center(), today->center());
    EXPECT_EQ(animator->otherView()->bounds().size, today->bounds().size);
    EXPECT_DOUBLE_EQ(today->alpha(), 0);
    RunLoop::advance(1.0);
    EXPECT_EQ(transition.completed, std::optional<bool>(true));
}

TEST(KSSearchTransitionAnimatorTests, OnlyTheLatestRunCompletes) {
    auto animator = std::make_shared<KSSearchEtceteraBlurringPushTransitionAnimator>();
    auto transition = makeTransition(animator, 2, 1, KSSearchEtceteraStyleHomeScreenToday);
    start(transition);
    RunLoop::advance(0.2);
    transition.context->cancelTransition();
    RunLoop::advance(1.0);
    // The cancel's run completed, as a cancel; the first run's completion did nothing.
    EXPECT_EQ(transition.completed, std::optional<bool>(false));
    EXPECT_EQ(transition.layoutView->currentMode(), KSSearchEtceteraViewControllerModeToday);
    EXPECT_FALSE(transition.context->isTransitioning());
}

TEST(KSSearchTransitionAnimatorTests, PushIsNotForInteractiveUse) {
    auto animator = std::make_shared<KSSearchEtceteraBlurringPushTransitionAnimator>();
    auto transition = makeTransition(animator, 2, 1, KSSearchEtceteraStyleHomeScreenToday);
    transition.context->setInteractor(KSSearchEtceteraPercentDrivenInteractiveTransition::withAnimator(animator));
    EXPECT_THROW(start(transition), InternalInconsistencyException);
}

TEST(KSSearchTransitionAnimatorTests, PullFollowsTheProgressAndFinishesWithoutAnimating) {
    auto animator = std::make_shared<KSSearchEtceteraBlurringPullTransitionAnimator>();
    auto transition = makeTransition(animator, 2, 1, KSSearchEtceteraStyleHomeScreenToday);
    auto interactor = KSSearchEtceteraPercentDrivenInteractiveTransition::withAnimator(animator);
    transition.context->setInteractor(interactor);
    const auto search = transition.layoutView->searchContentView();
    const auto today = transition.layoutView->todayContentView();
    start(transition);
    ASSERT_NE(animator->touchSwallowingView(), nullptr);
    EXPECT_EQ(transition.layoutView->subviews().back(), animator->touchSwallowingView());

    interactor->updateTransition(0.6);
    EXPECT_DOUBLE_EQ(animator->percentComplete(), 0.6);
    EXPECT_EQ(search->transform(), AffineTransform::makeTranslation(0, -141 * 0.4));
    EXPECT_DOUBLE_EQ(search->alpha(), 0);
    EXPECT_DOUBLE_EQ(today->alpha(), 0.4);

    // Past 1 is taken as 1.
    interactor->updateTransition(1.3);
    EXPECT_DOUBLE_EQ(animator->percentComplete(), 1);
    transition.context->finishInteractiveTransition();
    EXPECT_EQ(transition.completed, std::optional<bool>(true));
    EXPECT_EQ(transition.layoutView->currentMode(), KSSearchEtceteraViewControllerModeSearch);
    EXPECT_EQ(animator->touchSwallowingView(), nullptr);
    EXPECT_EQ(search->transform(), AffineTransform::identity());
}

TEST(KSSearchTransitionAnimatorTests, ACancelledPullReturnsToTheInitialMode) {
    auto animator = std::make_shared<KSSearchEtceteraBlurringPullTransitionAnimator>();
    auto transition = makeTransition(animator, 2, 1, KSSearchEtceteraStyleHomeScreenToday);
    auto interactor = KSSearchEtceteraPercentDrivenInteractiveTransition::withAnimator(animator);
    transition.context->setInteractor(interactor);
    start(transition);
    interactor->updateTransition(-0.2);
    EXPECT_DOUBLE_EQ(animator->percentComplete(), 0);
    transition.context->cancelInteractiveTransition();
    EXPECT_EQ(transition.completed, std::optional<bool>(false));
    EXPECT_EQ(transition.layoutView->currentMode(), KSSearchEtceteraViewControllerModeToday);
    EXPECT_DOUBLE_EQ(transition.layoutView->todayContentView()->alpha(), 1);
}

TEST(KSSearchTransitionAnimatorTests, TheStyleChoosesTheBlur) {
    struct Case {
        KSSearchEtceteraStyle style;
        bool blur;
        bool tint;
        std::uint64_t lowQualityStyle;
    };
    const std::vector<Case> cases{
        {KSSearchEtceteraStyleHomeScreenToday, true, true, 1},
        {KSSearchEtceteraStyleLockScreenToday, true, true, 2},
        {KSSearchEtceteraStyleNotificationCenter, true, false, 0},
        {KSSearchEtceteraStyleSearchOnly, false, false, 1},
    };
    for (const auto& c : cases) {
        auto animator = std::make_shared<KSSearchEtceteraBlurringPushTransitionAnimator>();
        animator->setTransitionStyle(c.style);
        EXPECT_EQ(KSSearchEtceteraBlurringTransitionAnimatorTestApi::shouldUseBlurForStyle(*animator), c.blur)
            << c.style;
        EXPECT_EQ(KSSearchEtceteraBlurringTransitionAnimatorTestApi::shouldUseDarkTintForStyle(*animator),
                  c.tint)
            << c.style;
        EXPECT_EQ(KSSearchEtceteraBlurringTransitionAnimatorTestApi::searchBackdropLowQualityStyleForStyle(
                      *animator),
                  c.lowQualityStyle)
            << c.style;
        EXPECT_EQ(KSSearchEtceteraBlurringTransitionAnimatorTestApi::backdropViewSettingsForStyle(
                      *animator) != nullptr,
                  c.blur)
            << c.style;
    }
    auto centre = std::make_shared<KSSearchEtceteraBlurringPushTransitionAnimator>();
    centre->setTransitionStyle(KSSearchEtceteraStyleNotificationCenter);
    EXPECT_DOUBLE_EQ(KSSearchEtceteraBlurringTransitionAnimatorTestApi::backdropViewSettingsForStyle(*centre)
                         ->grayscaleTintAlpha,
                     0);

    auto unblurred = std::make_shared<KSSearchEtceteraBlurringPushTransitionAnimator>();
    auto transition = makeTransition(unblurred, 1, 2, KSSearchEtceteraStyleSearchOnly);
    transition.layoutView->setCurrentStyle(KSSearchEtceteraStyleHomeScreenToday);
    start(transition);
    EXPECT_EQ(unblurred->backdropView(), nullptr);
    RunLoop::advance(1.0);
    EXPECT_EQ(transition.completed, std::optional<bool>(true));
}

TEST(KSSearchTransitionAnimatorTests, OnlyTransitionsIntoOrOutOfSearch) {
    auto animator = std::make_shared<KSSearchEtceteraBlurringPushTransitionAnimator>();
    auto transition = makeTransition(animator, 2, 4, KSSearchEtceteraStyleNotificationCenter);
    EXPECT_THROW(start(transition), InternalInconsistencyException);
}

TEST(KSSearchTransitionAnimatorTests, PartialPullDownCrossFadesAndEndsInTheDestination) {
    auto animator = std::make_shared<KSSearchEtceteraPartialPulldownTransitionAnimator>();
    auto transition = makeTransition(animator, 4, 1, KSSearchEtceteraStyleNotificationCenter);
    start(transition);
    EXPECT_EQ(animator->operation(), 0u);
    RunLoop::advance(0.39);
    EXPECT_FALSE(transition.completed.has_value());
    RunLoop::advance(0.02);
    EXPECT_EQ(transition.completed, std::optional<bool>(true));
    EXPECT_EQ(transition.layoutView->currentMode(), KSSearchEtceteraViewControllerModeSearch);
    EXPECT_DOUBLE_EQ(transition.layoutView->searchContentView()->alpha(), 1);

    // Cancelled on the way out of search, it still ends forced to its destination.
    auto leaving = std::make_shared<KSSearchEtceteraPartialPulldownTransitionAnimator>();
    auto back = makeTransition(leaving, 1, 4, KSSearchEtceteraStyleNotificationCenter);
    start(back);
    EXPECT_EQ(leaving->operation(), 1u);
    back.context->cancelTransition();
    RunLoop::advance(1.0);
    EXPECT_EQ(back.layoutView->currentMode(), KSSearchEtceteraViewControllerModeNotifications);
}

TEST(KSSearchTransitionAnimatorTests, TheInteractiveTransitionNeedsAnAnimator) {
    EXPECT_THROW(KSSearchEtceteraPercentDrivenInteractiveTransition::withAnimator(nullptr),
                 InternalInconsistencyException);
    auto animator = std::make_shared<KSSearchEtceteraBlurringPullTransitionAnimator>();
    auto interactor = KSSearchEtceteraPercentDrivenInteractiveTransition::withAnimator(animator);
    EXPECT_EQ(interactor->completionSpeed(), std::optional<double>(1));
    EXPECT_EQ(interactor->completionCurve(), std::optional<std::int64_t>(0));
}
