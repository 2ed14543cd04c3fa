/*
 * Checks what the icon controller reports while a folder opens and closes, how many rows an open
 * folder takes, and how new legibility settings spread. Each test brings up an idle phone-sized
 * home screen in a test shell and works through its controller. The two animation tests use the
 * folder that ends the first page: they start the zoom, look at the state in mid-flight, then
 * advance the run loop by the zoom time and look again. The queue test also depends on the shared
 * workspace event queue being free except for the lock it takes itself.
 */
#include "homescreen/KSIconController.h"
#include "testsupport/KSTestShell.h"

#include "homescreen/KSFolderIconListView.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSIconPageIndicatorImageSetCache.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSRootFolder.h"

#include "base/KSNotifications.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "homescreen/KSIconControllerTestApi.h"
#include "sillwork/SWEventQueueLock.h"
#include "toolkit/TKLegibilitySettings.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(KSFolderAnimationStateTests, AFolderOpeningCountsAsSignificantAndIsAnnounced) {
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
    ASSERT_NE(controller, nullptr);
    int announced = 0;
    // The block captures the local count by reference, so the observer has to be removed before
    // the test returns.
    const auto observer = NotificationCenter::defaultCenter()->addObserverForName(
        KSIconController::kOpenFolderChangedNotification, nullptr, nullptr, [&](const Notification&) { ++announced; });
    const auto folderIcon = controller->rootIconListAtIndex(0)->icons().back();
    ASSERT_TRUE(folderIcon->isFolderIcon());

    // Nothing else holds the event queue here, so the opening begins inside this call and its
    // state can be checked without advancing the run loop.
    controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, true, nullptr);
    EXPECT_TRUE(controller->hasAnimatingFolder());
    EXPECT_TRUE(KSSignificantAnimationInProgress());
    EXPECT_EQ(announced, 1);

    RunLoop::advance(hometest::kFolderZoomTime);
    EXPECT_FALSE(controller->hasAnimatingFolder());
    EXPECT_FALSE(KSSignificantAnimationInProgress());
    EXPECT_TRUE(controller->hasOpenFolder());
    NotificationCenter::defaultCenter()->removeObserver(observer);
}

// Opening and closing a folder are workspace events: each waits for the
// events before it and holds the workspace's event queue until its animation
// has ended.
TEST(KSFolderAnimationStateTests, OpeningAndClosingAFolderHoldTheWorkspaceEventQueue) {
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
    ASSERT_NE(controller, nullptr);
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    const auto folderIcon = controller->rootIconListAtIndex(0)->icons().back();
    ASSERT_TRUE(folderIcon->isFolderIcon());

    // This lock stands for an event already under way. While it is held the push below may only
    // queue up, even though a whole second passes.
    const auto earlier = queue->acquireLockForReason("earlier event");
    std::vector<bool> opened;
    controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, true,
                                                                        [&](bool done) { opened.push_back(done); });
    RunLoop::advance(1);
    EXPECT_FALSE(controller->hasAnimatingFolder()) << "waits for the event before it";
    earlier->relinquish();
    // A hundredth of a second is enough for the waiting event to begin but far too short for the
    // zoom to end, so both locks are seen while held.
    RunLoop::advance(0.01);
    EXPECT_TRUE(controller->hasAnimatingFolder());
    EXPECT_TRUE(queue->isLocked());
    // The event's lock, and the animation's own inside it.
    const auto holdsLock = [&queue](const std::string& reason) {
        return queue->description().find(reason) != std::string::npos;
    };
    EXPECT_TRUE(holdsLock("Open Folder")) << queue->description();
    EXPECT_TRUE(holdsLock("FolderOpenClose")) << queue->description();
    RunLoop::advance(hometest::kFolderZoomTime);
    EXPECT_EQ(opened, std::vector<bool>{true});
    EXPECT_TRUE(controller->hasOpenFolder());
    EXPECT_FALSE(queue->isLocked());

    std::vector<bool> closed;
    // With the queue free the close starts in the call itself, so its locks are checked with no
    // advance in between.
    controller->popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, true,
                                                                       [&](bool done) { closed.push_back(done); });
    EXPECT_TRUE(queue->isLocked());
    EXPECT_TRUE(holdsLock("Close Folder")) << queue->description();
    EXPECT_TRUE(holdsLock("FolderOpenClose")) << queue->description();
    RunLoop::advance(hometest::kFolderZoomTime);
    EXPECT_EQ(closed, std::vector<bool>{true});
    EXPECT_FALSE(controller->hasOpenFolder());
    EXPECT_FALSE(queue->isLocked());
}

TEST(KSFolderAnimationStateTests, AFolderFillsAsManyRowsAsItsIconsNeedUpToAPage) {
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
    ASSERT_NE(controller, nullptr);
    const auto orientation = TKInterfaceOrientation::Portrait;
    ASSERT_EQ(KSFolderIconListView::iconColumnsForInterfaceOrientation(orientation), 3u);
    ASSERT_EQ(KSFolderIconListView::iconRowsForInterfaceOrientation(orientation), 3u);
    // Pairs of icon count and expected rows. With three columns the rows are the count divided by
    // three, rounded up, and kept between one and three: 4 icons need 2 rows, 0 icons still take
    // 1, and 12 would need 4 but stop at 3.
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 1}, {1, 1}, {3, 1}, {4, 2}, {7, 3}, {12, 3}};
    for (const auto& [icons, rows] : cases) {
        const auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 9);
        for (std::size_t i = 0; i < icons; ++i) {
            const std::string identifier = "com.example.folded" + std::to_string(i);
            folder->addIcon(std::make_shared<KSLeafIcon>(identifier, identifier));
        }
        EXPECT_EQ(
            KSIconControllerTestApi::folderRowsForFolderInOrientation(*controller, *folder, orientation),
            rows)
            << icons;
    }
}

TEST(KSHomeScreenLegibilityTests, NewSettingsReachThePageIndicatorsAndEqualOnesChangeNothing) {
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
    ASSERT_NE(controller, nullptr);
    const auto cache = KSIconPageIndicatorImageSetCache::homescreenPageIndicatorImageSetCache();
    const auto dark = std::make_shared<const TKLegibilitySettings>(2, TKColor::whiteColor());
    controller->setLegibilitySettings(dark);
    EXPECT_EQ(controller->legibilitySettings(), dark);
    EXPECT_EQ(cache->legibilitySettings(), dark);

    // A second object with the same values. The comparison below is between pointers, so it passes
    // when the controller still holds the first object rather than this one.
    const auto same = std::make_shared<const TKLegibilitySettings>(2, TKColor::whiteColor());
    controller->setLegibilitySettings(same);
    EXPECT_EQ(controller->legibilitySettings(), dark) << "equal settings are not taken again";
}
