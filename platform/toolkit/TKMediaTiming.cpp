/*
 * Converts between parent and local time and works out what an animation shows at a given moment.
 * Sampling derives the active interval from the duration and repeats, sets phase and visibility
 * from it, then splits the time into an iteration and a position within it. The chain functions
 * apply the same conversions level by level, inwards from the root or back out again. Nothing is
 * kept between calls.
 */
#include "toolkit/TKMediaTiming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr TimeInterval kInfinity = std::numeric_limits<TimeInterval>::infinity();
// An end this close to an iteration boundary is that iteration's end, not the
// next one's start (repeat counts times durations are rarely exact).
constexpr double kBoundaryTolerance = 1e-9;

bool isFillingForwards(TKMediaTimingFillMode mode) {
    return mode == TKMediaTimingFillMode::Forwards || mode == TKMediaTimingFillMode::Both;
}

bool isFillingBackwards(TKMediaTimingFillMode mode) {
    return mode == TKMediaTimingFillMode::Backwards || mode == TKMediaTimingFillMode::Both;
}

} // namespace

TimeInterval TKMediaTiming::localTimeForParentTime(TimeInterval parentTime) const {
    if (speed == 0) {
        return timeOffset;
    }
    return (parentTime - beginTime) * speed + timeOffset;
}

std::optional<TimeInterval> TKMediaTiming::parentTimeForLocalTime(TimeInterval localTime) const {
    if (speed == 0) {
        return std::nullopt;
    }
    // Undoes localTimeForParentTime: with begin 10, speed 2 and offset 1, parent 13 gives local 7,
    // and 10 + (7 - 1) / 2 is 13 again.
    return beginTime + (localTime - timeOffset) / speed;
}

TimeInterval TKMediaTiming::iterationDuration() const {
    // Written as a negation so that a NaN duration also counts as zero.
    if (!(duration > 0)) {
        return 0;
    }
    return autoreverses ? 2 * duration : duration;
}

TimeInterval TKMediaTiming::activeDuration() const {
    TimeInterval iteration = iterationDuration();
    if (iteration == 0) {
        return 0;
    }
    // A repeat duration takes precedence over a repeat count. By count, a 2 s autoreversing
    // animation repeated 1.5 times lasts 4 * 1.5 = 6 s.
    if (repeatDuration > 0) {
        return repeatDuration;
    }
    if (repeatCount > 0) {
        return std::isinf(repeatCount) ? kInfinity : iteration * repeatCount;
    }
    return iteration;
}

TimeInterval TKMediaTiming::endTime() const {
    if (speed > 0) {
        TimeInterval active = activeDuration();
        return std::isinf(active) ? kInfinity : *parentTimeForLocalTime(active);
    }
    if (speed < 0) {
        // Local time runs downwards here, so the interval is left at its start, local time 0, even
        // when it repeats for ever.
        return *parentTimeForLocalTime(0);
    }
    return kInfinity;
}

TKMediaTimingSample TKMediaTiming::sampleAtLocalTime(TimeInterval localTime) const {
    TKMediaTimingSample sample;
    const TimeInterval active = activeDuration();
    // NaN is treated as before the start. The sample's defaults, iteration 0 and progress 0,
    // already describe the start state.
    if (localTime < 0 || std::isnan(localTime)) {
        sample.phase = TKMediaTimingPhase::Before;
        sample.isShown = isFillingBackwards(fillMode);
        return sample;
    }
    bool atEnd = localTime >= active;
    sample.phase = atEnd ? TKMediaTimingPhase::After : TKMediaTimingPhase::Active;
    sample.isShown = !atEnd || isFillingForwards(fillMode);

    const TimeInterval iteration = iterationDuration();
    if (iteration == 0) {
        // Nothing to run through: the end state at once.
        sample.progress = autoreverses ? 0 : 1;
        return sample;
    }
    // Any time past the end is held at the end, so a forwards fill keeps showing the last state.
    const TimeInterval time = atEnd ? active : localTime;
    double index = std::floor(time / iteration);
    TimeInterval within = time - index * iteration;
    // With a duration of 2 repeated 3 times, the end at 6 splits into iteration 3 at 0; this turns
    // it into iteration 2 at 2, so progress is 1 instead of jumping back to 0.
    if (atEnd && index >= 1 && within <= iteration * kBoundaryTolerance) {
        index -= 1;
        within = iteration;
    }
    sample.iteration = index;
    // With a duration of 2, time 3 of the 4 s iteration folds to 4 - 3 = 1, progress 0.5. The
    // turning point itself still belongs to the way out.
    if (autoreverses && within > duration) {
        sample.isReversed = true;
        within = iteration - within;
    }
    sample.progress = std::clamp(within / duration, 0.0, 1.0);
    return sample;
}

TimeInterval TKMediaTiming::localTimeForMediaTime(const std::vector<TKMediaTiming>& chain,
                                                  TimeInterval mediaTime) {
    TimeInterval time = mediaTime;
    for (const TKMediaTiming& timing : chain) {
        time = timing.localTimeForParentTime(time);
    }
    return time;
}

std::optional<TimeInterval> TKMediaTiming::mediaTimeForLocalTime(const std::vector<TKMediaTiming>& chain,
                                                                 TimeInterval localTime) {
    TimeInterval time = localTime;
    for (auto level = chain.rbegin(); level != chain.rend(); ++level) {
        std::optional<TimeInterval> parentTime = level->parentTimeForLocalTime(time);
        if (!parentTime) {
            // One frozen level is enough to leave the whole chain without an answer.
            return std::nullopt;
        }
        time = *parentTime;
    }
    return time;
}
