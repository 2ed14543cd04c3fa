#pragma once

#include "alerts/KSAlertWindowViewController.h"

// The root view controller of the main screen's alert window: only the UI
// library's full-screen alerts animate in while the device is locked out, nothing autorotates while
// rotation is locked, and the home screen's content is shown again after a
// rotation. Main thread only.
class KSMainScreenAlertWindowViewController final : public KSAlertWindowViewController {
public:
    using KSAlertWindowViewController::KSAlertWindowViewController;

    bool alertWindowCanAnimateInAlert(const KSAlertWindow& window,
                                      const std::shared_ptr<KSAlert>& alert) const override;
    // While the screen waits to light up with the next commit, a remote
    // alert's appearance ends in step with its service's drawing.
    void performEndAppearanceToControllerWithTransitionBlock(const std::shared_ptr<KSAlert>& controller,
                                                             const TransitionBlock& block) override;
    bool shouldAutorotate() const override;
    void didRotateFromInterfaceOrientation(TKInterfaceOrientation fromOrientation) override;
};
