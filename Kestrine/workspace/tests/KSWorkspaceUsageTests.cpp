#include "base/KSShellServices.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "base/KSDefaults.h"
#include "kestrinefoundation/KSUsageDefaults.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<KSUsageDefaults> usageDefaults() {
    return KSShellServices::current().base().localDefaults()->usageDefaults();
}

} // namespace

TEST(KSWorkspaceUsageTests, StoredUsageIsTakenUpAtLaunchCountedOnAndStoredAgain) {
    usageDefaults()->setBatteryUsageTime(100);
    usageDefaults()->setStandbyTime(500);
    usageDefaults()->setHasChargedPartially(true);

    KSWorkspaceLoadUsageDefaults();
    EXPECT_TRUE(KSWorkspaceIsTrackingUsage());
    EXPECT_TRUE(KSWorkspaceHasChargedPartially());
    EXPECT_EQ(usageDefaults()->batteryUsageTime(), std::nullopt) << "the stored values are taken once";
    EXPECT_EQ(usageDefaults()->standbyTime(), std::nullopt);

    RunLoop::advance(60);
    EXPECT_DOUBLE_EQ(KSWorkspaceUsageTime(), 160);
    EXPECT_DOUBLE_EQ(KSWorkspaceStandbyTime(), 560);

    KSWorkspaceSaveUsageDefaults();
    EXPECT_EQ(usageDefaults()->batteryUsageTime(), std::optional<double>(160));
    EXPECT_EQ(usageDefaults()->standbyTime(), std::optional<double>(560));
    EXPECT_TRUE(usageDefaults()->hasChargedPartially());
}

TEST(KSWorkspaceUsageTests, WithoutBothStoredTimesNothingIsTrackedOrStored) {
    usageDefaults()->setBatteryUsageTime(100);

    KSWorkspaceLoadUsageDefaults();
    EXPECT_FALSE(KSWorkspaceIsTrackingUsage());
    EXPECT_EQ(usageDefaults()->batteryUsageTime(), std::optional<double>(100)) << "left as it was";

    KSWorkspaceStartUsageClocks();
    RunLoop::advance(60);
    EXPECT_DOUBLE_EQ(KSWorkspaceUsageTime(), 0);
    EXPECT_DOUBLE_EQ(KSWorkspaceStandbyTime(), 0);
    usageDefaults()->clearUsageDefaults();
    KSWorkspaceSaveUsageDefaults();
    EXPECT_EQ(usageDefaults()->standbyTime(), std::nullopt);
}
