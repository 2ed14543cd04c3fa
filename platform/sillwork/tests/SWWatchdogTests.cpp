/*
 * Drives watchdogs through their life (start, time-out, invalidation, release) by advancing the
 * run loop, and checks what their delegate hears, when and on which queue. A recording delegate
 * owned by the fixture collects the calls, and a provider with a changeable time-out shows when
 * its value is read. The watchdog owns neither delegate nor provider, so a test has to hold both
 * for as long as they should take part. The last tests parse the tracer's process ID out of
 * process status text, given as samples and as the kernel's own.
 */
#include "sillwork/SWIsBeingDebugged.h"
#include "sillwork/SWWatchdog.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/DispatchTime.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

TimeInterval mediaNow() {
    return TestEnvironment::clock().mediaTime();
}

// Notes each call with its media time and thread. The watchdog is kept as a bare pointer for
// comparison only, so a recorded call does not keep alive a watchdog that a test wants to drop.
class RecordingDelegate : public SWWatchdogDelegate {
public:
    struct Call {
        std::string what;
        SWWatchdog* watchdog;
        TimeInterval at;
        bool onMainThread;
    };
    std::vector<Call> calls;

    void watchdogStarted(const std::shared_ptr<SWWatchdog>& watchdog) override {
        calls.push_back({"started", watchdog.get(), mediaNow(), DispatchQueue::isMainThread()});
    }
    void watchdogFired(const std::shared_ptr<SWWatchdog>& watchdog) override {
        calls.push_back({"fired", watchdog.get(), mediaNow(), DispatchQueue::isMainThread()});
    }
    std::vector<std::string> names() const {
        std::vector<std::string> list;
        for (const Call& call : calls) {
            list.push_back(call.what);
        }
        return list;
    }
};

// Its time-out can be changed between construction, start and firing. It answers false to
// shouldWatchdog, yet the watchdog still fires, which shows that the answer alone holds nothing
// back.
class TestProvider : public Object, public SWWatchdogProviding {
public:
    explicit TestProvider(TimeInterval timeout) : timeout(timeout) {}
    TimeInterval timeout;

    bool shouldWatchdog(std::string* reason) const override {
        if (reason) {
            *reason = "Still tracking gesture";
        }
        return false;
    }
    TimeInterval watchdogTimeout() const override { return timeout; }
};

using Names = std::vector<std::string>;

class SWWatchdogTests : public ::testing::Test {
protected:
    // The fixture's reference is what keeps the delegate alive; setDelegate takes no share in it.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();

    std::shared_ptr<SWWatchdog> watched(std::shared_ptr<SWWatchdog> watchdog) {
        watchdog->setDelegate(delegate);
        return watchdog;
    }
};

TEST_F(SWWatchdogTests, APlainWatchdogFiresAtExactlyItsTimeOut) {
    auto watchdog = watched(std::make_shared<SWWatchdog>(3.0, DispatchQueue::main()));
    const TimeInterval start = mediaNow();
    watchdog->start();
    // The start is reported inside start(), before the run loop moves.
    EXPECT_EQ(delegate->names(), Names({"started"}));

    // One millisecond short of the time-out nothing may have fired; the next step lands exactly on
    // 3.0.
    RunLoop::advance(2.999);
    EXPECT_EQ(delegate->names(), Names({"started"}));
    RunLoop::advance(0.001);
    ASSERT_EQ(delegate->names(), Names({"started", "fired"}));
    EXPECT_DOUBLE_EQ(delegate->calls[1].at - start, 3.0);
    EXPECT_EQ(delegate->calls[1].watchdog, watchdog.get());
    EXPECT_TRUE(delegate->calls[1].onMainThread);

    RunLoop::advance(100);
    EXPECT_EQ(delegate->calls.size(), 2u) << "a watchdog fires once";
}

TEST_F(SWWatchdogTests, AProviderGivesTheTimeOutWhenTheWatchdogStarts) {
    auto provider = std::make_shared<TestProvider>(10.0);
    auto watchdog = watched(std::make_shared<SWWatchdog>(provider, DispatchQueue::main()));
    // The time-out is 10 at construction, 30 at the start and 1 afterwards. Firing at 30 proves it
    // is read once, by start().
    provider->timeout = 30.0;
    const TimeInterval start = mediaNow();
    watchdog->start();
    provider->timeout = 1.0;
    EXPECT_EQ(watchdog->provider(), provider);

    RunLoop::advance(29.9);
    EXPECT_EQ(delegate->names(), Names({"started"}));
    RunLoop::advance(0.1);
    ASSERT_EQ(delegate->names(), Names({"started", "fired"}));
    EXPECT_DOUBLE_EQ(delegate->calls[1].at - start, 30.0);

    std::string reason;
    EXPECT_FALSE(watchdog->provider()->shouldWatchdog(&reason))
        << "the delegate decides, asking the provider";
    EXPECT_EQ(reason, "Still tracking gesture");
}

TEST_F(SWWatchdogTests, FiresOnItsQueue) {
    auto queue = DispatchQueue::serial("com.orvane.test.watchdogqueue");
    bool onQueue = false;
    // Overrides the firing call only, and writes to the test's flag through a reference, so the
    // flag must outlive the delegate.
    class QueueDelegate : public SWWatchdogDelegate {
    public:
        QueueDelegate(std::shared_ptr<DispatchQueue> queue, bool& onQueue)
            : _queue(std::move(queue)), _onQueue(onQueue) {}
        void watchdogFired(const std::shared_ptr<SWWatchdog>&) override { _onQueue = _queue->isCurrent(); }

    private:
        std::shared_ptr<DispatchQueue> _queue;
        bool& _onQueue;
    };
    // Held in a local because the watchdog would not keep it alive; passed as a temporary it would
    // be gone before the time-out.
    auto queueDelegate = std::make_shared<QueueDelegate>(queue, onQueue);
    auto watchdog = std::make_shared<SWWatchdog>(1.0, queue);
    watchdog->setDelegate(queueDelegate);
    watchdog->start();
    RunLoop::advance(1);
    EXPECT_TRUE(onQueue);
}

TEST_F(SWWatchdogTests, WhatStopsAWatchdogFromFiring) {
    struct Case {
        std::string label;
        // Takes the pointers by reference so that a row can reset the test's own one; resetting a
        // copy would leave the object alive.
        std::function<void(std::shared_ptr<SWWatchdog>&, std::shared_ptr<TestProvider>&)> act;
    };
    const std::vector<Case> cases = {
        {"invalidated before the time-out", [](auto& watchdog, auto&) { watchdog->invalidate(); }},
        {"dropped before the time-out", [](auto& watchdog, auto&) { watchdog.reset(); }},
        {"provider gone before the time-out", [](auto&, auto& provider) { provider.reset(); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        // The rows share the fixture's delegate, so calls of the row before must go first.
        delegate->calls.clear();
        auto provider = std::make_shared<TestProvider>(5.0);
        auto watchdog = watched(std::make_shared<SWWatchdog>(provider, DispatchQueue::main()));
        watchdog->start();
        // Acts at 4 of 5 seconds, then waits to 14, well past the time-out. The rows that drop a
        // pointer also show that the pending timer keeps neither the watchdog nor the provider
        // alive.
        RunLoop::advance(4);
        row.act(watchdog, provider);
        RunLoop::advance(10);
        EXPECT_EQ(delegate->names(), Names({"started"}));
    }
}

TEST_F(SWWatchdogTests, StartArmsOnlyOnce) {
    auto watchdog = watched(std::make_shared<SWWatchdog>(2.0, DispatchQueue::main()));
    watchdog->start();
    RunLoop::advance(1);
    // Had this armed the watchdog again, it would fire at 3 seconds and the check at 2 would find
    // only "started".
    watchdog->start();
    RunLoop::advance(1);
    EXPECT_EQ(delegate->names(), Names({"started", "fired"}))
        << "the second start did not push the time-out back";
    // Having fired, a watchdog cannot be started again, and no second "started" is reported.
    watchdog->start();
    RunLoop::advance(5);
    EXPECT_EQ(delegate->names(), Names({"started", "fired"}));

    auto invalidated = watched(std::make_shared<SWWatchdog>(2.0, DispatchQueue::main()));
    // Invalidating before the start is final as well: the later start is not even reported.
    invalidated->invalidate();
    invalidated->start();
    RunLoop::advance(5);
    EXPECT_EQ(delegate->names(), Names({"started", "fired"}));
}

TEST_F(SWWatchdogTests, AWatchdogWithoutAUsableTimeOutArmsNothing) {
    // Each value is tried twice, as a fixed time-out and as a provider's answer, and neither way
    // may report a start.
    for (TimeInterval timeout : {0.0, -1.0, DispatchTimeForever, std::nan("")}) {
        SCOPED_TRACE(timeout);
        auto watchdog = watched(std::make_shared<SWWatchdog>(timeout, DispatchQueue::main()));
        watchdog->start();
        auto provided = watched(
            std::make_shared<SWWatchdog>(std::make_shared<TestProvider>(timeout), DispatchQueue::main()));
        provided->start();
        RunLoop::advance(1000);
        EXPECT_TRUE(delegate->calls.empty());
    }
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("no usable time-out").empty());
}

TEST_F(SWWatchdogTests, AProviderGoneBeforeTheStartArmsNothing) {
    auto provider = std::make_shared<TestProvider>(1.0);
    auto watchdog = watched(std::make_shared<SWWatchdog>(provider, DispatchQueue::main()));
    // This was the last strong reference, so the watchdog finds no provider to ask for a time-out
    // when it starts.
    provider.reset();
    watchdog->start();
    RunLoop::advance(5);
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(SWWatchdogTests, TheDelegateIsHeldWeakly) {
    auto watchdog = watched(std::make_shared<SWWatchdog>(1.0, DispatchQueue::main()));
    std::weak_ptr<RecordingDelegate> weakDelegate = delegate;
    delegate.reset();
    EXPECT_TRUE(weakDelegate.expired());
    EXPECT_EQ(watchdog->delegate(), nullptr);
    // With no delegate left the watchdog still runs its course, which only its description can
    // show.
    watchdog->start();
    RunLoop::advance(2);
    EXPECT_NE(watchdog->description().find("state = fired"), std::string::npos) << watchdog->description();
}

TEST_F(SWWatchdogTests, MissingProvidersAndQueuesAreRefused) {
    EXPECT_THROW(SWWatchdog(std::shared_ptr<SWWatchdogProviding>(), DispatchQueue::main()),
                 InternalInconsistencyException);
    EXPECT_THROW(SWWatchdog(std::make_shared<TestProvider>(1.0), nullptr), InternalInconsistencyException);
    EXPECT_THROW(SWWatchdog(1.0, nullptr), InternalInconsistencyException);
}

TEST(SWIsBeingDebuggedTests, ReadsTheTracerFromTheProcessStatus) {
    struct Case {
        std::string status;
        std::optional<pid_t> tracer;
    };
    // Zero is a valid answer, meaning no tracer; nullopt means no usable field. Blanks around the
    // number are accepted, while trailing letters, a minus sign and a number too large for the
    // type are not. The last row shows that the key must match from the start of its line.
    const std::vector<Case> cases = {
        {"Name:\tkestrine\nState:\tR (running)\nTracerPid:\t0\nUid:\t1000\n", 0},
        {"Name:\tkestrine\nTracerPid:\t4242\n", 4242},
        {"TracerPid:  17  ", 17},
        {"Name:\tkestrine\n", std::nullopt},
        {"", std::nullopt},
        {"TracerPid:\n", std::nullopt},
        {"TracerPid:\tabc\n", std::nullopt},
        {"TracerPid:\t12x\n", std::nullopt},
        {"TracerPid:\t-5\n", std::nullopt},
        {"TracerPid:\t99999999999999999999\n", std::nullopt},
        {"NotTracerPid:\t3\nTracerPid:\t0\n", 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.status);
        EXPECT_EQ(SWTracerPIDFromProcessStatus(row.status), row.tracer);
    }
}

TEST(SWIsBeingDebuggedTests, TheKernelStatusOfThisProcessNamesItsTracer) {
    std::optional<FileManager::Bytes> status =
        FileManager::readFile("/proc/self/status", StoredFileKind::Other);
    ASSERT_TRUE(status.has_value());
    std::optional<pid_t> tracer = SWTracerPIDFromProcessStatus(
        std::string_view(reinterpret_cast<const char*>(status->data()), status->size()));
    ASSERT_TRUE(tracer.has_value());
    // Compares with the kernel's answer instead of expecting false, so the test also holds when it
    // is run under a debugger.
    EXPECT_EQ(SWIsBeingDebugged(), *tracer != 0);
}

} // namespace
