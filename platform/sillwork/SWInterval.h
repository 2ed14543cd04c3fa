#pragma once

#include <string>

// An interval of doubles from a start to an end, each end inclusive or not.
// The end may lie below the start (an interval that runs downwards, like a
// scroll from page 2 back to page 1).
struct SWInterval {
    double start = 0;
    bool startInclusive = true;
    double end = 0;
    bool endInclusive = true;

    // "[0, 1]", "(0, 1]", "[2, 1)".
    std::string description() const;
    friend bool operator==(const SWInterval&, const SWInterval&) = default;
};

enum class SWIntervalOrdering { Ascending = -1, Same = 0, Descending = 1 };

// Whether the interval runs up, down, or nowhere (start and end equal by
// SWFloatEqualToFloat: a degenerate interval).
SWIntervalOrdering SWIntervalOrder(const SWInterval& interval);

// How far `value` lies along the interval: 0 at the start, 1 at the end,
// beyond those outside it (not clamped). 1 for a degenerate interval, whose
// whole way is covered at once.
double SWIntervalFractionForValue(const SWInterval& interval, double value);
// The value `fraction` of the way from the start to the end.
double SWIntervalValueForFraction(const SWInterval& interval, double fraction);

// The value moved into the interval: the nearest end when it lies outside,
// and, for an end that is not inclusive, the nearest double inside it.
double SWIntervalClip(const SWInterval& interval, double value);

// The value clipped into `interval`, then clipped into `subInterval`, and
// mapped by its fraction along `subInterval` onto `outputInterval`: a
// progress that only starts to count within part of its range.
double SWIntervalSubIntervalValueForValue(const SWInterval& interval, const SWInterval& subInterval,
                                          const SWInterval& outputInterval, double value);
