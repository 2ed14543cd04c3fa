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

// Something that runs a cover transition (the root view's paging, the root
// controller itself) and reports it to a KSFoyerViewDelegate.
class KSFoyerViewTransitionSource {
public:
    virtual ~KSFoyerViewTransitionSource() = default;
    // The name that goes into rebuild reasons and log lines.
    virtual std::string transitionSourceIdentifier() const = 0;
    virtual bool isTransitioning() const = 0;
    virtual const KSFoyerTransitionContext& transitionContext() const = 0;
    // The source then reports the end of its transition.
    virtual void cancelTransition() = 0;
};

// Told of the transitions that the cover's transition sources run, in the
// order begin, updates, end.
class KSFoyerViewDelegate {
public:
    virtual ~KSFoyerViewDelegate() = default;
    virtual void transitionSourceWillBeginWithType(KSFoyerViewTransitionSource& source, std::int64_t type) = 0;
    virtual void transitionSourceDidUpdateTransitionWithContext(KSFoyerViewTransitionSource& source,
                                                                const KSFoyerTransitionContext& context) = 0;
    virtual void transitionSourceDidEndWithContext(KSFoyerViewTransitionSource& source,
                                                   const KSFoyerTransitionContext& context) = 0;
};
