#include "homescreen/KSFloatyFolderView.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSFolderIconView.h"
#include "icons/KSIconImageView.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSIconViewMap.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKLegibilitySettings.h"

#include <gtest/gtest.h>

namespace {

using hometest::kFolderZoomTime;

// The standard phone home screen: two pages, the first ending in the folder
// "Stuff" (one page of two icons).
class KSFolderControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        controller = hometest::showIdleHomeScreen(1, {375, 667}, 2);
        ASSERT_NE(controller, nullptr);
        root = controller->_rootFolderController();
        folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(controller->rootIconListAtIndex(0)->icons().back());
        ASSERT_NE(folderIcon, nullptr);
    }
    void TearDown() override {
        TKAccessibilitySettings::sharedInstance()->setReduceTransparencyEnabled(false);
        TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(false);
    }

    std::shared_ptr<KSFolderController> open() {
        hometest::openStandardFolder(controller);
        return root->innerFolderController();
    }
    void close() {
        controller->popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, false, nullptr);
        RunLoop::advance(kFolderZoomTime);
        EXPECT_FALSE(controller->hasOpenFolder());
    }

    std::shared_ptr<KSIconController> controller;
    std::shared_ptr<KSRootFolderController> root;
    std::shared_ptr<KSFolderIcon> folderIcon;
};

} // namespace

TEST_F(KSFolderControllerTests, EditingBeginsWithAnEmptyLastPageAndEndsWithTheFolderCompacted) {
    const auto& folder = root->folder();
    ASSERT_EQ(folder->listCount(), 2u);
    controller->setIsEditing(true);
    EXPECT_EQ(folder->listCount(), 3u) << "room for a new page";
    EXPECT_EQ(root->iconListViewCount(), 3u);
    EXPECT_TRUE(root->iconListViewAtIndex(2)->isEmpty());

    // Forced, a page comes even after an empty one; the new page's view answers.
    const auto added = root->addEmptyListView();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added, root->iconListViewAtIndex(3));

    TestEnvironment::logs().clear();
    controller->setIsEditing(false);
    EXPECT_EQ(folder->listCount(), 2u);
    EXPECT_EQ(root->iconListViewCount(), 2u);
    const auto removed = TestEnvironment::logs().recordsContaining("; indexes = [2, 3]");
    ASSERT_EQ(removed.size(), 1u) << "one report of both pages";
    EXPECT_NE(removed.front().message.find(" --> (<KSIconListModel"), std::string::npos) << removed.front().message;
}

TEST_F(KSFolderControllerTests, AFullFolderGetsNoEmptyPage) {
    const auto& folder = root->folder();
    while (root->iconListViewCount() < folder->maxListCount()) ASSERT_NE(root->addEmptyListView(), nullptr);
    const std::size_t full = root->iconListViewCount();
    EXPECT_EQ(root->addEmptyListView(), nullptr);
    EXPECT_EQ(root->iconListViewCount(), full);
}

TEST_F(KSFolderControllerTests, WhileAFolderIsOpenOnlyItShowsEditing) {
    controller->setIsEditing(true);
    const auto inner = open();
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->isEditing());
    EXPECT_TRUE(inner->contentView()->isEditing());
    EXPECT_FALSE(root->contentView()->isEditing()) << "the pages behind the folder stand still";
    EXPECT_EQ(root->folder()->listCount(), 2u) << "behind the open folder the pages are compacted";
    EXPECT_EQ(inner->folder()->listCount(), 2u) << "the folder has room for a new page too";
    close();
    EXPECT_TRUE(root->contentView()->isEditing());
    controller->setIsEditing(false);
}

// The page a folder was left on is kept while editing lasts and forgotten
// when it ends.
TEST_F(KSFolderControllerTests, WhileEditingAFolderKeepsThePageItWasLeftOn) {
    controller->setIsEditing(true);
    auto inner = open();
    ASSERT_NE(inner, nullptr);
    ASSERT_TRUE(inner->setCurrentPageIndexAnimated(1, false));
    TestEnvironment::logs().clear();
    close();
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Saving context for previous folder: <KSFolderContext: ").size(), 1u);
    // The icon shows the folder's first gap once it closes; the folder comes
    // back on the page it was left on all the same.
    inner = open();
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Opening folder with previous context: ").size(), 1u);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("; pageIndex: 1>").size(), 2u);
    EXPECT_EQ(inner->currentPageIndex(), 1);
    close();

    // Ending editing forgets where the folder was.
    controller->setIsEditing(false);
    controller->setIsEditing(true);
    TestEnvironment::logs().clear();
    inner = open();
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("Opening folder with previous context: ").empty());
    EXPECT_EQ(inner->currentPageIndex(), 0);
    close();
    controller->setIsEditing(false);
}

TEST_F(KSFolderControllerTests, BothControllersReportAnimatingOnlyWhileAnAnimatedOpenRuns) {
    controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, true, nullptr);
    const auto inner = root->innerFolderController();
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(root->isAnimating());
    EXPECT_TRUE(inner->isAnimating());
    RunLoop::advance(kFolderZoomTime);
    EXPECT_FALSE(root->isAnimating());
    EXPECT_FALSE(inner->isAnimating());
    close();
    EXPECT_FALSE(root->isAnimating());
}

TEST_F(KSFolderControllerTests, WithReduceTransparencyWhatSitsOnTheOpaqueFolderTakesTheDarkOnLightLook) {
    const auto inner = open();
    ASSERT_NE(inner, nullptr);
    const auto& view = inner->contentView();
    TKAccessibilitySettings::sharedInstance()->setReduceTransparencyEnabled(true);
    ASSERT_NE(view->accessibilityLegibilitySettings(), nullptr);
    EXPECT_EQ(view->accessibilityLegibilitySettings()->style(), 2);
    TKAccessibilitySettings::sharedInstance()->setReduceTransparencyEnabled(false);
    EXPECT_EQ(view->accessibilityLegibilitySettings(), root->legibilitySettings());
    close();

    // A folder opened while the setting is on takes the look at once.
    TKAccessibilitySettings::sharedInstance()->setReduceTransparencyEnabled(true);
    const auto again = open();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->contentView()->accessibilityLegibilitySettings(), nullptr);
    EXPECT_EQ(again->contentView()->accessibilityLegibilitySettings()->style(), 2);
    close();
}

TEST_F(KSFolderControllerTests, TheRootIsNeverExpandedOrCollapsed) {
    EXPECT_THROW(root->viewWillTransitionToSize({375, 667}, nullptr, nullptr), InternalInconsistencyException);
}

TEST_F(KSFolderControllerTests, AFolderOpensOnThePageItsIconShowsAndTheIconButItsLabelHidesMeanwhile) {
    const auto folder = folderIcon->folder();
    folder->addEmptyList();
    const auto iconView = std::dynamic_pointer_cast<KSFolderIconView>(
        controller->homescreenIconViewMap()->mappedIconViewForIcon(folderIcon));
    ASSERT_NE(iconView, nullptr);
    iconView->scrollToTopOfPageAnimated(1, false);
    ASSERT_EQ(iconView->visibleMiniIconListIndex(), 1u);
    // The copy that flies shows the same page over the same wallpaper.
    const auto flying = root->targetIconViewForExpandUnexpandTransitionOfFolderWithIcon(folderIcon);
    ASSERT_NE(flying, nullptr);
    EXPECT_NE(flying, iconView);
    EXPECT_EQ(flying->visibleMiniIconListIndex(), 1u);
    EXPECT_EQ(flying->wallpaperRelativeImageCenter(), iconView->wallpaperRelativeImageCenter());

    const auto inner = open();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->currentPageIndex(), 1);
    EXPECT_EQ(iconView->_iconImageView()->alpha(), 0.0);
    EXPECT_EQ(iconView->alpha(), 1.0) << "the label stays";

    ASSERT_TRUE(inner->setCurrentPageIndexAnimated(0, false));
    close();
    EXPECT_EQ(iconView->_iconImageView()->alpha(), 1.0);
    EXPECT_EQ(iconView->visibleMiniIconListIndex(), 0u) << "back on its first page";
}

TEST_F(KSFolderControllerTests, WithReduceMotionTheFolderIconFadesInsteadOfHiding) {
    TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(true);
    const auto iconView = controller->homescreenIconViewMap()->mappedIconViewForIcon(folderIcon);
    ASSERT_NE(iconView, nullptr);
    open();
    EXPECT_EQ(iconView->alpha(), 0.0);
    EXPECT_EQ(iconView->_iconImageView()->alpha(), 1.0);
    close();
    EXPECT_EQ(iconView->alpha(), 1.0);
}

TEST_F(KSFolderControllerTests, TheDockIsNoPageToScrollToAndItsIconsAlwaysShow) {
    const std::int64_t page = root->currentPageIndex();
    bool ran = false;
    EXPECT_FALSE(root->setCurrentPageIndexAnimatedCompletion(KSRootFolderController::kDockListIndex, true,
                                                             [&ran] { ran = true; }));
    EXPECT_TRUE(ran) << "at once";
    EXPECT_EQ(root->currentPageIndex(), page);

    const auto dockIcon = controller->model()->leafIconForIdentifier(hometest::appID(0));
    const auto secondPageIcon = controller->model()->leafIconForIdentifier(hometest::appID(12));
    EXPECT_TRUE(root->isDisplayingIcon(dockIcon));
    EXPECT_FALSE(root->isDisplayingIcon(secondPageIcon));

    // A tapped icon's page comes on screen before the launch: at once for the
    // dock, after the scroll for another page.
    ran = false;
    root->prepareToLaunchTappedIcon(dockIcon, [&ran] { ran = true; });
    EXPECT_TRUE(ran);
    ran = false;
    root->prepareToLaunchTappedIcon(secondPageIcon, [&ran] { ran = true; });
    EXPECT_FALSE(ran);
    RunLoop::advance(2);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(root->isDisplayingIcon(secondPageIcon));
    EXPECT_TRUE(root->isDisplayingIcon(dockIcon)) << "from any page";
}
