#pragma once

#include "toolkit/TKViewController.h"

#include "kestrineui/KSUIActiveOrientationObserver.h"

#include <set>
#include <string>

// The root view controller of the home-screen window. It decides whether the
// home screen turns with the device (never while the user is touching,
// scrolling or dragging icons, or while any reason forbids it) and turns the
// window's interface with the application's active orientation, laying the
// icons out for the new orientation. Main thread only.
class KSHomeScreenViewController final : public TKViewController, public KSUIActiveOrientationObserver {
public:
    // Portrait only when the home screen does not rotate on this device.
    TKInterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override;

    // Turns the window's interface to `orientation` now, over `duration`.
    void forceIconInterfaceOrientationDuration(TKInterfaceOrientation orientation, double duration);
    // A set of reasons, not a count: forbidding twice and allowing once allows.
    // When the last reason goes, the window catches up with the active
    // orientation (without animation after disableAnimationForNextIconRotation).
    void setAllowIconRotationForReason(bool allow, const std::string& reason);
    void disableAnimationForNextIconRotation() { _disableAnimationForNextIconRotation = true; }
    bool allowsIconRotation() const { return _iconRotationPreventionReasons.empty(); }

    // --- The application's active orientation
    void activeInterfaceOrientationWillChangeToOrientation(TKInterfaceOrientation) override {}
    void activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
        TKInterfaceOrientation orientation, double duration, TKInterfaceOrientation fromOrientation) override;

    void loadView() override;

    // Turns when the home screen may, to an orientation it supports: also
    // for what held a turn back (a scroll of the pages) once it has ended.
    void _updateInterfaceOrientationFromActiveInterfaceOrientation(bool animated);

private:
    friend struct KSHomeScreenViewControllerTestApi;

    void _rotateToInterfaceOrientationDuration(TKInterfaceOrientation orientation, double duration);

    std::set<std::string> _iconRotationPreventionReasons;
    bool _disableAnimationForNextIconRotation = false;
    bool _notingOwnTurn = false;
};
