#pragma once

#include <cstdint>

// How far a system gesture's recognizer has gone, for the transaction the
// gesture drives: the hardware area's recognizers that drive one implement it
// (`KSScrunchSystemGestureRecognizer`). Main thread only.
class KSSystemGestureProgress {
public:
    virtual ~KSSystemGestureProgress() = default;

    // 0 while possible, else the motion as a fraction of the animation distance.
    virtual double cumulativePercentage() const = 0;
    // 1 when the motion projected over `interval` seconds completes the gesture, else -1.
    virtual std::int64_t projectedCompletionTypeForInterval(double interval) const = 0;
};
