#include "animations/KSUIAnimationSideAppSlide.h"
#include "animations/KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "animations/KSUIAnimationZoomApp.h"
#include "scenes/KSLayoutElementViewController.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/tests/KSSceneLayoutTesting.h"

#include "dispatch/RunLoop.h"
#include "graphics/AffineTransform.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKViewControllerTransitioning.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace KSSceneLayoutTesting;

// Stands in for the parent zoom's transition context: it writes down how the
// transition was completed.
class RecordingTransitionContext final : public TKViewControllerContextTransitioning {
public:
    std::shared_ptr<TKView> containerView() const override { return nullptr; }
    std::shared_ptr<TKViewController> viewControllerForKey(std::string_view) const override { return nullptr; }
    std::shared_ptr<TKView> viewForKey(std::string_view) const override { return nullptr; }
    Rect initialFrameForViewController(const std::shared_ptr<TKViewController>&) const override { return {}; }
    Rect finalFrameForViewController(const std::shared_ptr<TKViewController>&) const override { return {}; }
    bool isAnimated() const override { return true; }
    bool isInteractive() const override { return false; }
    bool transitionWasCancelled() const override { return cancelled; }
    void updateInteractiveTransition(double) override {}
    void finishInteractiveTransition() override {}
    void cancelInteractiveTransition() override {}
    void completeTransition(bool didComplete) override { completions.push_back(didComplete); }

    bool cancelled = false;
    std::vector<bool> completions;
};

constexpr double kDuration = 0.4;

// A zoom whose own motion never starts.
class PendingZoom final : public KSUIAnimationZoomApp {
public:
    using KSUIAnimationZoomApp::KSUIAnimationZoomApp;

protected:
    void startAnimation() override {}
};

// A side-by-side tablet showing notes, and a transition that puts maps (or
// nothing) beside it, held while the layout is between the two states.
class KSUIAnimationSideAppSlideTests : public Fixture {
protected:
    void SetUp() override {
        install(true);
        run(transactionFor(kNotes));
        context = std::make_shared<RecordingTransitionContext>();
        settings = SWAnimationSettings::settingsWithDurationDelay(kDuration, 0);
    }
    void TearDown() override {
        TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(false);
        if (delegate->pendingCompletion) {
            std::exchange(delegate->pendingCompletion, nullptr)();
            RunLoop::advance(5);
        }
    }

    // Begins the layout transition to notes with `side` beside it and holds
    // it while the animations run.
    std::shared_ptr<KSWorkspaceTransitionRequest> holdTransitionTo(const char* primary, const char* side) {
        auto request = requestFor(primary, side);
        auto transaction = std::make_shared<KSSceneLayoutWorkspaceTransaction>(request);
        transaction->setDelegate(delegate);
        delegate->holdsCompletion = true;
        transaction->begin();
        for (int i = 0; i < 50 && !delegate->pendingCompletion; ++i) RunLoop::advance(0.1);
        EXPECT_TRUE(delegate->pendingCompletion) << "the layout transition never performed";
        held = transaction;
        return request;
    }
    // Holds the current side layout and a transition that takes it away.
    std::shared_ptr<KSWorkspaceTransitionRequest> holdSideRemoval() {
        run(std::make_shared<KSSceneLayoutWorkspaceTransaction>(requestFor(kNotes, kMaps)));
        return holdTransitionTo(kNotes, nullptr);
    }

    std::shared_ptr<KSUIAnimationSideAppSlide> slideFor(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
        return std::make_shared<KSUIAnimationSideAppSlide>(request, settings);
    }
    static std::shared_ptr<KSMainDisplaySceneLayoutViewController> mainLayout() {
        return std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(layoutController());
    }
    static std::shared_ptr<KSLayoutElementContainerView> sideView(bool leaving) {
        const auto layout = mainLayout();
        const auto controller = leaving ? layout->transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Side)
                                        : layout->layoutElementControllerForLayoutRole(KSLayoutRole::Side);
        return controller ? controller->containerView() : nullptr;
    }
    static double shownOffset(const std::shared_ptr<KSLayoutElementContainerView>& view) {
        return view->layer()->presentationLayer()->affineTransform().tx;
    }

    std::shared_ptr<RecordingTransitionContext> context;
    std::shared_ptr<const SWAnimationSettings> settings;
    std::shared_ptr<KSSceneLayoutWorkspaceTransaction> held;
};

} // namespace

TEST_F(KSUIAnimationSideAppSlideTests, APresentedSideApplicationSlidesInFromItsEdge) {
    const auto request = holdTransitionTo(kNotes, kMaps);
    const auto slide = slideFor(request);
    slide->animateTransition(context);
    EXPECT_TRUE(slide->isPresentingSideApp());
    const auto view = sideView(false);
    ASSERT_NE(view, nullptr);
    const double width = view->bounds().size.width;
    RunLoop::advance(0.01);
    // It starts past the right edge, its own width and the separator away.
    EXPECT_NEAR(shownOffset(view), width + KSMainDisplaySceneLayoutViewController::kSeparatorWidth, 10);
    RunLoop::advance(kDuration / 2);
    EXPECT_GT(shownOffset(view), 1);
    EXPECT_TRUE(context->completions.empty());
    RunLoop::advance(kDuration);
    EXPECT_EQ(context->completions, std::vector<bool>{true});
    EXPECT_EQ(view->transform(), AffineTransform::identity());
    EXPECT_FALSE(view->isHidden());
}

TEST_F(KSUIAnimationSideAppSlideTests, NothingSlidesWithoutASideApplicationOnEitherSide) {
    const auto request = holdTransitionTo(kMaps, nullptr);
    slideFor(request)->animateTransition(context);
    EXPECT_EQ(context->completions, std::vector<bool>{true});
}

TEST_F(KSUIAnimationSideAppSlideTests, NothingSlidesWhenBothLayoutsHaveASideApplication) {
    run(std::make_shared<KSSceneLayoutWorkspaceTransaction>(requestFor(kNotes, kMaps)));
    const auto request = holdTransitionTo(kMaps, kNotes);
    slideFor(request)->animateTransition(context);
    EXPECT_EQ(context->completions, std::vector<bool>{true});
}

TEST_F(KSUIAnimationSideAppSlideTests, ReversingRunsTheOppositeSlideAndOnlyItsCompletionActs) {
    const auto request = holdTransitionTo(kNotes, kMaps);
    const auto slide = slideFor(request);
    slide->animateTransition(context);
    RunLoop::advance(kDuration / 2);
    slide->cancelTransitionWithCompletionSpeedCompletionCurve(context, 1, 0);
    RunLoop::advance(kDuration * 3);
    // The first slide's completion, arriving late, does nothing.
    EXPECT_EQ(context->completions, std::vector<bool>{false});
    const auto view = sideView(false);
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(view->transform(), AffineTransform::identity());
}

TEST_F(KSUIAnimationSideAppSlideTests, SteppingBackToTheStartCompletesAtOnceAndSilencesTheSlide) {
    const auto request = holdTransitionTo(kNotes, kMaps);
    const auto slide = slideFor(request);
    slide->animateTransition(context);
    RunLoop::advance(kDuration / 4);
    // A context that was cancelled completes as cancelled, not as finished.
    context->cancelled = true;
    slide->finishSteppingBackwardToStart();
    EXPECT_EQ(context->completions, std::vector<bool>{false});
    RunLoop::advance(kDuration * 2);
    EXPECT_EQ(context->completions, std::vector<bool>{false});
}

TEST_F(KSUIAnimationSideAppSlideTests, WithReduceMotionTheSideApplicationFadesInAndOut) {
    TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(true);
    {
        const auto request = holdTransitionTo(kNotes, kMaps);
        const auto slide = slideFor(request);
        slide->animateTransition(context);
        const auto view = sideView(false);
        RunLoop::advance(kDuration / 2);
        const double midway = view->layer()->presentationLayer()->opacity();
        EXPECT_GT(midway, 0.05);
        EXPECT_LT(midway, 0.95);
        EXPECT_EQ(view->layer()->presentationLayer()->affineTransform(), AffineTransform::identity());
        RunLoop::advance(kDuration);
        EXPECT_EQ(context->completions, std::vector<bool>{true});
        EXPECT_EQ(view->alpha(), 1);
        std::exchange(delegate->pendingCompletion, nullptr)();
        RunLoop::advance(5);
    }
    // Taking it away fades it out and hides it.
    const auto request = holdTransitionTo(kNotes, nullptr);
    const auto leaving = std::make_shared<RecordingTransitionContext>();
    const auto slide = slideFor(request);
    slide->animateTransition(leaving);
    EXPECT_FALSE(slide->isPresentingSideApp());
    const auto view = sideView(true);
    ASSERT_NE(view, nullptr);
    RunLoop::advance(kDuration * 2);
    EXPECT_EQ(leaving->completions, std::vector<bool>{true});
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(view->alpha(), 1);
}

TEST_F(KSUIAnimationSideAppSlideTests, AnInterruptedSlideOutLeavesTheSideApplicationOnScreen) {
    const auto request = holdSideRemoval();
    const auto layout = mainLayout();
    const auto controller = layout->transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Side);
    ASSERT_NE(controller, nullptr);
    const auto view = controller->containerView();
    std::optional<bool> finished;
    layout->slideOutLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion(
        controller, layout->_transitioningFromLayoutState(), settings, [&](bool done) { finished = done; });
    RunLoop::advance(kDuration / 2);
    view->layer()->removeAllAnimations();
    RunLoop::advance(0.01);
    ASSERT_EQ(finished, std::optional<bool>(false));
    EXPECT_FALSE(view->isHidden());
    EXPECT_EQ(view->transform(), AffineTransform::identity());
}

TEST_F(KSUIAnimationSideAppSlideTests, AnElementAnimationOutsideTheTransitionsStatesMovesNothing) {
    const auto request = holdTransitionTo(kNotes, kMaps);
    const auto layout = mainLayout();
    const auto controller = layout->layoutElementControllerForLayoutRole(KSLayoutRole::Side);
    const auto view = controller->containerView();
    // The state before this transition holds notes alone: one element.
    const auto single = layout->_transitioningFromLayoutState();
    ASSERT_EQ(single->elements().size(), 1u);
    std::optional<bool> finished;
    layout->slideInLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion(
        controller, single, settings, [&](bool done) { finished = done; });
    RunLoop::advance(0.01);
    EXPECT_EQ(view->layer()->presentationLayer()->affineTransform(), AffineTransform::identity());
    EXPECT_FALSE(finished.has_value());
    RunLoop::advance(kDuration * 2);
    EXPECT_EQ(finished, std::optional<bool>(true));
    // And without a controller.
    finished.reset();
    layout->fadeOutLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion(
        nullptr, layout->_transitioningToLayoutState(), settings, [&](bool done) { finished = done; });
    RunLoop::advance(kDuration * 2);
    EXPECT_EQ(finished, std::optional<bool>(true));
}

TEST_F(KSUIAnimationSideAppSlideTests, AZoomIntoALayoutWithASideApplicationSlidesItAlongside) {
    for (const char* side : {kMaps, static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(side ? "with a side application" : "alone");
        const auto request = requestFor(kNotes, side);
        const auto zoom = std::make_shared<PendingZoom>(request, KSUIAnimationZoomApp::ZoomDirection::Up);
        zoom->setTransitionContextProvider(
            std::make_shared<KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider>(nullptr,
                                                                                                         nullptr));
        zoom->begin();
        std::shared_ptr<KSUIAnimationSideAppSlide> slide;
        for (const auto& child : zoom->childTransactions()) {
            if (auto found = std::dynamic_pointer_cast<KSUIAnimationSideAppSlide>(child)) slide = found;
        }
        EXPECT_EQ(slide != nullptr, side != nullptr);
        if (slide) {
            EXPECT_EQ(slide->animationSettings(), zoom->animationSettings());
        }
        zoom->interruptWithReason("test ended");
        RunLoop::advance(1);
    }
}
