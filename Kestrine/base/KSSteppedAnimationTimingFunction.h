#pragma once

#include "foundation/Object.h"

#include <memory>

class TKMediaTimingFunction;

// A part of a transition, in fractions of the whole.
struct KSNormalizedTransitionInterval {
    double start = 0;
    double duration = 1;
};

// A timing curve confined to a part of a transition: before the part it
// stays at its start value, after it at its end value, and within it runs
// its whole course.
class KSSteppedAnimationTimingFunction final : public Object {
public:
    // `start` must be below `end`; both are clamped to 0...1.
    KSSteppedAnimationTimingFunction(std::shared_ptr<const TKMediaTimingFunction> timingFunction, double start,
                                     double end);

    const std::shared_ptr<const TKMediaTimingFunction>& timingFunction() const { return _timingFunction; }
    KSNormalizedTransitionInterval constrainedRange() const { return _constrainedRange; }

    // The curve's value at the transition's overall percentage.
    double valueAtPercentage(double percentage) const;

private:
    std::shared_ptr<const TKMediaTimingFunction> _timingFunction;
    KSNormalizedTransitionInterval _constrainedRange;
};
