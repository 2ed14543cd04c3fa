/*
 * Calls the handler with the current media time from a repeating main run loop timer, held from
 * start() until stop() or destruction.
 */
#include "toolkit/TKFrameTicker.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/Clock.h"

TKFrameTicker::TKFrameTicker(Handler handler)
    : _handler(std::make_shared<const Handler>(std::move(handler))) {}

TKFrameTicker::~TKFrameTicker() {
    stop();
}

void TKFrameTicker::start() {
    KS_ASSERT_MAIN_THREAD();
    if (_timer) {
        return;
    }
    _timer = RunLoopTimer::withTimeInterval(kFrameInterval, true, [handler = _handler](RunLoopTimer&) {
        (*handler)(Clock::current().mediaTime());
    });
    RunLoop::main().addTimerForMode(_timer, RunLoopMode::Common);
}

void TKFrameTicker::stop() {
    if (_timer) {
        // Clearing the pointer as well turns isRunning() false and lets a later start() make a new
        // timer.
        _timer->invalidate();
        _timer.reset();
    }
}
