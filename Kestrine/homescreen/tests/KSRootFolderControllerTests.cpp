/*
 * Drives the root folder controller through folder opening and device rotation and checks where
 * the dock ends up. A table test covers the choice of edge and layout direction; the rotation
 * fixture then plays the window's part by calling the will-rotate, animate and did-rotate steps in
 * order. Stopping the run loop within the turn shows the dock in its temporary window, and running
 * past it shows everything put back. The status bar is read through the shared shell services, so
 * those tests need a live shell throughout.
 */
#include "base/KSShellServices.h"
#include "homescreen/KSRootFolderController.h"
#include "testsupport/KSTestShell.h"

#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSDockView.h"
#include "homescreen/KSIconListPageControl.h"
#include "homescreen/KSRootFolderView.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSRootFolder.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "toolkit/TKWindow.h"

#include "dispatch/RunLoop.h"
#include "homescreen/KSIconControllerTestApi.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

namespace {

using O = TKInterfaceOrientation;

} // namespace

TEST(KSRootFolderControllerDockTests, OnlyTheSideDockStyleMovesTheDockRightAndTurnsItsLayoutInLandscape) {
    struct Case {
        O orientation;
        int style;
        std::uint64_t edge;
        bool reversed;
    };
    // A right-hand dock needs both a landscape orientation and style 2: LandscapeRight gives the
    // right edge with style 2 but the bottom with style 0, and Portrait keeps the bottom even with
    // style 2. The layout is reversed in just the rows that have the right edge.
    const Case cases[] = {
        {O::Unknown, 2, KSDockView::kEdgeBottom, false},     {O::Portrait, 2, KSDockView::kEdgeBottom, false},
        {O::PortraitUpsideDown, 2, KSDockView::kEdgeBottom, false},
        {O::LandscapeRight, 2, KSDockView::kEdgeRight, true}, {O::LandscapeLeft, 2, KSDockView::kEdgeRight, true},
        {O::LandscapeRight, 0, KSDockView::kEdgeBottom, false}, {O::LandscapeLeft, 1, KSDockView::kEdgeBottom, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KSRootFolderController::dockEdgeForOrientationRotationStyle(c.orientation, c.style), c.edge)
            << static_cast<int>(c.orientation) << " style " << c.style;
        EXPECT_EQ(KSRootFolderController::dockLayoutReversedForOrientationRotationStyle(c.orientation, c.style),
                  c.reversed);
    }
}

TEST(KSRootFolderControllerDockTests, AFolderInTheDockOpensAndJoinsTheChainOfControllers) {
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
    ASSERT_NE(controller, nullptr);
    const Value dockFolder{{"listType", "folder"},
                           {"displayName", "Docked"},
                           {"iconLists", Value::array({Value::array({hometest::leaf(10), hometest::leaf(11)})})}};
    // The first inner array fills the dock and the second the first page, so the folder, second in
    // the dock's array, is found at dock index 1.
    ASSERT_TRUE(controller->importIconState(
        Value::array({Value::array({hometest::leaf(0), dockFolder}), Value::array({hometest::leaf(2)})})));
    RunLoop::runUntilIdle();
    const auto root = controller->_rootFolderController();
    ASSERT_NE(root, nullptr);
    const auto dock = controller->model()->rootFolder()->dock();
    ASSERT_NE(dock, nullptr);
    const auto folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(dock->iconAtIndex(1));
    ASSERT_NE(folderIcon, nullptr);
    EXPECT_TRUE(root->shouldOpenFolderIcon(folderIcon));
    // The chain starts as the root alone; opening the folder makes it two long, with the root
    // first and the open folder last.
    EXPECT_EQ(root->folderControllers().size(), 1u);
    EXPECT_FALSE(root->managesStatusBarWidth()) << "a phone of 667 points keeps its dock at the bottom";

    controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, false, nullptr);
    RunLoop::advance(hometest::kFolderZoomTime);
    ASSERT_TRUE(controller->hasOpenFolder());
    const auto chain = root->folderControllers();
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain.front(), root);
    EXPECT_EQ(chain.back(), controller->openFolderController());
}

namespace {

// A large phone's idle home screen: its dock goes to the right in landscape.
class KSRootFolderControllerRotationTests : public testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    // A fatal assertion in `SetUp` keeps the test body from running, so the tests can use these
    // pointers without checking them again.
    void SetUp() override {
        controller = hometest::showIdleHomeScreen(shell, 1, {414, 736}, 3);
        ASSERT_NE(controller, nullptr);
        root = controller->_rootFolderController();
        ASSERT_NE(root, nullptr);
        view = root->rootFolderView();
        dockView = view->dockView();
        ASSERT_NE(dockView, nullptr);
        dock = root->dockListView();
        ASSERT_FALSE(dock->icons().empty());
        ASSERT_TRUE(root->managesStatusBarWidth());
    }

    // As the home-screen window turns the home screen.
    void turn(O orientation, double settle = 1) {
        // Read before the will-rotate call, because the did-rotate step has to be told the
        // orientation that was left.
        const O from = root->orientation();
        const auto icons = controller;
        icons->_willRotateToInterfaceOrientationDuration(orientation, kDuration);
        // The closures hold their own reference to the controller and copies of both orientations,
        // since they may run after `turn` has returned: a `settle` of 0.2 ends before the 0.4
        // animation does.
        TKView::animateWithDurationAnimationsCompletion(
            kDuration, [icons, orientation] { icons->_willAnimateRotationToInterfaceOrientationDuration(orientation, 0); },
            [icons, from](bool) { icons->_didRotateFromInterfaceOrientation(from); });
        RunLoop::advance(settle);
    }

    // Back in place, along `edge`, with the status bar kept clear of it.
    void expectDockHomeAlong(std::uint64_t edge, O orientation) const {
        EXPECT_FALSE(root->dockAnimationWindow());
        EXPECT_FALSE(view->isDockViewBorrowed());
        EXPECT_EQ(dockView->superview(), view->scalingView());
        EXPECT_EQ(root->dockEdge(), edge);
        EXPECT_EQ(dock->isLayoutReversed(), edge == KSDockView::kEdgeRight);
        EXPECT_EQ(dockView->transform(), AffineTransform::identity());
        EXPECT_EQ(dock->iconViewForIcon(dock->icons().front())->transform(), AffineTransform::identity());
        EXPECT_EQ(KSShellServices::current().statusBar().appStatusBarManager()->statusBarEdgeInsets(),
                  root->statusBarInsetsForOrientation(orientation));
    }

    static constexpr double kDuration = 0.4;
    std::shared_ptr<KSIconController> controller;
    std::shared_ptr<KSRootFolderController> root;
    std::shared_ptr<KSRootFolderView> view;
    std::shared_ptr<KSDockView> dockView;
    std::shared_ptr<KSDockIconListView> dock;
};

} // namespace

TEST_F(KSRootFolderControllerRotationTests, TurningToTheFirstLandscapeTurnsTheDocksIconsInPlace) {
    // Half of the 0.4 turn has passed, so the dock is still in the borrowed window. The icon's
    // transform is nevertheless expected to be the whole quarter turn already.
    turn(O::LandscapeRight, 0.2);
    ASSERT_TRUE(root->dockAnimationWindow());
    EXPECT_TRUE(view->isDockViewBorrowed());
    EXPECT_EQ(dockView->window(), root->dockAnimationWindow()) << "the dock turns in a window of its own";
    EXPECT_FALSE(root->dockAnimationWindow()->isHidden());
    // In portrait the dock fills the bottom strip of the 736-point screen, so the window's top
    // edge lies one dock height above 736.
    EXPECT_EQ(root->dockAnimationWindow()->frame().minY(), 736 - KSDockIconListView::defaultHeight())
        << "cut along the dock's old edge";
    const auto iconView = dock->iconViewForIcon(dock->icons().front());
    EXPECT_EQ(iconView->transform(), AffineTransform::makeRotation(std::numbers::pi / 2));
    EXPECT_TRUE(view->pageControl()->isHidden());

    RunLoop::advance(1);
    expectDockHomeAlong(KSDockView::kEdgeRight, O::LandscapeRight);
    // The helper compares the insets with the controller's own answer, which would also pass if
    // both were zero; this makes sure that room really is kept on the right.
    EXPECT_GT(KSShellServices::current().statusBar().appStatusBarManager()->statusBarEdgeInsets().right, 0);
    EXPECT_FALSE(view->pageControl()->isHidden());

    turn(O::Portrait);
    expectDockHomeAlong(KSDockView::kEdgeBottom, O::Portrait);
}

TEST_F(KSRootFolderControllerRotationTests, TurningToTheOtherLandscapeSlidesTheDockOutAndBackAtItsNewEdge) {
    // This turn has two halves of 0.2 each. At 0.1 the dock is still on its way out, and the
    // window rather than the dock carries the translation.
    turn(O::LandscapeLeft, 0.1);
    ASSERT_TRUE(root->dockAnimationWindow());
    EXPECT_EQ(root->dockAnimationWindow()->transform(),
              AffineTransform::makeTranslation(0, KSDockIconListView::defaultHeight()))
        << "out through the bottom edge";
    EXPECT_EQ(dock->iconViewForIcon(dock->icons().front())->transform(), AffineTransform::identity())
        << "its icons do not turn";

    // This brings the clock to 0.3, past the change of edge at 0.2 but before the turn ends at
    // 0.4.
    RunLoop::advance(kDuration / 2);
    EXPECT_FALSE(view->isDockViewBorrowed()) << "back at the new edge for the second half";
    EXPECT_EQ(root->dockEdge(), KSDockView::kEdgeRight);

    RunLoop::advance(1);
    expectDockHomeAlong(KSDockView::kEdgeRight, O::LandscapeLeft);
}

TEST_F(KSRootFolderControllerRotationTests, WithAFolderOpenTheDockNeitherSlidesNorLeavesTheHomeScreen) {
    // The folder has to be open before the turn, as it is what makes the controller give up the
    // status bar's width and skip the dock's window.
    ASSERT_NE(hometest::openStandardFolder(controller), nullptr);
    ASSERT_TRUE(controller->hasOpenFolder());
    EXPECT_FALSE(root->managesStatusBarWidth());

    turn(O::LandscapeLeft, 0.05);
    EXPECT_FALSE(root->dockAnimationWindow());
    EXPECT_FALSE(view->isDockViewBorrowed());
    RunLoop::advance(1);
    // Skipping the slide does not skip the result: the edge and the reversed layout still change
    // for the new orientation, and the dock stays fully opaque.
    EXPECT_EQ(root->dockEdge(), KSDockView::kEdgeRight);
    EXPECT_TRUE(dock->isLayoutReversed());
    EXPECT_EQ(dockView->alpha(), 1);
    EXPECT_EQ(KSShellServices::current().statusBar().appStatusBarManager()->statusBarEdgeInsets(), EdgeInsets{})
        << "the open folder's status bar spares nothing";
}

TEST(KSRootFolderControllerBadgingTests, TheRootFolderAsksTheHomeScreenWhichBadgesCount) {
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
    ASSERT_NE(controller, nullptr);
    const auto root = controller->_rootFolderController();
    // The cast yields the address of the controller's delegate base, which is the pointer the
    // folder's delegate is compared with.
    EXPECT_EQ(controller->model()->rootFolder()->delegate().get(), static_cast<KSRootFolderDelegate*>(root.get()));
}
