/*
 * Tests how folders and the root open, close, edit, page and follow a dragged icon. A fixture
 * builds the standard home screen and keeps the icon controller, the root folder controller and
 * the folder icon that ends the first page; open and close go through the icon controller, and the
 * open folder's controller is then found through the root. Navigation is checked through an
 * observer that records each step, drags through a delegate that records each report. Time passes
 * when a test advances the run loop, so animations and timers are checked around the moment they
 * are due. Several tests also count log records and clear the log first.
 */
#include "homescreen/KSFloatyFolderView.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSLeafIconViewController.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSFolderIconView.h"
#include "icons/KSIconImageView.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLeafIcon.h"
#include "testsupport/KSTestShell.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "icons/KSFolderTestApi.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKTouch.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using hometest::kFolderZoomTime;

// The standard phone home screen: two pages, the first ending in the folder
// "Stuff" (one page of two icons).
class KSFolderControllerTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
        ASSERT_NE(controller, nullptr);
        root = controller->_rootFolderController();
        folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(controller->rootIconListAtIndex(0)->icons().back());
        ASSERT_NE(folderIcon, nullptr);
    }
    // The accessibility settings are one shared object, so a test that turns one on would change
    // the next test; both are turned off here whichever was used.
    void TearDown() override {
        TKAccessibilitySettings::sharedInstance()->setReduceTransparencyEnabled(false);
        TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(false);
    }

    // The controller is asked of the root after the folder has opened, since each opening may
    // bring another one; a test that reopens the folder takes the result again rather than keep
    // the first.
    std::shared_ptr<KSFolderController> open() {
        hometest::openStandardFolder(controller);
        return root->innerFolderController();
    }
    // Closes without animation but still runs the loop for a whole zoom time, so work the close
    // leaves for later is done before the check.
    void close() {
        controller->popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, false, nullptr);
        RunLoop::advance(kFolderZoomTime);
        EXPECT_FALSE(controller->hasOpenFolder());
    }

    std::shared_ptr<KSIconController> controller;
    std::shared_ptr<KSRootFolderController> root;
    std::shared_ptr<KSFolderIcon> folderIcon;
};

// Every step the navigation takes, as the root hears of it.
class NavigationSteps final : public KSTreeNodeViewControllerTransitionObserver {
public:
    // The members are shared pointers, so a controller that has closed since stays alive and can
    // still be compared with what the test saw.
    struct Step {
        std::shared_ptr<KSTreeNodeViewController> performer;
        KSTreeNodeOperation operation;
        std::shared_ptr<KSTreeNodeViewController> from;
        std::shared_ptr<KSTreeNode> fromNode;
        std::shared_ptr<KSTreeNodeViewController> to;
        std::shared_ptr<KSTreeNode> toNode;
    };
    void treeNodeViewControllerWillPerformOperation(const std::shared_ptr<KSTreeNodeViewController>& viewController,
                                                    KSTreeNodeOperation operation,
                                                    const std::shared_ptr<KSTreeNodeViewController>& from,
                                                    const std::shared_ptr<KSTreeNode>& fromNode,
                                                    const std::shared_ptr<KSTreeNodeViewController>& to,
                                                    const std::shared_ptr<KSTreeNode>& toNode,
                                                    const std::shared_ptr<KSViewControllerTransitionContext>&) override {
        // The braces fill the step in the order its fields are declared, so a change to that order
        // has to be made here too. The transition context is not kept.
        steps.push_back({viewController, operation, from, fromNode, to, toNode});
    }
    std::vector<Step> steps;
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
    // Pages 2 and 3 are both empty by now, one from entering editing and one from the forced call,
    // and both must go in a single removal.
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
    // The loop above ends once the view count reaches the folder's maximum, and its ASSERT leaves
    // the test if a page is refused sooner.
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
    // Editing alone would make three, the root's two pages and an empty one. The folder itself has
    // one page of icons, so its count of two below includes the empty page.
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
    // Page 1 is the empty page that editing added behind the folder's only page of icons.
    ASSERT_TRUE(inner->setCurrentPageIndexAnimated(1, false));
    TestEnvironment::logs().clear();
    close();
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Saving context for previous folder: <KSFolderContext: ").size(), 1u);
    // The icon shows the folder's first gap once it closes; the folder comes
    // back on the page it was left on all the same.
    inner = open();
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Opening folder with previous context: ").size(), 1u);
    // The log has not been cleared since before the close, so the two records are the one that
    // saved the context and the one that restored it.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("; pageIndex: 1>").size(), 2u);
    EXPECT_EQ(inner->currentPageIndex(), 1);
    close();

    // Ending editing forgets where the folder was.
    controller->setIsEditing(false);
    controller->setIsEditing(true);
    // Clears the records of the first reopening, which would otherwise still match the search
    // below.
    TestEnvironment::logs().clear();
    inner = open();
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("Opening folder with previous context: ").empty());
    EXPECT_EQ(inner->currentPageIndex(), 0);
    close();
    controller->setIsEditing(false);
}

TEST_F(KSFolderControllerTests, BothControllersReportAnimatingOnlyWhileAnAnimatedOpenRuns) {
    controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, true, nullptr);
    // The inner controller is there as soon as the animated push returns, so it can be asked while
    // the zoom is still running.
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
    // With the setting off the folder falls back to the very settings object the root uses; the
    // comparison is between pointers.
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
    // The size is the one the screen already has; the call itself is what must be refused, with an
    // exception and not in silence.
    EXPECT_THROW(root->viewWillTransitionToSize({375, 667}, nullptr, nullptr), InternalInconsistencyException);
}

TEST_F(KSFolderControllerTests, AFolderOpensOnThePageItsIconShowsAndTheIconButItsLabelHidesMeanwhile) {
    const auto folder = folderIcon->folder();
    // The standard folder has one page, so a second, empty one is added for its icon to scroll to.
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
    // Only the image is hidden, by its own alpha; the alpha of the whole icon view would take the
    // label with it.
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
    // The reverse of the usual case: the whole icon view fades, label included, while the image
    // inside keeps its own alpha. The view has to be back at 1 once the folder closes.
    EXPECT_EQ(iconView->alpha(), 0.0);
    EXPECT_EQ(iconView->_iconImageView()->alpha(), 1.0);
    close();
    EXPECT_EQ(iconView->alpha(), 1.0);
}

TEST_F(KSFolderControllerTests, TheDockIsNoPageToScrollToAndItsIconsAlwaysShow) {
    const std::int64_t page = root->currentPageIndex();
    bool ran = false;
    // The request is refused, yet its completion still runs, before the call returns, so a caller
    // waiting on it is not left hanging.
    EXPECT_FALSE(root->setCurrentPageIndexAnimatedCompletion(KSRootFolderController::kDockListIndex, true,
                                                             [&ran] { ran = true; }));
    EXPECT_TRUE(ran) << "at once";
    EXPECT_EQ(root->currentPageIndex(), page);

    // The standard model puts app 0 in the dock and app 12 on the second page, and the checks
    // below rely on it.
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
    // The launch has to wait for the scroll, so the block has not run when the call returns; two
    // seconds are ample for it to land.
    EXPECT_FALSE(ran);
    RunLoop::advance(2);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(root->isDisplayingIcon(secondPageIcon));
    EXPECT_TRUE(root->isDisplayingIcon(dockIcon)) << "from any page";
}

// A controller with nothing open inside goes straight to the node it is asked
// for; with something open, or for another controller, the way leads through
// the nearest node both share.
TEST_F(KSFolderControllerTests, AControllerWithNothingOpenInsideGoesStraightToItsTarget) {
    const auto farIcon = controller->model()->leafIconForIdentifier(hometest::appID(12));
    ASSERT_EQ(farIcon->parent(), root->folder()->listAtIndex(1)) << "on the page not shown";
    EXPECT_EQ(root->treeNodeViewControllerDestinationExpandedTreeNodeForTargetTreeNode(root, farIcon), farIcon);

    const auto inner = open();
    ASSERT_NE(inner, nullptr);
    const auto folderApp = controller->model()->leafIconForIdentifier(hometest::appID(11));
    EXPECT_EQ(inner->treeNodeViewControllerDestinationExpandedTreeNodeForTargetTreeNode(inner, folderApp), folderApp);
    // Here the root has a folder open inside, so the answer changes from the icon, as it was
    // before the folder opened, to the root's own node.
    EXPECT_EQ(root->treeNodeViewControllerDestinationExpandedTreeNodeForTargetTreeNode(root, farIcon), root->treeNode())
        << "the open folder closes first";
    // The same target gives another answer when the root is asked on the folder's behalf: the page
    // that holds the app, where the folder's own controller answered with the app itself.
    EXPECT_EQ(root->treeNodeViewControllerDestinationExpandedTreeNodeForTargetTreeNode(inner, folderApp),
              inner->folder()->listAtIndex(0))
        << "asked for the folder's controller, the root answers as the tree does";
    close();
}

// An application opens out of its icon in one step from the controller that
// shows the icon, from any page, the dock or the open folder, and a folder
// opens in one step out of its icon; each comes back in one step.
TEST_F(KSFolderControllerTests, AnIconOpensAndClosesInOneStepFromTheControllerShowingIt) {
    const auto steps = std::make_shared<NavigationSteps>();
    root->addTransitionObserver(steps);
    const auto app = [this](std::size_t i) { return controller->model()->leafIconForIdentifier(hometest::appID(i)); };
    const struct {
        const char* label;
        std::size_t app;
        bool fromFolder;
    } cases[] = {
        {"the page shown", 3, false},
        {"the page not shown", 12, false},
        {"the dock", 0, false},
        {"the open folder", 10, true},
    };
    // Runs an expansion (or, without an icon, a collapse) to its end: the
    // steps it took, once it finished.
    const auto run = [&](const std::shared_ptr<KSIcon>& icon) {
        steps->steps.clear();
        // Left empty until the completion runs, so the check tells a completion that never came
        // from one that reported false.
        std::optional<bool> finished;
        const auto done = [&finished](bool didFinish) { finished = didFinish; };
        if (icon) {
            controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(icon, nullptr, true, done);
        } else {
            controller->popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, true, done);
        }
        RunLoop::advance(kFolderZoomTime);
        EXPECT_EQ(finished, true);
        // Returned by value, so the steps of the opening survive the clear at the start of the
        // closing run.
        return steps->steps;
    };
    for (const auto& c : cases) {
        // For the folder case the folder is opened first and its controller is expected to do the
        // work; otherwise the root is. The cast gives both branches of the choice a common type.
        // That opening also records steps, which run clears before its own.
        const auto performer = c.fromFolder ? std::static_pointer_cast<KSTreeNodeViewController>(open()) : root;
        ASSERT_NE(performer, nullptr) << c.label;
        const auto icon = app(c.app);
        const auto opening = run(icon);
        ASSERT_EQ(opening.size(), 1u) << c.label;
        const auto& push = opening.front();
        EXPECT_EQ(push.operation, KSTreeNodeOperation::Push) << c.label;
        EXPECT_EQ(push.performer, performer) << c.label;
        EXPECT_EQ(push.from, performer) << c.label;
        EXPECT_EQ(push.fromNode, performer->treeNode()) << c.label;
        // Held until the pop is checked, where the controller that leaves has to be this same one.
        const auto leaf = std::dynamic_pointer_cast<KSLeafIconViewController>(push.to);
        ASSERT_NE(leaf, nullptr) << c.label;
        EXPECT_EQ(leaf->leafIcon(), icon) << c.label;
        EXPECT_EQ(push.toNode, icon) << c.label;
        EXPECT_EQ(root->containingExpandedTreeNode(), icon) << c.label;

        const auto closing = run(nullptr);
        ASSERT_EQ(closing.size(), 1u) << c.label;
        const auto& pop = closing.front();
        EXPECT_EQ(pop.operation, KSTreeNodeOperation::Pop) << c.label;
        EXPECT_EQ(pop.from, leaf) << c.label;
        EXPECT_EQ(pop.to, performer) << c.label;
        EXPECT_EQ(pop.toNode, performer->treeNode()) << c.label;
        EXPECT_EQ(root->containingExpandedTreeNode(), performer->treeNode()) << c.label;
        if (c.fromFolder) close();
    }

    // The loop's last case closed the folder, so the steps counted from here belong to this
    // opening alone.
    steps->steps.clear();
    const auto inner = open();
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(steps->steps.size(), 1u) << "the folder opens out of its icon";
    EXPECT_EQ(steps->steps.front().performer, root);
    EXPECT_EQ(steps->steps.front().fromNode, root->treeNode());
    EXPECT_EQ(steps->steps.front().to, inner);
    EXPECT_EQ(steps->steps.front().toNode, folderIcon);
    steps->steps.clear();
    close();
    ASSERT_EQ(steps->steps.size(), 1u);
    EXPECT_EQ(steps->steps.front().operation, KSTreeNodeOperation::Pop);
    EXPECT_EQ(steps->steps.front().toNode, root->treeNode());
}

// A drop into the open folder lands on the page its drag tracking keeps, not
// on whichever page the folder shows; a page gone since answers the last.
TEST_F(KSFolderControllerTests, ADropLandsOnTheOpenFoldersTrackedPageNotTheOneShown) {
    EXPECT_EQ(controller->dropDestinationIconListIndex(), 0) << "no folder open";
    EXPECT_EQ(controller->dropDestinationIconList(), root->iconListViewAtIndex(0));

    const auto inner = open();
    ASSERT_NE(inner, nullptr);
    const auto folder = inner->folder();
    folder->addEmptyList();
    ASSERT_EQ(inner->iconListViewCount(), 2u);
    ASSERT_TRUE(inner->setCurrentPageIndexAnimated(1, false));
    const auto grabbed = controller->model()->leafIconForIdentifier(hometest::appID(3));
    // Grabbing is what fixes the tracked page, so the folder is moved to page 1 first; page 1 is
    // then no longer shown but stays the drop's target.
    root->noteGrabbedIconDidChange(grabbed);
    ASSERT_EQ(inner->dropDestinationPageIndex(), 1) << "the page shown when the icon was grabbed";
    ASSERT_TRUE(inner->setCurrentPageIndexAnimated(0, false));
    EXPECT_EQ(controller->dropDestinationIconListIndex(), 1);
    EXPECT_EQ(controller->dropDestinationIconList(), inner->iconListViewAtIndex(1));

    // The tracked index stays at 1 although only page 0 is left. The index is answered as it is,
    // while the list lookup falls back to the last page, so the index on its own may point past
    // the pages there are.
    KSFolderTestApi::removeLists(*folder, {folder->listAtIndex(1)});
    ASSERT_EQ(inner->iconListViewCount(), 1u);
    EXPECT_EQ(controller->dropDestinationIconListIndex(), 1);
    EXPECT_EQ(controller->dropDestinationIconList(), inner->iconListViewAtIndex(0)) << "the last page";
    root->noteGrabbedIconDidChange(nullptr);
    close();
}

namespace {

// What an open folder's drag tracking reports while an icon is dragged.
class DragReports final : public KSFolderControllerDelegate {
public:
    // The delegate notes each call and, where an answer is wanted, gives false. Here the location
    // is kept, which comes in the coordinates of the list view.
    bool folderControllerDraggedIconDidPauseAtLocationInListView(KSFolderController&, const Point& location,
                                                                 const std::shared_ptr<KSIconListView>&) override {
        pauses.push_back(location);
        return false;
    }
    bool folderControllerDraggedIconDidMoveFromListViewToListView(KSFolderController&,
                                                                  const std::shared_ptr<KSIconListView>& from,
                                                                  const std::shared_ptr<KSIconListView>& to) override {
        moves.emplace_back(from, to);
        return false;
    }
    bool folderControllerDraggedIconMightDropFromListView(KSFolderController&,
                                                          const std::shared_ptr<KSIconListView>&) override {
        ++mightDrops;
        return false;
    }
    void folderControllerDraggedIconShouldDropFromListView(KSFolderController&,
                                                           const std::shared_ptr<KSIconListView>&) override {
        ++shouldDrops;
    }

    std::vector<Point> pauses;
    std::vector<std::pair<std::shared_ptr<KSIconListView>, std::shared_ptr<KSIconListView>>> moves;
    int mightDrops = 0;
    int shouldDrops = 0;
};

// Takes the point in the view's own coordinates and converts it with a null target, so tests can
// place a touch relative to a page.
std::shared_ptr<TKTouch> touchAt(const std::shared_ptr<TKView>& view, const Point& point) {
    return std::make_shared<TKTouch>(view->convertPointToView(point, nullptr), TKTouchType::Direct, 1);
}

// An icon of the home screen grabbed over the open standard folder, whose
// drag reports are recorded.
class KSFolderDragTrackingTests : public KSFolderControllerTests {
protected:
    // The folder has to be open and its delegate set before the icon is grabbed, so that the grab
    // reaches the open folder's tracking and its reports reach the recorder.
    void SetUp() override {
        KSFolderControllerTests::SetUp();
        inner = open();
        ASSERT_NE(inner, nullptr);
        inner->setFolderDelegate(reports);
        grabbed = controller->model()->leafIconForIdentifier(hometest::appID(3));
        root->noteGrabbedIconDidChange(grabbed);
    }
    // Undoes SetUp backwards: the drag ends while the folder is still open, then the folder
    // closes, and the base fixture comes last.
    void TearDown() override {
        root->noteGrabbedIconDidChange(nullptr);
        close();
        KSFolderControllerTests::TearDown();
    }

    std::shared_ptr<KSFolderController> inner;
    std::shared_ptr<DragReports> reports = std::make_shared<DragReports>();
    std::shared_ptr<KSIcon> grabbed;
};

} // namespace

// Dragged from outside, an icon that has never been over the open folder
// never drops out of it; once it has, a quarter second outside takes it out.
TEST_F(KSFolderDragTrackingTests, ADraggedIconDropsOutOfTheFolderOnlyOnceItHasBeenInside) {
    const auto list = inner->iconListViewAtIndex(0);
    // The negative y puts the touch 120 points above the page's top edge; the ASSERT below makes
    // sure that this counts as outside the folder.
    const auto above = touchAt(list, {list->bounds().midX(), -120});
    const auto over = touchAt(list, {list->bounds().midX(), list->bounds().midY()});
    ASSERT_FALSE(inner->contentView()->locationCountsAsInsideFolder(above->locationInView(inner->contentView())));

    root->noteGrabbedIconLocationDidChangeWithTouch(grabbed, above);
    RunLoop::advance(2);
    EXPECT_GT(reports->mightDrops, 0);
    EXPECT_EQ(reports->shouldDrops, 0) << "never inside";

    root->noteGrabbedIconLocationDidChangeWithTouch(grabbed, over);
    root->noteGrabbedIconLocationDidChangeWithTouch(grabbed, above);
    RunLoop::advance(KSFolderController::kCloseFolderDelay - 0.01);
    EXPECT_EQ(reports->shouldDrops, 0);
    // Moves again with a hundredth of a second left. The two advances together come to the delay
    // plus 0.01, so a close that started afresh with this move would not have fired yet.
    root->noteGrabbedIconLocationDidChangeWithTouch(grabbed, above);
    RunLoop::advance(0.02);
    EXPECT_EQ(reports->shouldDrops, 1) << "a move outside leaves the pending close as it is";
    RunLoop::advance(1);
    EXPECT_EQ(reports->shouldDrops, 1);
}

// Held at the right edge, the dragged icon steps one page each delay, every
// step reported with the pages it left and reached, and stops on the last.
TEST_F(KSFolderDragTrackingTests, ADraggedIconHeldAtTheRightEdgeStepsAPageEachDelay) {
    inner->folder()->addEmptyList();
    inner->folder()->addEmptyList();
    ASSERT_EQ(inner->iconListViewCount(), 3u);
    const auto first = inner->iconListViewAtIndex(0);
    // Five points inside the right edge of the first page. The touch is sent once; the later steps
    // come from the timer, not from further moves.
    const auto edge = touchAt(first, {first->bounds().width() - 5, first->bounds().midY()});
    root->noteGrabbedIconLocationDidChangeWithTouch(grabbed, edge);

    RunLoop::advance(KSFolderController::kAutoScrollDelay - 0.05);
    EXPECT_EQ(inner->currentPageIndex(), 0);
    EXPECT_TRUE(reports->moves.empty());
    RunLoop::advance(0.05);
    // With a delay of D the first step falls at D. The first pass checks at 2D less 0.05, just
    // before the second step, and the second pass at 3D less 0.1, when that step has landed.
    for (std::int64_t page = 1; page <= 2; ++page) {
        // Each step's scroll lands well before the next step.
        RunLoop::advance(KSFolderController::kAutoScrollDelay - 0.05);
        EXPECT_EQ(inner->currentPageIndex(), page);
        ASSERT_EQ(reports->moves.size(), static_cast<std::size_t>(page));
        EXPECT_EQ(reports->moves.back().first, inner->iconListViewAtIndex(static_cast<std::size_t>(page - 1)));
        EXPECT_EQ(reports->moves.back().second, inner->iconListViewAtIndex(static_cast<std::size_t>(page)));
    }
    RunLoop::advance(3 * KSFolderController::kAutoScrollDelay);
    EXPECT_EQ(inner->currentPageIndex(), 2);
    EXPECT_EQ(reports->moves.size(), 2u) << "no page after the last";
}

// The pause timer starts again only for a move of more than 3 points from
// where it last started.
TEST_F(KSFolderDragTrackingTests, SmallMovesOfTheDraggedIconKeepItsPause) {
    const auto list = inner->iconListViewAtIndex(0);
    const Point rest{list->bounds().midX(), list->bounds().midY()};
    struct Move {
        const char* name;
        Point by;
        std::size_t pauses;
    };
    // Offsets are from the resting point, not from the move before. (2, 2) is about 2.83 points
    // away and (3, 0) exactly 3, so neither restarts the timer; (3, 1) is about 3.16 and does.
    // That last move is a single point from the one before it, so measuring from move to move
    // would miss it.
    const Move moves[] = {
        {"first rest", {0, 0}, 1},
        {"2.8 points", {2, 2}, 1},
        {"3 points", {3, 0}, 1},
        {"3.2 points", {3, 1}, 2},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        root->noteGrabbedIconLocationDidChangeWithTouch(grabbed,
                                                        touchAt(list, {rest.x + move.by.x, rest.y + move.by.y}));
        // Long enough for a restarted timer to fire, so a count that stays at 1 shows that the
        // timer was not started again.
        RunLoop::advance(KSFolderController::kDragPauseDelay + 0.01);
        ASSERT_EQ(reports->pauses.size(), move.pauses);
    }
    EXPECT_NEAR(reports->pauses.back().x, rest.x + 3, 1e-9);
    EXPECT_NEAR(reports->pauses.back().y, rest.y + 1, 1e-9);
}

TEST_F(KSFolderControllerTests, GrabbingTheSameIconAgainChangesNothing) {
    const auto inner = open();
    ASSERT_NE(inner, nullptr);
    const auto grabbed = controller->model()->leafIconForIdentifier(hometest::appID(3));
    TestEnvironment::logs().clear();
    // The second call must leave no record, so the one record counted is that of the first grab.
    inner->noteGrabbedIconDidChange(grabbed);
    inner->noteGrabbedIconDidChange(grabbed);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("[KSIcon}: ").size(), 1u);
    inner->noteGrabbedIconDidChange(nullptr);
    close();
}

// While editing, an icon grabbed on the folder's last page gets a page after
// it, even after an empty last page, until the folder holds all it may.
TEST_F(KSFolderControllerTests, GrabbingOnTheLastPageWhileEditingAddsAPageUpToTheFoldersLimit) {
    const auto inner = open();
    ASSERT_NE(inner, nullptr);
    controller->setIsEditing(true);
    const auto folder = inner->folder();
    const auto grabbed = controller->model()->leafIconForIdentifier(hometest::appID(3));
    ASSERT_TRUE(inner->iconListViewAtIndex(inner->iconListViewCount() - 1)->isEmpty()) << "editing added one";

    inner->setCurrentPageIndexAnimated(0, false);
    const std::size_t before = inner->iconListViewCount();
    root->noteGrabbedIconDidChange(grabbed);
    EXPECT_EQ(inner->iconListViewCount(), before) << "not grabbed on the last page";
    // Lets go before the next grab, since grabbing an icon already held changes nothing and would
    // add no page.
    root->noteGrabbedIconDidChange(nullptr);

    // Each pass grabs on the current last page, which is empty, and must gain one page, so the
    // count rises by one until it reaches the folder's maximum.
    while (inner->iconListViewCount() < folder->maxListCount()) {
        const std::size_t count = inner->iconListViewCount();
        inner->setCurrentPageIndexAnimated(static_cast<std::int64_t>(count) - 1, false);
        root->noteGrabbedIconDidChange(grabbed);
        ASSERT_EQ(inner->iconListViewCount(), count + 1);
        EXPECT_TRUE(inner->iconListViewAtIndex(count)->isEmpty());
        root->noteGrabbedIconDidChange(nullptr);
    }
    // The last page again, so that the limit is the one reason left for no page to be added.
    inner->setCurrentPageIndexAnimated(static_cast<std::int64_t>(inner->iconListViewCount()) - 1, false);
    root->noteGrabbedIconDidChange(grabbed);
    EXPECT_EQ(inner->iconListViewCount(), folder->maxListCount()) << "no page past the limit";
    root->noteGrabbedIconDidChange(nullptr);
    controller->setIsEditing(false);
    close();
}
