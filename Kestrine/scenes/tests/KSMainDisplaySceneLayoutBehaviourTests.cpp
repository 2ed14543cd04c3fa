/*
 * Drives a live main-display layout controller through workspace transactions and checks what the
 * views, levels, frames and transforms look like afterwards. A test first brings up the two
 * applications with the shared helper, which stores the side state in the scene manager and then
 * runs a transaction that reads it into a layout. It then calls the controller directly and
 * inspects the container's subviews. Tests of work in mid-transition hold the delegate's
 * completion, look at the controller while it has both an old and a new layout, and release the
 * completion at the end. Run loop advances stand in for elapsed time, so each one must outlast the
 * animation it waits for.
 */
#include "animations/KSUIAnimationController.h"
#include "base/KSShellServices.h"
#include "scenes/KSSceneLayoutViewControllerTestApi.h"
#include "scenes/KSAppContainerViewController.h"
#include "scenes/KSAppView.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutElementAdornmentView.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSMainDisplaySceneLayoutViewControllerTestApi.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"
#include "scenes/KSSideAppState.h"
#include "scenes/tests/KSSceneLayoutTesting.h"

#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/AffineTransform.h"
#include "sillwork/SWAnimationSettings.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <optional>

namespace {

using namespace KSSceneLayoutTesting;
using Style = KSSideAppPresentationStyle;

// Notes in the primary role and maps beside it, slid over or pinned, on a
// side-by-side tablet.
class KSMainDisplaySceneLayoutBehaviourTests : public Fixture {
protected:
    void SetUp() override { install(true); }

    // Can be called more than once in a test, as the overlay and rotation test does: the
    // transaction with a null identifier runs first, so each call builds the pair anew. The
    // assertions return from this helper alone, which is why it has to return void; the caller's
    // body carries on after it.
    void showSide(Style style) {
        run(transactionFor(nullptr));
        const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
        auto side = KSSideAppState::initialState();
        side->setSideAppIdentifier(std::string(kMaps));
        side->setPresentationStyle(style);
        // The side state must be in the manager before the request is made and run, because the
        // style travels through this state and not through the request's arguments. The last
        // assertion checks that it arrived in the layout.
        manager->setSideAppState(side);
        const auto transaction = std::make_shared<KSSceneLayoutWorkspaceTransaction>(requestFor(kNotes, kMaps));
        transaction->setDelegate(delegate);
        run(transaction);
        ASSERT_TRUE(transaction->isComplete());
        ASSERT_NE(main()->sideLayoutElementController(), nullptr);
        ASSERT_EQ(KSLayoutShowsSideOverlay(*main()->layoutState()), style == Style::Overlay);
    }
    // Looked up afresh on each call, so no test keeps an outdated controller. The cast gives null
    // if the layout controller is of another type.
    static std::shared_ptr<KSMainDisplaySceneLayoutViewController> main() {
        return std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(layoutController());
    }
    // A later index lies nearer the front. A view that is not in the container yields the number
    // of subviews, which is greater than any real index.
    static std::ptrdiff_t stackIndexOf(const std::shared_ptr<KSLayoutElementViewController>& controller) {
        const auto& subviews = main()->sceneContainerView()->subviews();
        return std::ranges::find(subviews, controller->view()) - subviews.begin();
    }
};

TEST_F(KSMainDisplaySceneLayoutBehaviourTests, ElementViewsStackByLevelUnlessTheOrderIsHeld) {
    showSide(Style::Pinned);
    const auto primary = main()->primaryLayoutElementController();
    const auto side = main()->sideLayoutElementController();
    EXPECT_LT(stackIndexOf(primary), stackIndexOf(side)) << "the side element (level 1) lies above the primary (0)";

    // Two holds are taken to show that they are counted: the releases below bring the count from 2
    // to 1, where the order still stands, and then to 0, where the views are stacked again.
    main()->_disableSubviewReordering();
    main()->_disableSubviewReordering();
    // Puts the primary in front by hand, against its level, so that a restack would be visible.
    // The level-change notice that follows is what would trigger one if nothing held the order.
    main()->sceneContainerView()->bringSubviewToFront(primary->view());
    main()->appContainerViewControllerPreferredLayoutLevelDidChange(*primary);
    EXPECT_GT(stackIndexOf(primary), stackIndexOf(side)) << "held: the order is left alone";
    KSMainDisplaySceneLayoutViewControllerTestApi::reenableSubviewReordering(*main());
    EXPECT_GT(stackIndexOf(primary), stackIndexOf(side)) << "still held once";
    KSMainDisplaySceneLayoutViewControllerTestApi::reenableSubviewReordering(*main());
    EXPECT_LT(stackIndexOf(primary), stackIndexOf(side)) << "the last release stacks them again";
    // The third release meets a count that is already zero, and must neither fail nor disturb the
    // order.
    KSMainDisplaySceneLayoutViewControllerTestApi::reenableSubviewReordering(*main());
    EXPECT_LT(stackIndexOf(primary), stackIndexOf(side)) << "a release too many changes nothing";
}

TEST_F(KSMainDisplaySceneLayoutBehaviourTests, OnlyAnOverlayRaisesTheSideElementAndRefusesRotation) {
    for (const Style style : {Style::Pinned, Style::Overlay}) {
        SCOPED_TRACE(static_cast<int>(style));
        showSide(style);
        const bool overlay = style == Style::Overlay;
        KSSDisplayLayoutElement sideElement("side");
        // The controller writes the level into the element passed in. These reported levels differ
        // from the stacking levels: the primary stacks at 0 but reports 1, and a pinned side
        // element reports 1 as well, so only an overlay, at 2, stands above its neighbour.
        main()->layoutElementViewControllerConfigureDisplayLayoutElement(*main()->sideLayoutElementController(),
                                                                         sideElement);
        EXPECT_EQ(sideElement.level(), overlay ? 2 : 1);
        KSSDisplayLayoutElement primaryElement("primary");
        main()->layoutElementViewControllerConfigureDisplayLayoutElement(*main()->primaryLayoutElementController(),
                                                                         primaryElement);
        EXPECT_EQ(primaryElement.level(), 1);
        EXPECT_EQ(main()->shouldRotateToLayoutOrientation(TKInterfaceOrientation::LandscapeRight), !overlay)
            << "two applications may turn together, unless one is slid over the other";
    }
}

TEST_F(KSMainDisplaySceneLayoutBehaviourTests, ASwipeOverThePrimaryMustStartWellBeforeTheSideElement) {
    showSide(Style::Overlay);
    const auto primary = main()->primaryLayoutElementController();
    const auto side = main()->sideLayoutElementController();
    const Rect sideFrame =
        main()->referenceFrameForIdentifierInLayoutState(kMaps, main()->layoutState());
    const double y = sideFrame.midY();
    // The start must lie more than 100 points left of the side element's left edge, and the limit
    // itself is refused. With an edge at 700, a swipe from 599 is taken and one from 600 is not.
    EXPECT_TRUE(main()->shouldAllowSwipeInDimmingViewAtStartLocationForLayoutElementViewController(
        Point{sideFrame.minX() - 101, y}, *primary));
    EXPECT_FALSE(main()->shouldAllowSwipeInDimmingViewAtStartLocationForLayoutElementViewController(
        Point{sideFrame.minX() - 100, y}, *primary));
    // The far left of the display is well clear of the side element, so the refusal here comes
    // from the controller passed in and not from the distance.
    EXPECT_FALSE(main()->shouldAllowSwipeInDimmingViewAtStartLocationForLayoutElementViewController(
        Point{0, y}, *side))
        << "only the primary's dimming view takes swipes";
}

TEST_F(KSMainDisplaySceneLayoutBehaviourTests, TappingTheDimmedPrimaryDismissesTheSideOverlay) {
    showSide(Style::Overlay);
    main()->handleDimmingViewTapForLayoutElementViewController(*main()->primaryLayoutElementController());
    // The tap only starts a transition; the layout state and the side controller change once it
    // has run, so the checks have to wait for it.
    RunLoop::advance(5);
    EXPECT_FALSE(main()->layoutState()->layoutContainsRole(KSLayoutRole::Side));
    EXPECT_EQ(main()->sideLayoutElementController(), nullptr);
    EXPECT_EQ(main()->primaryLayoutElementController()->layoutElement()->identifier(), kNotes);
}

TEST_F(KSMainDisplaySceneLayoutBehaviourTests, WithoutAnOverlayATapOnThePrimaryAsksForNothing) {
    showSide(Style::Pinned);
    main()->handleDimmingViewTapForLayoutElementViewController(*main()->primaryLayoutElementController());
    // Waits as long as the dismissing test does, so that a dismissal that was merely slow would
    // still be caught.
    RunLoop::advance(5);
    EXPECT_TRUE(main()->layoutState()->layoutContainsRole(KSLayoutRole::Side))
        << "without an overlay, and not the breadcrumb, a tap asks for nothing";
}

TEST_F(KSMainDisplaySceneLayoutBehaviourTests, AnimationsShowTheSideApplicationWithItsGrabberAndTheStatusBarAsAsked) {
    showSide(Style::Pinned);
    const auto state = main()->mainDisplayLayoutState();
    const KSLayoutState& context = *state;
    const auto notes = registry->applicationWithBundleIdentifier(kNotes);
    const auto maps = registry->applicationWithBundleIdentifier(kMaps);
    // Asks for the views the way an animation does, by application, role and layout context. Only
    // the side role gets an adornment view here; the primary gets null.
    const auto side = main()->adornmentViewForApplicationInLayoutRoleWithLayoutContext(maps, KSLayoutRole::Side, context);
    ASSERT_NE(side, nullptr);
    // Compares two answers instead of expecting a grabber, so the test holds whether or not this
    // configuration makes one.
    EXPECT_EQ(side->wantsPinResizeGrabber(), side->pinResizeGrabberView() != nullptr)
        << "the grabber shows wherever pinning makes one";
    EXPECT_EQ(main()->adornmentViewForApplicationInLayoutRoleWithLayoutContext(notes, KSLayoutRole::Primary, context),
              nullptr);
    for (const KSLayoutRole role : {KSLayoutRole::Primary, KSLayoutRole::Side}) {
        const auto view = main()->appViewForApplicationInLayoutRoleWithLayoutContext(
            role == KSLayoutRole::Primary ? notes : maps, role, context);
        ASSERT_NE(view, nullptr);
        // The view has to hide its status bar exactly when the layout state leaves the bar out for
        // that role, so both roles are checked against the state and not against fixed values.
        EXPECT_EQ(view->forcesStatusBarHidden(), !state->includesStatusBarForLayoutRole(role));
        // The test asked for this view outside any animation, so it invalidates the view itself
        // before letting go of it.
        view->invalidate();
    }
}

TEST_F(KSMainDisplaySceneLayoutBehaviourTests, AHomePressGoesToTheGrabbersAndTheDescriptionNamesTheRecoil) {
    showSide(Style::Pinned);
    EXPECT_FALSE(main()->handleMenuButtonPress()) << "no grabber shows, so the press goes on";
    // A recoil request has to be active for the description to show both the requesters and the
    // scale of 0.98. The matching call with false at the end balances it, since requests are
    // counted.
    main()->setRecoilForPriorityWithAnimationFactory(true, 0, nullptr);
    const std::string description = main()->description();
    EXPECT_NE(description.find("recoilRequesters"), std::string::npos) << description;
    EXPECT_NE(description.find("0.98"), std::string::npos) << description;
    main()->setRecoilForPriorityWithAnimationFactory(false, 0, nullptr);
}

// Recoil requests are counted: the layout stays shrunk, and the wallpaper
// required, until the last one is let go.
TEST_F(KSMainDisplaySceneLayoutBehaviourTests, TheLayoutStaysRecoiledUntilEveryRequestIsLetGo) {
    showSide(Style::Pinned);
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    // Something else may already require the wallpaper, so the value is kept and compared at the
    // end instead of assuming false.
    const bool requiredBefore = wallpaper->isWallpaperRequired();
    main()->setRecoilForPriorityWithAnimationFactory(true, 0, nullptr);
    main()->setRecoilForPriorityWithAnimationFactory(true, 0, nullptr);
    // Two requests less one release leave one, so the layout must still be scaled to 0.98. A plain
    // flag in place of a count would fail here.
    main()->setRecoilForPriorityWithAnimationFactory(false, 0, nullptr);
    EXPECT_TRUE(main()->isRecoiled());
    EXPECT_NEAR(main()->sceneContainerView()->transform().a, 0.98, 1e-6);
    EXPECT_TRUE(wallpaper->isWallpaperRequired());

    main()->setRecoilForPriorityWithAnimationFactory(false, 0, nullptr);
    EXPECT_FALSE(main()->isRecoiled());
    // Letting go of the last request must restore the scale to exactly 1, not to something close
    // to it, hence the stricter comparison.
    EXPECT_DOUBLE_EQ(main()->sceneContainerView()->transform().a, 1.0);
    EXPECT_EQ(wallpaper->isWallpaperRequired(), requiredBefore);
}

} // namespace

// Begins a transition to landscape, stops it halfway by holding the completion, and starts the
// turn of the views by hand. The checks then follow three stages: the first moment of the turn,
// its end, and the end of the whole transaction.
TEST_F(KSMainDisplaySceneLayoutBehaviourTests, ATurnCarriesTheElementViewsFromTheOldOrientationIntoTheNewFrames) {
    showSide(Style::Pinned);
    const auto request = requestFor(kNotes, kMaps);
    // The orientation goes into the request before the transaction is built from it; it is what
    // makes this transition a rotation.
    request->modifyApplicationContext([](KSWorkspaceApplicationTransitionContext& context) {
        context.setInterfaceOrientation(TKInterfaceOrientation::LandscapeRight);
    });
    const auto transaction = std::make_shared<KSSceneLayoutWorkspaceTransaction>(request);
    // Must be set before the transaction begins, or the delegate could complete the transition
    // before the test looks at it.
    delegate->holdsCompletion = true;
    transaction->setDelegate(delegate);
    transaction->begin();
    RunLoop::advance(2);
    ASSERT_TRUE(delegate->pendingCompletion) << "the layout transition is under way";
    ASSERT_TRUE(KSSceneLayoutViewControllerTestApi::isCurrentlyRotating(*main()));

    const auto container = main()->sceneContainerView();
    const auto primary = main()->primaryLayoutElementController()->containerView();
    const auto side = main()->sideLayoutElementController()->containerView();
    const auto to = main()->_transitioningToLayoutState();
    // The end frames are taken from the layout being moved to, before the turn starts, so they are
    // independent of what the animation does to the views.
    const Rect primaryEnd = main()->referenceFrameForIdentifierInLayoutState(kNotes, to);
    const Rect sideEnd = main()->referenceFrameForIdentifierInLayoutState(kMaps, to);
    // Stays empty until the completion runs, which tells a completion that was never called from
    // one that reported false.
    std::optional<bool> finished;
    KSMainDisplaySceneLayoutViewControllerTestApi::rotateAppViewsWithAnimationSettingsCompletion(
        *main(), std::make_shared<SWAnimationSettings>(0.4), [&finished](bool done) { finished = done; });
    // Both views turn inside one view, which starts turned back to portrait.
    const auto rotation = primary->superview();
    ASSERT_NE(rotation, container);
    EXPECT_EQ(side->superview(), rotation);
    EXPECT_EQ(rotation->superview(), container);
    // The presentation layer holds the values on screen during an animation, while the layer
    // itself may already hold the final ones; the starting turn is visible only here.
    const auto start = rotation->layer()->presentationLayer();
    const AffineTransform turn = start->affineTransform();
    // The cosine of a quarter turn comes out as a tiny number and not as exact zero, so the four
    // matrix entries are compared with a tolerance.
    const AffineTransform quarterBack = AffineTransform::makeRotation(-std::numbers::pi / 2);
    for (const auto& [actual, expected] : {std::pair{turn.a, quarterBack.a}, std::pair{turn.b, quarterBack.b},
                                           std::pair{turn.c, quarterBack.c}, std::pair{turn.d, quarterBack.d}}) {
        EXPECT_NEAR(actual, expected, 1e-9);
    }
    // The turned view has the old orientation's size, with the sides swapped: in a landscape
    // container of 1024 by 768 it starts as 768 by 1024.
    EXPECT_EQ(start->bounds().size, (Size{container->bounds().height(), container->bounds().width()}));

    // Outlasts the 0.4 second animation. The views must then be back in the container with no
    // leftover transform and the turning view must be gone, otherwise later layout would work in
    // the wrong coordinate space.
    RunLoop::advance(0.5);
    ASSERT_EQ(finished, std::optional<bool>(true));
    EXPECT_EQ(primary->superview(), container);
    EXPECT_EQ(side->superview(), container);
    EXPECT_EQ(rotation->superview(), nullptr);
    EXPECT_TRUE(primary->transform().isIdentity());
    EXPECT_EQ(primary->frame(), primaryEnd);
    EXPECT_EQ(side->frame(), sideEnd);

    // Releases the held completion; only now can the transaction finish and the new orientation
    // become that of the current layout state.
    delegate->pendingCompletion();
    RunLoop::advance(2);
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_EQ(main()->layoutState()->interfaceOrientation(), TKInterfaceOrientation::LandscapeRight);
}

TEST_F(KSMainDisplaySceneLayoutBehaviourTests, OnlyARotationAsksForTheTurnOfTheElementViews) {
    showSide(Style::Pinned);
    // The transaction in the helper has completed, so no rotation is under way and the call must
    // throw before it makes use of the null settings and completion.
    EXPECT_THROW(KSMainDisplaySceneLayoutViewControllerTestApi::rotateAppViewsWithAnimationSettingsCompletion(
                     *main(), nullptr, nullptr),
                 InternalInconsistencyException);
}

namespace {

// The layout animation the main display picks for moving from the shown
// layout to the one the request asks for, with the side state given first.
class KSMainDisplayAnimationSelectionTests : public KSMainDisplaySceneLayoutBehaviourTests {
protected:
    // Leaves the transition open on return, because the controller picks an animation by comparing
    // the layout it leaves with the one it enters. The request and transaction are kept in members
    // so that they outlive this call, and the caller must have shown the starting layout first.
    std::shared_ptr<KSUIAnimationController> animationFor(const std::shared_ptr<KSSideAppState>& sideState,
                                                          const char* primary, const char* side) {
        KSSceneManagerCoordinator::mainDisplaySceneManager()->setSideAppState(sideState);
        request = requestFor(primary, side);
        transaction = std::make_shared<KSSceneLayoutWorkspaceTransaction>(request);
        delegate->holdsCompletion = true;
        transaction->setDelegate(delegate);
        transaction->begin();
        RunLoop::advance(2);
        // A fatal assertion returns without a value and so cannot be used in a function that
        // returns one; this check records the failure and goes on.
        EXPECT_TRUE(delegate->pendingCompletion) << "the layout transition is under way";
        return main()->animationControllerForTransitionRequest(request);
    }
    // Lets a transition that is still held run to its end, so that it is not left open when the
    // test finishes. The check covers tests that failed before a completion was stored.
    void TearDown() override {
        if (delegate->pendingCompletion) {
            delegate->pendingCompletion();
            RunLoop::advance(2);
        }
    }
    static std::shared_ptr<KSSideAppState> mapsBeside(Style style, KSSideAppPresentationWidth width) {
        auto state = KSSideAppState::initialState();
        state->setSideAppIdentifier(std::string(kMaps));
        state->setPresentationStyle(style);
        state->setPresentationWidth(width);
        return state;
    }
    // A missing controller or missing settings give -1, which matches no expected duration, so the
    // comparison fails instead of dereferencing null.
    static double durationOf(const std::shared_ptr<KSUIAnimationController>& controller) {
        return controller && controller->animationSettings() ? controller->animationSettings()->duration() : -1;
    }

    std::shared_ptr<KSWorkspaceTransitionRequest> request;
    std::shared_ptr<KSSceneLayoutWorkspaceTransaction> transaction;
};

} // namespace

TEST_F(KSMainDisplayAnimationSelectionTests, AWiderSideApplicationBesideTheSamePrimaryResizes) {
    showSide(Style::Pinned);
    // Both applications and the style stay as shown and only the width changes, which selects the
    // resize animation with its 0.25 seconds.
    const auto resize = animationFor(mapsBeside(Style::Pinned, KSSideAppPresentationWidth::HalfScreen), kNotes, kMaps);
    ASSERT_NE(resize, nullptr);
    EXPECT_DOUBLE_EQ(durationOf(resize), 0.25);
}

TEST_F(KSMainDisplayAnimationSelectionTests, ASideApplicationSlidOverTheSamePrimaryUsesThePushAndPopTiming) {
    // Starts from Notes alone, so the side application is new in the layout while the primary
    // stays the same.
    run(transactionFor(kNotes));
    const auto slide = animationFor(mapsBeside(Style::Overlay, KSSideAppPresentationWidth::Narrow), kNotes, kMaps);
    ASSERT_NE(slide, nullptr);
    EXPECT_DOUBLE_EQ(durationOf(slide), 0.5) << "a tablet";
}

TEST_F(KSMainDisplayAnimationSelectionTests, PushingTheApplicationAlreadyPrimaryFailsItsPreconditions) {
    showSide(Style::Pinned);
    // The returned animation is not needed; the call is made for the open transition, in which
    // Notes is primary both before and after.
    animationFor(mapsBeside(Style::Pinned, KSSideAppPresentationWidth::HalfScreen), kNotes, kMaps);
    std::optional<bool> finished;
    // The call has to do two things: throw, and still run the completion with false, so that a
    // caller waiting on the completion is not left hanging.
    EXPECT_THROW(main()->pushLayoutElementViewControllerWithCompletion(
                     main()->transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Primary),
                     [&finished](bool done) { finished = done; }),
                 InternalInconsistencyException);
    EXPECT_EQ(finished, std::optional<bool>(false));
}
