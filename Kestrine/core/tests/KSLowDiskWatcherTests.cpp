#include "base/KSShellServices.h"
#include "core/KSLowDiskWatcher.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDiskSpaceAlertItem.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileSystemEventQueue.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

struct KSLowDiskWatcherTests : testing::Test {
    void SetUp() override { KSStartLowDiskWatcher(); }

    static void lowDiskAfter(double seconds) {
        RunLoop::advance(seconds);
        FileSystemEventQueue::post(kFileSystemEventLowDiskSpace);
        RunLoop::runUntilIdle();
    }
    static std::size_t diskAlerts() {
        return KSShellServices::current()
            .alerts().alertItemsController()
            ->alertItemsOfClass<KSDiskSpaceAlertItem>()
            .size();
    }
    static void dismissDiskAlerts() {
        KSShellServices::current()
            .alerts().alertItemsController()
            ->deactivateAlertItemsOfClass<KSDiskSpaceAlertItem>();
        RunLoop::runUntilIdle();
    }
};

} // namespace

TEST_F(KSLowDiskWatcherTests, AtMostOneAlertEveryFiveMinutes) {
    lowDiskAfter(0);
    ASSERT_EQ(diskAlerts(), 1U);
    EXPECT_EQ(KSShellServices::current()
                  .alerts().alertItemsController()
                  ->alertItemsOfClass<KSDiskSpaceAlertItem>()
                  .front()
                  ->alertTitle(),
              "Storage Almost Full");
    dismissDiskAlerts();

    lowDiskAfter(10);
    EXPECT_EQ(diskAlerts(), 0U) << "too soon after the first";
    lowDiskAfter(291);
    EXPECT_EQ(diskAlerts(), 1U) << "301 s after the first";
}

TEST_F(KSLowDiskWatcherTests, AnAlertStillQueuedOrShownIsNotRaisedTwice) {
    lowDiskAfter(0);
    lowDiskAfter(301);
    EXPECT_EQ(diskAlerts(), 1U);
    // The refused event did not count as an alert: the next one is raised at once.
    dismissDiskAlerts();
    lowDiskAfter(1);
    EXPECT_EQ(diskAlerts(), 1U);
}

TEST_F(KSLowDiskWatcherTests, OtherFileSystemEventsRaiseNothing) {
    FileSystemEventQueue::post(0x80);
    RunLoop::runUntilIdle();
    EXPECT_EQ(diskAlerts(), 0U);
    FileSystemEventQueue::post(kFileSystemEventQuotaReached);
    RunLoop::runUntilIdle();
    EXPECT_EQ(diskAlerts(), 1U);
}

TEST(KSLowDiskWatcherStartTests, AQueueThatCannotBeMadeIsLoggedAndNothingWatches) {
    FileSystemEventQueue::failNextCreations(1);
    KSStartLowDiskWatcher();
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Unable to create a kqueue: ").empty());
    FileSystemEventQueue::post(kFileSystemEventLowDiskSpace);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(
        KSShellServices::current().alerts().alertItemsController()->alertItemsOfClass<KSDiskSpaceAlertItem>().empty());
}
