#pragma once

#include "foundation/Date.h"

#include <optional>
#include <vector>

// What an animation shows outside its active interval: nothing (the
// animation is removed from the picture), its end state after it, its start
// state before it, or both.
enum class TKMediaTimingFillMode { Removed = 0, Forwards = 1, Backwards = 2, Both = 3 };

// Where a local time falls relative to the active interval [0, active duration).
enum class TKMediaTimingPhase { Before, Active, After };

// An animation's state at one of its local times.
struct TKMediaTimingSample {
    TKMediaTimingPhase phase = TKMediaTimingPhase::Before;
    // Active, or filled on the side the time falls on.
    bool isShown = false;
    // The repetition the state belongs to, from 0.
    double iteration = 0;
    // How far along the simple duration, 0...1, with the autoreversed leg
    // already turned back (0.75 on the way back is 0.25).
    double progress = 0;
    // True on the way back of an autoreversing iteration.
    bool isReversed = false;
};

// The timing shared by layers and animations.
//
// Time is hierarchical: every object turns its parent's time into its own
// local time by
//     local = (parent - beginTime) x speed + timeOffset,
// the media time being the parent of the root. A layer with speed 0 is frozen
// at its time offset, whatever the clock says; with speed 0 and a time offset
// of 0.2 everything under it shows the state 0.2 s into its animations.
//
// An animation is active while its local time is in [0, activeDuration()):
// one iteration lasts `duration` (twice that when it autoreverses), repeated
// `repeatCount` times (fractions count; HUGE_VALF repeats for ever) or for
// `repeatDuration` seconds when that is set. Outside the active interval the
// fill mode decides whether it shows its start (before) or end (after) state.
// A time offset shifts the active interval; it does not wrap around it.
struct TKMediaTiming {
    TimeInterval beginTime = 0;
    TimeInterval duration = 0;
    float speed = 1;
    TimeInterval timeOffset = 0;
    float repeatCount = 0;
    TimeInterval repeatDuration = 0;
    bool autoreverses = false;
    TKMediaTimingFillMode fillMode = TKMediaTimingFillMode::Removed;

    TimeInterval localTimeForParentTime(TimeInterval parentTime) const;
    // The parent time at which the local time is reached; nullopt while
    // speed is 0 (time stands still).
    std::optional<TimeInterval> parentTimeForLocalTime(TimeInterval localTime) const;

    // One iteration: the duration, doubled when autoreversing.
    TimeInterval iterationDuration() const;
    // The whole active interval; infinity when it repeats for ever, 0 when
    // the duration is not positive.
    TimeInterval activeDuration() const;
    // The parent time at which the local time leaves the active interval in
    // the direction it runs (past its end at a positive speed, before its
    // start at a negative one); infinity when it never does (speed 0, or an
    // endless animation running forwards).
    TimeInterval endTime() const;

    TKMediaTimingSample sampleAtLocalTime(TimeInterval localTime) const;
    TKMediaTimingSample sampleAtParentTime(TimeInterval parentTime) const {
        return sampleAtLocalTime(localTimeForParentTime(parentTime));
    }

    // The local time of the innermost of a chain of timings (outermost first:
    // the root layer, its sublayer, ..., the layer itself) at a media time.
    static TimeInterval localTimeForMediaTime(const std::vector<TKMediaTiming>& chain,
                                              TimeInterval mediaTime);
    // The media time at which the innermost of the chain reaches a local time;
    // nullopt when some level is frozen (speed 0).
    static std::optional<TimeInterval> mediaTimeForLocalTime(const std::vector<TKMediaTiming>& chain,
                                                             TimeInterval localTime);
};
