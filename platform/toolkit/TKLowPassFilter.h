#pragma once

// One step of a linear low-pass filter over numbers: the new value moves from
// `previous` toward `next`, keeping `factor` (0 to 1) of the previous value.
// Repeated steps toward a fixed value converge on it.
inline double TKLowPassFilterValue(double previous, double next, double factor) {
    return previous * factor + next * (1.0 - factor);
}
