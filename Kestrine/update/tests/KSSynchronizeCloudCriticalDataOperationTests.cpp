#include "update/KSSynchronizeCloudCriticalDataOperation.h"

#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(KSSynchronizeCloudCriticalDataOperation, ASingleUserDeviceNeedsNoSyncAndIsCompleteAtOnce) {
    KSSynchronizeCloudCriticalDataOperation operation;
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Info,
                                                        "Needs to synchronize cloud critical data? NO"));
    EXPECT_FALSE(operation.needsSync());
    operation.startSynchronize();
    EXPECT_TRUE(operation.isComplete());
    const Date before = TestEnvironment::clock().now();
    EXPECT_TRUE(operation.waitForSynchronizeToCompleteWithTimeout(30));
    EXPECT_EQ(TestEnvironment::clock().now(), before);
}

} // namespace
