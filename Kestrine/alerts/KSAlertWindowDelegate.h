#pragma once

#include "graphics/InterfaceOrientation.h"

class KSAlertWindow;

// The rotation defaults of an alert window for no particular alert: answered
// by its alert manager. Main thread only.
class KSAlertWindowDelegate {
public:
    virtual ~KSAlertWindowDelegate() = default;

    virtual bool defaultShouldAutorotateForAlertWindow(const KSAlertWindow& window) const = 0;
    virtual TKInterfaceOrientation
    defaultInterfaceOrientationForPresentationOfAlertWindow(const KSAlertWindow& window) const = 0;
    virtual TKInterfaceOrientationMask
    defaultSupportedInterfaceOrientationsForAlertWindow(const KSAlertWindow& window) const = 0;
};
