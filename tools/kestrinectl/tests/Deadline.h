#pragma once

#include <algorithm>
#include <ctime>

// The tests' bounded waits on the programs they run and the X server: a
// deadline is a time of the monotonic clock, in seconds.
inline double monotonicSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// What is left until `deadline`, for poll().
inline int millisecondsUntil(double deadline) {
    return std::max(0, static_cast<int>((deadline - monotonicSeconds()) * 1000));
}
