/*
 * Checks that a SignalSource hands a raised signal to its handler through the main queue, not
 * inside the signal handler itself. Each test raises a signal in its own process, then runs the
 * main loop until idle to let the handlers run. The fixture sets the signal actions around each
 * test.
 */
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/SignalSource.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

// Ignores SIGUSR1 and SIGUSR2 for the test, as the shell does before watching them.
class SignalSourceTests : public testing::Test {
protected:
    // The default action of both signals ends the process, so a raise with no source watching must
    // find them ignored.
    void SetUp() override {
        ::signal(SIGUSR1, SIG_IGN);
        ::signal(SIGUSR2, SIG_IGN);
    }
    void TearDown() override {
        ::signal(SIGUSR1, SIG_DFL);
        ::signal(SIGUSR2, SIG_DFL);
    }
};

} // namespace

TEST_F(SignalSourceTests, RaisedSignalIsHandledOnTheMainQueueLater) {
    std::vector<int> handled;
    bool onMainQueue = false;
    auto source = SignalSource::withSignal(SIGUSR1, [&](int signalNumber) {
        handled.push_back(signalNumber);
        onMainQueue = DispatchQueue::main()->isCurrent();
    });

    ASSERT_EQ(::raise(SIGUSR1), 0);
    EXPECT_TRUE(handled.empty()); // nothing ran in signal context

    RunLoop::runUntilIdle();
    EXPECT_EQ(handled, (std::vector<int>{SIGUSR1}));
    EXPECT_TRUE(onMainQueue);
}

TEST_F(SignalSourceTests, EachSourceGetsOnlyItsSignal) {
    std::vector<int> first, second;
    auto usr1 = SignalSource::withSignal(SIGUSR1, [&](int n) { first.push_back(n); });
    auto usr2 = SignalSource::withSignal(SIGUSR2, [&](int n) { second.push_back(n); });
    ::raise(SIGUSR2);
    ::raise(SIGUSR2);
    // Both raises came before the loop ran, yet two calls are expected: pending signals are not
    // merged into one.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<int>{SIGUSR2, SIGUSR2}));
}

TEST_F(SignalSourceTests, CancelledSourceIsNotCalledAndGivesBackTheSignalsAction) {
    int calls = 0;
    auto source = SignalSource::withSignal(SIGUSR1, [&](int) { ++calls; });
    ::raise(SIGUSR1);
    // Cancels while the raised signal still waits for the loop, so this covers dropping a pending
    // delivery too.
    source->cancel();
    RunLoop::runUntilIdle();
    EXPECT_EQ(calls, 0);

    // A null new action makes sigaction report the current one without changing it.
    struct sigaction action {};
    ::sigaction(SIGUSR1, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_IGN);
    ::raise(SIGUSR1); // ignored again
    RunLoop::runUntilIdle();
    EXPECT_EQ(calls, 0);
}
