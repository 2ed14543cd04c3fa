#pragma once

#include "search/KSSearchEtceteraModes.h"
#include "workspace/KSViewControllerTransitioning.h"

// An animator of the shared search controller's mode changes: it knows the
// mode being entered and the host style.
class KSSearchEtceteraIsolatedViewControllerAnimatedTransitioning
    : public KSViewControllerInteractiveAnimatedTransitioning {
public:
    virtual KSSearchEtceteraViewControllerModes destinationMode() const = 0;
    virtual void setDestinationMode(KSSearchEtceteraViewControllerModes mode) = 0;
    virtual KSSearchEtceteraStyle transitionStyle() const = 0;
    virtual void setTransitionStyle(KSSearchEtceteraStyle style) = 0;
};
