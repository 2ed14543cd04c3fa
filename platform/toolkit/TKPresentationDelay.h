#pragma once

#include "foundation/Date.h"

#include <cstdint>
#include <functional>
#include <memory>

// Holds a view controller's presentation back while it gets ready (a remote
// view connecting, say), for a limited time. The owner begins the delay with
// a longest wait and a handler for when that wait runs out, and ends it once
// ready. When the wait runs out the delay ends and the handler hears it.
// Beginning again replaces the running delay. Main thread only; the wait
// runs on the main queue's clock.
class TKPresentationDelay final {
public:
    using CancellationHandler = std::function<void()>;

    TKPresentationDelay();
    ~TKPresentationDelay();
    TKPresentationDelay(const TKPresentationDelay&) = delete;
    TKPresentationDelay& operator=(const TKPresentationDelay&) = delete;

    void begin(TimeInterval timeout, CancellationHandler cancellationHandler);
    // Nothing when no delay is held.
    void end();
    bool isDelaying() const { return _state->delaying; }

private:
    struct State {
        bool delaying = false;
        // Each delay's number: the wait of an ended one does nothing.
        std::uint64_t generation = 0;
        CancellationHandler cancellationHandler;
    };
    std::shared_ptr<State> _state;
};
