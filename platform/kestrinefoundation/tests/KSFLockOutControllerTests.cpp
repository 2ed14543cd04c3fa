#include "kestrinefoundation/KSFDeviceBlockTimer.h"
#include "kestrinefoundation/KSFLockOutController.h"

#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

void fail(int times) {
    for (int i = 0; i < times; ++i) {
        KSFLockOutController::sharedInstance()->noteFailedAttempt();
    }
}

// The process ends and starts again: only the kept state survives.
void restart() {
    SingletonRegistry::resetAll();
}

} // namespace

TEST(KSFLockOutControllerTests, BlocksGrowWithTheFailuresAndTheLastNeverEnds) {
    const std::vector<std::pair<int, std::optional<TimeInterval>>> steps = {
        {1, std::nullopt}, {5, std::nullopt}, {6, 60.0}, {7, 300.0}, {8, 900.0}, {9, 3600.0}, {10, -1.0}, {14, -1.0},
    };
    for (const auto& [failures, block] : steps) {
        EXPECT_EQ(KSFDeviceBlockTimer::blockDurationAfterFailedAttempts(failures), block) << failures;
    }
    fail(10);
    EXPECT_TRUE(KSFLockOutController::sharedInstance()->isBlocked());
    TestEnvironment::clock().advanceMediaTimeTo(1e7);
    EXPECT_TRUE(KSFLockOutController::sharedInstance()->isBlocked());
    KSFLockOutController::sharedInstance()->setBlocked(false);
    EXPECT_FALSE(KSFLockOutController::sharedInstance()->isBlocked());
    EXPECT_EQ(KSFLockOutController::sharedInstance()->failedAttemptCount(), 0);
}

TEST(KSFLockOutControllerTests, TheCountAndTheBlockSurviveARestart) {
    int changes = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSFDeviceBlockStateDidChangeNotification), nullptr, nullptr,
        [&](const Notification&) { ++changes; });
    fail(6);
    EXPECT_EQ(changes, 1);
    NotificationCenter::defaultCenter()->removeObserver(token);
    TestEnvironment::clock().advanceMediaTimeTo(TestEnvironment::clock().mediaTime() + 20.0);
    restart();

    const auto controller = KSFLockOutController::sharedInstance();
    EXPECT_EQ(controller->failedAttemptCount(), 6);
    EXPECT_TRUE(controller->isBlocked());
    EXPECT_DOUBLE_EQ(controller->blockTimeRemaining(), 40.0);
}

TEST(KSFLockOutControllerTests, SettingTheWallClockBackNeverShortensABlock) {
    fail(6);
    TestEnvironment::clock().jumpWallClock(-3600.0);
    EXPECT_DOUBLE_EQ(KSFLockOutController::sharedInstance()->blockTimeRemaining(), 60.0);
    TestEnvironment::clock().advanceMediaTimeTo(TestEnvironment::clock().mediaTime() + 10.0);
    restart();
    EXPECT_DOUBLE_EQ(KSFLockOutController::sharedInstance()->blockTimeRemaining(), 60.0)
        << "a wall clock before the block's start counts no time as passed";
}

TEST(KSFLockOutControllerTests, AnUnreadableStateLeavesNoFreshAttempts) {
    ASSERT_FALSE(FileManager::writeAtomically(KSFLockOutController::stateFilePath(), std::string("not a plist")));
    const auto controller = KSFLockOutController::sharedInstance();
    EXPECT_EQ(controller->failedAttemptCount(), KSFDeviceBlockTimer::kAttemptsBeforeFirstBlock);
    EXPECT_FALSE(controller->isBlocked());
    EXPECT_TRUE(FileManager::fileExists(KSFLockOutController::stateFilePath() + ".corrupt-1"));
    controller->noteFailedAttempt();
    EXPECT_TRUE(controller->isBlocked());
}
