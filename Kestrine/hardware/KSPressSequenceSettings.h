#pragma once

#include <cstddef>

// The timing rules of a press sequence (durations in seconds), all zero when
// made. A hold or gap is judged against the defaults until a reference press
// applies, then within its variance of that press; the last presses (the
// growth terms) lie within the variance of the extremes of every press so far.
struct KSPressSequenceSettings {
    std::size_t numberOfPresses = 0;
    double maxDefaultPressDownDuration = 0;
    double maxDefaultPressUpDuration = 0;
    // Hold plus gap, press-down to next press-down; -1: no such bound.
    double maxDownToDownDuration = 0;
    std::size_t indexOfPressDownToUseForVarianceAndGrowth = 0;
    std::size_t numberOfPressDownGrowthTerms = 0;
    std::size_t indexOfPressUpToUseForVarianceAndGrowth = 0;
    std::size_t numberOfPressUpGrowthTerms = 0;
    double pressDownVariance = 0;
    double pressUpVariance = 0;
};
