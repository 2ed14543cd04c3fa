#pragma once

#include "sillwork/SWInterval.h"

#include <cstdint>
#include <string>

// A running cover transition: how far it has gone (in page units) within the
// interval from the page it leaves to the page it moves towards, and the
// scroll mode that drives it (0 when nothing scrolls).
struct KSFoyerTransitionContext {
    double value = 0;
    SWInterval interval;
    std::int64_t mode = 0;
    friend bool operator==(const KSFoyerTransitionContext&, const KSFoyerTransitionContext&) = default;
};

// The value is clipped into the interval.
KSFoyerTransitionContext KSFoyerTransitionContextMake(const SWInterval& interval, std::int64_t mode, double value);
std::string KSFoyerTransitionContextDescription(const KSFoyerTransitionContext& context);

// Told of the transitions that a paging view runs.
class KSFoyerViewDelegate {
public:
    virtual ~KSFoyerViewDelegate() = default;

    virtual void transitionSourceWillBeginWithType(std::int64_t type) = 0;
    virtual void transitionSourceDidUpdateTransitionWithContext(const KSFoyerTransitionContext& context) = 0;
    virtual void transitionSourceDidEndWithContext(const KSFoyerTransitionContext& context) = 0;
};
