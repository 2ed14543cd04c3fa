#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <mutex>

// Watches a signal of the process: each delivery calls the handler with the
// signal number on the main queue, never in signal context (the signal
// handler only writes the number to a pipe that the main run loop reads).
// While a signal has a source, the source's handler replaces the signal's
// action; the action in force before comes back when the last source for it
// is cancelled. A cancelled source's handler never runs again.
class SignalSource final : public Object {
public:
    static std::shared_ptr<SignalSource> withSignal(int signalNumber,
                                                    std::function<void(int signalNumber)> handler);
    ~SignalSource() override;
    SignalSource(const SignalSource&) = delete;
    SignalSource& operator=(const SignalSource&) = delete;

    int signalNumber() const { return _signalNumber; }
    void cancel();
    bool isCancelled() const;

private:
    struct Registry;
    SignalSource(int signalNumber, std::function<void(int)> handler);
    void deliver(int signalNumber);

    const int _signalNumber;
    mutable std::mutex _mutex;
    bool _cancelled = false;
    std::function<void(int)> _handler;
    std::weak_ptr<Registry> _registry;
};
