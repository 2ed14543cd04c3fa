/*
 * Drives the shared lock-out controller through wrong and right passcodes and checks how long the
 * device stays blocked. A restart drops the singletons, so what a test finds afterwards was read
 * back from files. While the process is up a block runs on the monotonic clock; after a restart it
 * goes on from what was left when last kept. A record apart from the state file remembers that
 * passcodes failed, which is why a missing file is not taken for a fresh device.
 */
#include "kestrinefoundation/KSFDeviceBlockTimer.h"
#include "kestrinefoundation/KSFLockOutController.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

void fail(int times) {
    for (int i = 0; i < times; ++i) {
        KSFLockOutController::sharedInstance()->noteFailedAttempt();
    }
}

// The process ends and starts again: only the kept state survives.
void restart() {
    // A controller pointer taken before this still refers to the old instance, so tests ask for
    // sharedInstance again afterwards.
    SingletonRegistry::resetAll();
}

} // namespace

TEST(KSFLockOutControllerTests, BlocksGrowWithTheFailuresAndTheLastNeverEnds) {
    // No value means no block, and -1 a block without end. Five failures are free, the sixth costs
    // a minute, and from the tenth on time no longer helps.
    const std::vector<std::pair<int, std::optional<TimeInterval>>> steps = {
        {1, std::nullopt}, {5, std::nullopt}, {6, 60.0}, {7, 300.0}, {8, 900.0}, {9, 3600.0}, {10, -1.0}, {14, -1.0},
    };
    for (const auto& [failures, block] : steps) {
        EXPECT_EQ(KSFDeviceBlockTimer::blockDurationAfterFailedAttempts(failures), block) << failures;
    }
    fail(10);
    EXPECT_TRUE(KSFLockOutController::sharedInstance()->isBlocked());
    // Ten million seconds, more than a hundred days, do not wear down a block without end.
    TestEnvironment::clock().advanceMediaTimeTo(1e7);
    EXPECT_TRUE(KSFLockOutController::sharedInstance()->isBlocked());
    // Lifting the block also takes the count from 10 back to 0, so the next failure is a free one
    // again.
    KSFLockOutController::sharedInstance()->setBlocked(false);
    EXPECT_FALSE(KSFLockOutController::sharedInstance()->isBlocked());
    EXPECT_EQ(KSFLockOutController::sharedInstance()->failedAttemptCount(), 0);
}

TEST(KSFLockOutControllerTests, TheCountAndTheBlockSurviveARestart) {
    int changes = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSFDeviceBlockStateDidChangeNotification), nullptr, nullptr,
        [&](const Notification&) { ++changes; });
    fail(7);
    // The sixth failure blocks the device and the seventh only lengthens the block from 60 to 300
    // s. The blocked state changes once, so one notification is sent.
    EXPECT_EQ(changes, 1);
    NotificationCenter::defaultCenter()->removeObserver(token);
    // What is left is kept every minute: at 60 and 120 s of the 300.
    RunLoop::advance(130.0);
    // 130 s have run, but the last keep was at 120 s, so the restart gives back the 10 s since
    // then and 300 - 120 = 180 s remain.
    restart();

    const auto controller = KSFLockOutController::sharedInstance();
    EXPECT_EQ(controller->failedAttemptCount(), 7);
    EXPECT_TRUE(controller->isBlocked());
    EXPECT_DOUBLE_EQ(controller->blockTimeRemaining(), 180.0);
    RunLoop::advance(180.0);
    EXPECT_FALSE(controller->isBlocked());
}

// Each change of the blocked state as heard, for as long as it lives.
struct BlockAnnouncements {
    std::vector<bool> heard;
    // The observer captures this, so the struct has to stay where it was made. The list is
    // declared first and exists before the observer can add to it.
    std::shared_ptr<Object> token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSFDeviceBlockStateDidChangeNotification), nullptr, nullptr,
        [this](const Notification&) { heard.push_back(KSFLockOutController::sharedInstance()->isBlocked()); });
    ~BlockAnnouncements() { NotificationCenter::defaultCenter()->removeObserver(token); }
};

TEST(KSFLockOutControllerTests, ABlockThatRunsOutIsAnnounced) {
    {
        // The inner scope takes this observer away before the restart, and the one made afterwards
        // starts with an empty list.
        BlockAnnouncements announcements;
        fail(6);
        RunLoop::advance(59.0);
        EXPECT_EQ(announcements.heard, std::vector<bool>({true}));
        RunLoop::advance(1.0);
        EXPECT_EQ(announcements.heard, std::vector<bool>({true, false})) << "the minute's block is over";
        RunLoop::advance(600.0);
        EXPECT_EQ(announcements.heard.size(), 2u) << "announced once";
        // Five minutes now, of which 180 s are left when the process ends.
        fail(1);
        RunLoop::advance(120.0);
    }
    restart();
    BlockAnnouncements announcements;
    // Asking for the instance is enough to read the kept block and let it run on. Without a
    // controller nothing would announce its end.
    KSFLockOutController::sharedInstance();
    RunLoop::advance(179.0);
    EXPECT_TRUE(announcements.heard.empty());
    RunLoop::advance(1.0);
    EXPECT_EQ(announcements.heard, std::vector<bool>({false})) << "a block kept across a restart";

    // A right passcode ends a block at once, and its time running out later brings nothing more.
    fail(1);
    // The failure just noted is the eighth and starts a block of 900 s. The success ends it and
    // adds the last false; the 3600 s that follow outlast the 900 and must add nothing.
    KSFLockOutController::sharedInstance()->noteSuccessfulAttempt();
    EXPECT_EQ(announcements.heard, std::vector<bool>({false, true, false}));
    RunLoop::advance(3600.0);
    EXPECT_EQ(announcements.heard.size(), 3u);
}

TEST(KSFLockOutControllerTests, SettingTheWallClockForwardNeverEndsABlock) {
    fail(7);
    RunLoop::advance(70.0);
    TestEnvironment::clock().jumpWallClock(86400.0);
    // A day's jump of the wall clock takes nothing off: 300 - 70 = 230.
    EXPECT_DOUBLE_EQ(KSFLockOutController::sharedInstance()->blockTimeRemaining(), 230.0)
        << "while up the block runs on the monotonic clock";
    restart();
    // The last keep was at 60 s, so 300 - 60 = 240 s are left, ten more than before the restart.
    EXPECT_DOUBLE_EQ(KSFLockOutController::sharedInstance()->blockTimeRemaining(), 240.0)
        << "across a restart, what was left when last kept";
}

// Whatever happens to the state file once wrong passcodes were recorded, the
// device comes back blocked, for at least as long as the recorded count calls for.
TEST(KSFLockOutControllerTests, ALostOrReplacedStateFileCountsAsBlocked) {
    const std::string path = KSFLockOutController::stateFilePath();
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> tamper;
        int failedAttempts;
        TimeInterval remaining;
    };
    // The count comes back as the recorded one, but never below six, the first that blocks: 1 and
    // 2 become 6 with 60 s, while 8 keeps its 900 s. A block set by the owner has no failures
    // behind it and returns as ten, without end.
    const std::vector<Case> cases = {
        {"deleted after a free attempt", [] { fail(1); }, [&] { FileManager::removeItem(path); }, 6, 60.0},
        {"deleted after eight", [] { fail(8); }, [&] { FileManager::removeItem(path); }, 8, 900.0},
        {"deleted after a block without end", [] { fail(10); }, [&] { FileManager::removeItem(path); }, 10, -1.0},
        {"deleted after the owner's block", [] { KSFLockOutController::sharedInstance()->setBlocked(true); },
         [&] { FileManager::removeItem(path); }, 10, -1.0},
        {"made unreadable", [] { fail(2); },
         [&] { FileManager::writeAtomically(path, std::string("not a plist")); }, 6, 60.0},
        {"put back as an older copy",
         [&] {
             // The copy holds one failure and six more follow, so putting it back claims 1 where 7
             // were recorded. The higher count wins, with its 300 s.
             fail(1);
             FileManager::writeAtomically(path + ".copy",
                                          *FileManager::readFile(path, StoredFileKind::Other));
             fail(6);
         },
         [&] { FileManager::moveItem(path + ".copy", path); }, 7, 300.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes what the previous case kept; the restart then drops the controller that still
        // holds that case's count in memory.
        FileManager::removeItem(FileManager::libraryDirectory());
        restart();
        c.before();
        // The process ends before the file is touched, so the next controller is the first to meet
        // the change. Clearing the log makes the single record counted below that controller's
        // own.
        restart();
        c.tamper();
        TestEnvironment::logs().clear();
        const auto controller = KSFLockOutController::sharedInstance();
        EXPECT_TRUE(controller->isBlocked());
        EXPECT_EQ(controller->failedAttemptCount(), c.failedAttempts);
        EXPECT_DOUBLE_EQ(controller->blockTimeRemaining(), c.remaining);
        EXPECT_EQ(TestEnvironment::logs().recordsContaining("after wrong passcodes were recorded").size(), 1u);
        // The tampered file is met only once. The second start finds what the first one kept, and
        // that has to be blocked too.
        restart();
        EXPECT_TRUE(KSFLockOutController::sharedInstance()->isBlocked()) << "the block is kept";
    }
}

TEST(KSFLockOutControllerTests, ACountOutOfRangeReadsAsBlocked) {
    // One count for each way out of range: 2^32 would read as 0 if cut to 32 bits, -1 lies below
    // zero, and 2^63 does not fit a signed 64-bit number.
    const std::vector<Value> counts = {Value(std::int64_t{1} << 32), Value(-1), Value(std::uint64_t{1} << 63)};
    for (const Value& count : counts) {
        SCOPED_TRACE(count.description());
        restart();
        FileManager::removeItem(FileManager::libraryDirectory());
        // The write returns an error when it fails, so false means that the file is in place.
        ASSERT_FALSE(PropertyList::writeFile(Value{{"FailedAttempts", count}}, KSFLockOutController::stateFilePath(),
                                             PropertyList::Format::Binary));
        TestEnvironment::logs().clear();
        const auto controller = KSFLockOutController::sharedInstance();
        EXPECT_TRUE(controller->isBlocked());
        EXPECT_GT(controller->failedAttemptCount(), KSFDeviceBlockTimer::kAttemptsBeforeFirstBlock);
        EXPECT_EQ(TestEnvironment::logs().recordsContaining("is out of range").size(), 1u);
    }
}

TEST(KSFLockOutControllerTests, ARightPasscodeClearsTheRecordToo) {
    fail(3);
    KSFLockOutController::sharedInstance()->noteSuccessfulAttempt();
    restart();
    // With the failures forgiven, a missing state file is just that of a fresh device. Had the
    // record kept the three failures, the device would come back blocked.
    FileManager::removeItem(KSFLockOutController::stateFilePath());
    EXPECT_FALSE(KSFLockOutController::sharedInstance()->isBlocked());
    EXPECT_EQ(KSFLockOutController::sharedInstance()->failedAttemptCount(), 0);
}

TEST(KSFLockOutControllerTests, SettingTheWallClockBackNeverShortensABlock) {
    fail(6);
    TestEnvironment::clock().jumpWallClock(-3600.0);
    EXPECT_DOUBLE_EQ(KSFLockOutController::sharedInstance()->blockTimeRemaining(), 60.0);
    // Ten seconds are less than the minute between two keeps, so the kept state still says 60 s.
    TestEnvironment::clock().advanceMediaTimeTo(TestEnvironment::clock().mediaTime() + 10.0);
    restart();
    EXPECT_DOUBLE_EQ(KSFLockOutController::sharedInstance()->blockTimeRemaining(), 60.0)
        << "a wall clock before the block's start counts no time as passed";
}

TEST(KSFLockOutControllerTests, AnUnreadableStateLeavesNoFreshAttempts) {
    ASSERT_FALSE(FileManager::writeAtomically(KSFLockOutController::stateFilePath(), std::string("not a plist")));
    const auto controller = KSFLockOutController::sharedInstance();
    // No failures were recorded here, so the device is not blocked, but the free attempts count as
    // used up: the next wrong passcode is the sixth and blocks at once.
    EXPECT_EQ(controller->failedAttemptCount(), KSFDeviceBlockTimer::kAttemptsBeforeFirstBlock);
    EXPECT_FALSE(controller->isBlocked());
    // The unreadable file is moved aside under a numbered name rather than overwritten.
    EXPECT_TRUE(FileManager::fileExists(KSFLockOutController::stateFilePath() + ".corrupt-1"));
    controller->noteFailedAttempt();
    EXPECT_TRUE(controller->isBlocked());
}
