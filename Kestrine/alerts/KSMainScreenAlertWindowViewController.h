#pragma once

#include "alerts/KSAlertWindowViewController.h"

#include <memory>

class KSBacklightWorkspaceProvider;

// The root view controller of the main screen's alert window: only the UI
// library's full-screen alerts animate in while the device is locked out, nothing autorotates while
// rotation is locked, and the home screen's content is shown again after a
// rotation. The screen's light and the orientation lock are the main
// workspace's backlight, held weakly: once it has gone, neither holds back
// anything. Main thread only.
class KSMainScreenAlertWindowViewController final : public KSAlertWindowViewController {
public:
    KSMainScreenAlertWindowViewController(std::shared_ptr<TKScreen> screen,
                                          std::weak_ptr<KSBacklightWorkspaceProvider> backlight);

    bool alertWindowCanAnimateInAlert(const KSAlertWindow& window,
                                      const std::shared_ptr<KSAlert>& alert) const override;
    // While the screen waits to light up with the next commit, a remote
    // alert's appearance ends in step with its service's drawing.
    void performEndAppearanceToControllerWithTransitionBlock(const std::shared_ptr<KSAlert>& controller,
                                                             const TransitionBlock& block) override;
    bool shouldAutorotate() const override;
    void didRotateFromInterfaceOrientation(TKInterfaceOrientation fromOrientation) override;

private:
    const std::weak_ptr<KSBacklightWorkspaceProvider> _backlight;
};
