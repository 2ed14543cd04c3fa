#include "base/KSSteppedAnimationTimingFunction.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKMediaTimingFunction.h"

#include <algorithm>
#include <fmt/format.h>

KSSteppedAnimationTimingFunction::KSSteppedAnimationTimingFunction(
    std::shared_ptr<const TKMediaTimingFunction> timingFunction, double start, double end)
    : _timingFunction(std::move(timingFunction)) {
    KS_PARAMETER_ASSERT(_timingFunction != nullptr);
    KS_ASSERT(start < end, fmt::format("Invalid timing interval for function ({:f}, {:f})", start, end));
    _constrainedRange.start = std::clamp(start, 0.0, 1.0);
    _constrainedRange.duration = std::clamp(end, 0.0, 1.0) - _constrainedRange.start;
}

double KSSteppedAnimationTimingFunction::valueAtPercentage(double percentage) const {
    const double start = _constrainedRange.start;
    const double duration = _constrainedRange.duration;
    double input;
    if (percentage < start) {
        input = 0;
    } else if (percentage > start + duration) {
        input = 1;
    } else {
        // An interval clamped to nothing (both ends above 1, say) has no course to run.
        input = duration > 0 ? (std::clamp(percentage, 0.0, 1.0) - start) / duration : 1;
    }
    return _timingFunction->solve(static_cast<float>(input));
}
