/*
 * Builds and prints the value that describes a running cover transition.
 */
#include "cover/KSFoyerTransitionContext.h"

#include <string>

// The fields follow the struct's order, not the parameters'. A value of 1.3 in the interval 0 to 1
// becomes 1.
KSFoyerTransitionContext KSFoyerTransitionContextMake(const SWInterval& interval, std::int64_t mode, double value) {
    return KSFoyerTransitionContext{SWIntervalClip(interval, value), interval, mode};
}

std::string KSFoyerTransitionContextDescription(const KSFoyerTransitionContext& context) {
    return "<KSFoyerTransitionContext; value = " + std::to_string(context.value) +
           "; interval = " + context.interval.description() + "; mode = " + std::to_string(context.mode) + ">";
}
