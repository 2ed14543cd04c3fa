/*
 * Drives a target from one repeating run-loop timer aligned to the 60 Hz media-time grid. Changes
 * of interval or pause go through _reschedule(), which drops the old timer and builds another if
 * the link is valid, unpaused and in a run loop. The timer's block works out the timestamp first
 * and then ticks, so the target reads the time of its own frame.
 */
#include "toolkit/TKDisplayLink.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"

#include <algorithm>
#include <cmath>

namespace {

// Media times this close to a frame of the grid count as on it (sums of
// small intervals are not exact).
constexpr double kGridTolerance = 1e-6;

} // namespace

std::shared_ptr<TKDisplayLink> TKDisplayLink::displayLinkWithTarget(Target target) {
    KS_PARAMETER_ASSERT(target != nullptr);
    return std::shared_ptr<TKDisplayLink>(new TKDisplayLink(std::move(target)));
}

TKDisplayLink::TKDisplayLink(Target target) : _target(std::make_shared<const Target>(std::move(target))) {}

TKDisplayLink::~TKDisplayLink() {
    _stopTimer();
}

void TKDisplayLink::addToRunLoopForMode(RunLoop& runLoop, RunLoopMode mode) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(_runLoop == nullptr || _runLoop == &runLoop);
    if (!_valid || std::find(_modes.begin(), _modes.end(), mode) != _modes.end()) {
        return;
    }
    _runLoop = &runLoop;
    _modes.push_back(mode);
    // One timer serves all modes, so they share the same frames. A paused link has no timer here:
    // the mode is only remembered, and unpausing adds it.
    if (_timer) {
        runLoop.addTimerForMode(_timer, mode);
    } else {
        _reschedule();
    }
}

void TKDisplayLink::setFrameInterval(long interval) {
    KS_PARAMETER_ASSERT(interval >= 1);
    _preferredFramesPerSecond = 0;
    if (interval != _frameInterval) {
        _frameInterval = interval;
        _reschedule();
    }
}

void TKDisplayLink::setPreferredFramesPerSecond(long framesPerSecond) {
    KS_PARAMETER_ASSERT(framesPerSecond >= 0);
    const long interval = framesPerSecond == 0
                              ? 1
                              : std::max(1L, std::lround(static_cast<double>(kMaximumFramesPerSecond) /
                                                         static_cast<double>(framesPerSecond)));
    setFrameInterval(interval);
    // Set last, because setFrameInterval() clears the rate. A rate of 40 gives 60 / 40 = 1.5,
    // rounded to interval 2, yet still reads back as 40.
    _preferredFramesPerSecond = framesPerSecond;
}

void TKDisplayLink::setPaused(bool paused) {
    if (paused != _paused) {
        _paused = paused;
        _reschedule();
    }
}

void TKDisplayLink::invalidate() {
    // Nothing sets this back to true, so a later add to a run loop does nothing.
    _valid = false;
    _stopTimer();
    _modes.clear();
    _runLoop = nullptr;
    _target.reset();
}

void TKDisplayLink::_stopTimer() {
    if (_timer) {
        _timer->invalidate();
        _timer.reset();
    }
}

// A new timer whose first fire is the next frame of the 60 Hz grid, then
// every frame interval after it.
void TKDisplayLink::_reschedule() {
    _stopTimer();
    if (!_valid || _paused || !_runLoop) {
        return;
    }
    Clock& clock = Clock::current();
    const TimeInterval now = clock.mediaTime();
    // At media time 0.025 the grid position is 1.5, so the first frame is 2/60. A time already on
    // the grid gets the following frame.
    const TimeInterval firstFrame =
        (std::floor(now / kRefreshInterval + kGridTolerance) + 1) * kRefreshInterval;
    const TimeInterval period = static_cast<double>(_frameInterval) * kRefreshInterval;
    // The loop keeps the link alive through the timer's block while it ticks.
    std::shared_ptr<TKDisplayLink> self = sharedFromThis<TKDisplayLink>();
    _timer = RunLoopTimer::withFireDate(
        clock.now().dateByAddingTimeInterval(firstFrame - now), period, true,
        [self, firstFrame, period](RunLoopTimer&) {
            const TimeInterval elapsed = Clock::current().mediaTime() - firstFrame;
            // Rounds down to the last frame due. With period 1/30 and first frame 0.1, a fire at
            // 0.18 is 2.4 periods late and is stamped 0.1 + 2/30.
            self->_timestamp = firstFrame + std::floor(elapsed / period + kGridTolerance) * period;
            self->_tick();
        });
    for (RunLoopMode mode : _modes) {
        _runLoop->addTimerForMode(_timer, mode);
    }
}

void TKDisplayLink::_tick() {
    if (!_valid || _paused) {
        return;
    }
    // The local copy keeps the function alive while it runs, even if it calls invalidate(), which
    // resets _target.
    const std::shared_ptr<const Target> target = _target;
    (*target)(*this);
}
