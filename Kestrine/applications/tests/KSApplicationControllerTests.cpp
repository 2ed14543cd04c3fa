#include "applications/KSApplicationController.h"

#include <gtest/gtest.h>

namespace {

// The flags are set before the registry exists and last until the test harness drops them.
TEST(KSApplicationController, SnapshotFlagsAreSetApartFromTheRegistry) {
    EXPECT_FALSE(KSApplicationController::_clearSystemAppSnapshotsWhenLoaded());
    EXPECT_FALSE(KSApplicationController::_clearAllLegacySnapshotsWhenLoaded());

    KSApplicationController::_setClearAllLegacySnapshotsWhenLoaded(true);
    EXPECT_FALSE(KSApplicationController::_clearSystemAppSnapshotsWhenLoaded());
    EXPECT_TRUE(KSApplicationController::_clearAllLegacySnapshotsWhenLoaded());
    EXPECT_FALSE(KSApplicationController::sharedInstanceIfExists());

    KSApplicationController::_setClearSystemAppSnapshotsWhenLoaded(true);
    KSApplicationController::_setClearAllLegacySnapshotsWhenLoaded(false);
    EXPECT_TRUE(KSApplicationController::_clearSystemAppSnapshotsWhenLoaded());
    EXPECT_FALSE(KSApplicationController::_clearAllLegacySnapshotsWhenLoaded());
}

TEST(KSApplicationController, WaitingForUninstallsReturnsWhenNoneArePending) {
    KSApplicationController::sharedInstance()->waitForUninstallsToComplete();
    EXPECT_EQ(KSApplicationController::sharedInstance(), KSApplicationController::sharedInstanceIfExists());
}

} // namespace
