/*
 * Checks that work from other threads, timers and socket data each wake the main run loop while it
 * blocks on the real clock. The usual pattern is to set up the event, have its handler or a worker
 * stop the loop, and call runUntilStopped on the main thread. A true answer means the stop came
 * before the time bound, so a missed wake-up shows as a failure and not as a hang.
 */
#include "RealClockTest.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/FileDescriptorSource.h"
#include "dispatch/RunLoopTimer.h"

#include <atomic>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

class RunLoopThreadTests : public RealClockTest {};

} // namespace

TEST_F(RunLoopThreadTests, MainQueueWorkFromWorkersRunsOnTheMainThread) {
    constexpr int kWork = 50;
    const auto mainThread = std::this_thread::get_id();
    int ran = 0; // touched only on the main thread
    bool allOnMain = true;
    for (int index = 0; index < kWork; ++index) {
        DispatchQueue::global()->async([&] {
            // Hops from a worker to the main queue. `ran` and `allOnMain` need no lock because
            // this inner block alone changes them, on the main thread.
            DispatchQueue::main()->async([&] {
                allOnMain =
                    allOnMain && std::this_thread::get_id() == mainThread && DispatchQueue::isMainThread();
                // The 50th block stops the loop, so no work that refers to the test's locals is
                // left when the run ends normally.
                if (++ran == kWork) {
                    RunLoop::main().stop();
                }
            });
        });
    }
    EXPECT_TRUE(runUntilStopped());
    EXPECT_EQ(ran, kWork);
    EXPECT_TRUE(allOnMain);
}

TEST_F(RunLoopThreadTests, SyncOntoTheMainQueueFromAWorkerRunsInTheLoop) {
    std::atomic<bool> ranOnMain{false};
    DispatchQueue::global()->async([&] {
        // The worker blocks here until the main loop has run the block, so the stop on the next
        // line cannot overtake it.
        DispatchQueue::main()->sync([&] { ranOnMain = DispatchQueue::isMainThread(); });
        RunLoop::main().stop();
    });
    EXPECT_TRUE(runUntilStopped());
    EXPECT_TRUE(ranOnMain);
}

TEST_F(RunLoopThreadTests, StopFromAnotherThreadEndsTheRun) {
    DispatchQueue::global()->after(0.001, [] { RunLoop::main().stop(); });
    EXPECT_TRUE(runUntilStopped());
}

TEST_F(RunLoopThreadTests, TimerWakesTheBlockedLoop) {
    bool fired = false;
    auto timer = RunLoopTimer::withTimeInterval(0.002, false, [&](RunLoopTimer&) {
        fired = true;
        RunLoop::main().stop();
    });
    RunLoop::main().addTimerForMode(timer, RunLoopMode::Default);
    EXPECT_TRUE(runUntilStopped());
    EXPECT_TRUE(fired);
}

TEST_F(RunLoopThreadTests, DataWrittenByAnotherThreadWakesTheLoop) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
    std::string received;
    auto source = std::make_shared<FileDescriptorSource>(ends[0], true, [&](FileDescriptorSource& s) {
        char buffer[16];
        ssize_t count = ::read(s.fileDescriptor(), buffer, sizeof buffer);
        // Leaves the loop running when read gives 0 or an error; bytes that arrived are what end
        // the run.
        if (count > 0) {
            received.append(buffer, static_cast<std::size_t>(count));
            RunLoop::main().stop();
        }
    });
    RunLoop::main().addSourceForMode(source, RunLoopMode::Default);
    std::thread writer([writeEnd = ends[1]] { EXPECT_EQ(::write(writeEnd, "hello", 5), 5); });
    EXPECT_TRUE(runUntilStopped());
    // Joined before the write end is closed, so the descriptor stays open during the write.
    writer.join();
    ::close(ends[1]);
    EXPECT_EQ(received, "hello");
}

TEST_F(RunLoopThreadTests, RunUntilReturnsAtItsDate) {
    TimeInterval start = Clock::current().mediaTime();
    RunLoop::main().runUntil(Date::now().dateByAddingTimeInterval(0.003));
    // Checks the lower limit alone, less a microsecond of slack, since a busy machine may return
    // late.
    EXPECT_GE(Clock::current().mediaTime() - start, 0.003 - 1e-6);
}
