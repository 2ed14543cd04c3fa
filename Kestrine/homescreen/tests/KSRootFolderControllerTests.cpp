#include "homescreen/KSRootFolderController.h"

#include "homescreen/KSDockView.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconModel.h"
#include "icons/KSRootFolder.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>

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
    const auto controller = hometest::showIdleHomeScreen(1, {375, 667}, 2);
    ASSERT_NE(controller, nullptr);
    const Value dockFolder{{"listType", "folder"},
                           {"displayName", "Docked"},
                           {"iconLists", Value::array({Value::array({hometest::leaf(10), hometest::leaf(11)})})}};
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
    EXPECT_EQ(root->folderControllers().size(), 1u);
    EXPECT_FALSE(root->managesStatusBarWidth()) << "a phone of 667 points keeps its dock at the bottom";

    controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, false, nullptr);
    RunLoop::advance(hometest::kFolderZoomTime);
    ASSERT_TRUE(controller->hasOpenFolder());
    const auto chain = root->folderControllers();
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain.front(), root);
    EXPECT_EQ(chain.back(), controller->_openFolderController());
}
