#pragma once

#include "sillwork/SWDescriptionProviding.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

class DispatchQueue;

// Waits for a known number of signals. Each signal runs the signal handler on
// the sentinel's queue (always later, never inside the call, so that the
// handler sees the signals in the order they were given), telling it what the
// signal carried and whether the sentinel is complete: every expected signal
// has arrived. A sentinel that is given up before that has failed: the
// handler runs once more, for the failure, and later signals are ignored;
// dropping the last reference to a sentinel that still waits gives it up, so
// that a lost signal cannot go unnoticed. After completion or failure the
// handler is released. Safe from any thread.
//
// With one expected signal the handler runs exactly once: complete with the
// signal's context, or failed.
class SWBlockSentinel : public Object, public SWDescriptionProviding {
public:
    struct Signal {
        // What the signal carried; null for `signal()` and for the failure.
        Value context;
        bool isComplete = false;
        bool isFailed = false;
    };
    using SignalHandler = std::function<void(const Signal& signal)>;

    // `signalCount` must be at least 1.
    SWBlockSentinel(std::size_t signalCount, std::shared_ptr<DispatchQueue> queue,
                    SignalHandler signalHandler);
    ~SWBlockSentinel() override;
    SWBlockSentinel(const SWBlockSentinel&) = delete;
    SWBlockSentinel& operator=(const SWBlockSentinel&) = delete;

    void signal() { signalWithContext(Value()); }
    void signalWithContext(Value context);
    // Fails the sentinel unless it is already complete or failed.
    void giveUp();

    std::size_t signalCount() const { return _signalCount; }
    bool isComplete() const;
    bool isFailed() const;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    // Hands `signal` to the handler on the queue; the last one (complete or
    // failed) takes the handler with it. Called with the lock held.
    void _deliverSignalLocked(Signal signal);

    const std::size_t _signalCount;
    const std::shared_ptr<DispatchQueue> _queue;
    mutable std::mutex _mutex;
    SignalHandler _signalHandler;
    std::size_t _receivedCount = 0;
    bool _failed = false;
};
