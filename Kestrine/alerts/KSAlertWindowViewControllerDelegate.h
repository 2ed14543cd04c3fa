#pragma once

#include "graphics/InterfaceOrientation.h"

class KSAlertWindowViewController;

// The rotation defaults of an alert window's root view controller while no
// alert is in front: answered by the window. Main thread only.
class KSAlertWindowViewControllerDelegate {
public:
    virtual ~KSAlertWindowViewControllerDelegate() = default;

    virtual bool defaultShouldAutorotateForAlertWindowViewController(
        const KSAlertWindowViewController& controller) const = 0;
    virtual TKInterfaceOrientation defaultInterfaceOrientationForPresentationOfAlertWindowViewController(
        const KSAlertWindowViewController& controller) const = 0;
    virtual TKInterfaceOrientationMask defaultSupportedInterfaceOrientationsForAlertWindowViewController(
        const KSAlertWindowViewController& controller) const = 0;
};
