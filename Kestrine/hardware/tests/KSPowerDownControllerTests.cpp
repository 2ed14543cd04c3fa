#include "hardware/KSPowerDownController.h"

#include "base/KSDefaults.h"
#include "core/KSRestartManager.h"
#include "core/Kestrine.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "kestrinefoundation/KSBootDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "welkin/WKSystemServiceExit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The shell past its start-up, unlocked, with the power-down screen up.
class KSPowerDownControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        WKSystemServiceSetExitFunction([this](int status) { exitStatuses.push_back(status); });
        ASSERT_TRUE(shell.boot());
        application = shell.application();
        shownBefore =
            AnalyticsCounters::sharedInstance()->valueForScalarKey(KSPowerDownController::kActivatedCountKey);
        application->showPowerDownAlert();
        RunLoop::runUntilIdle();
        controller = std::dynamic_pointer_cast<KSPowerDownController>(KSWorkspaceActiveAlert());
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(application->isPowerDownAlertFrontmost());
    }

    static std::vector<double> shownDurations() {
        return AnalyticsCounters::sharedInstance()->valuesForDistributionKey(
            KSPowerDownController::kActivatedDurationKey);
    }

    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSPowerDownController> controller;
    std::int64_t shownBefore = 0;
    std::vector<int> exitStatuses;
};

TEST_F(KSPowerDownControllerTests, IsUpTranslucentWithoutBannersAndCountsItsShownTime) {
    EXPECT_EQ(controller->delegate(), application);
    EXPECT_TRUE(controller->suppressesBanners());
    EXPECT_TRUE(controller->hasTranslucentBackground());
    EXPECT_DOUBLE_EQ(controller->longPressDurationForHomeButton(), 5);
    EXPECT_EQ(
        AnalyticsCounters::sharedInstance()->valueForScalarKey(KSPowerDownController::kActivatedCountKey),
        shownBefore + 1);

    const std::size_t durationsBefore = shownDurations().size();
    RunLoop::advance(4);
    controller->cancel();
    RunLoop::runUntilIdle();
    EXPECT_FALSE(application->isPowerDownAlertFrontmost());
    EXPECT_FALSE(KSWorkspaceContainsAlert(controller));
    ASSERT_EQ(shownDurations().size(), durationsBefore + 1);
    EXPECT_NEAR(shownDurations().back(), 4, 0.1);
}

TEST_F(KSPowerDownControllerTests, ACancelFromAnotherScreenIsIgnored) {
    const auto stale = KSPowerDownController::powerDownController();
    application->powerDownCanceled(stale);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(application->isPowerDownAlertFrontmost());
}

TEST_F(KSPowerDownControllerTests, LockingTheDeviceTakesItAway) {
    NotificationCenter::defaultCenter()->post("KSLockScreenUIDidLockNotification", nullptr);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(KSWorkspaceContainsAlert(controller));
}

TEST_F(KSPowerDownControllerTests, PoweringDownShutsTheDeviceDownAsAUserPowerDown) {
    controller->powerDown();
    EXPECT_TRUE(KSDefaults::localDefaults()->bootDefaults()->comingFromUserPowerDown());
    EXPECT_TRUE(application->restartManager()->isPendingExit());
    RunLoop::advance(5);
    EXPECT_EQ(exitStatuses, (std::vector<int>{static_cast<int>(WKSystemServiceExitCode::PowerOff)}));
}

} // namespace
