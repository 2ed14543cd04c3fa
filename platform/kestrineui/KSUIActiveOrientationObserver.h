#pragma once

#include "graphics/InterfaceOrientation.h"

// Told by the application object when the active interface orientation of
// the main screen changes.
class KSUIActiveOrientationObserver {
public:
    virtual ~KSUIActiveOrientationObserver() = default;
    virtual void activeInterfaceOrientationWillChangeToOrientation(TKInterfaceOrientation orientation) = 0;
    virtual void activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
        TKInterfaceOrientation orientation, double duration, TKInterfaceOrientation fromOrientation) = 0;
};
