#pragma once

#include "animations/KSUIMainScreenAnimationController.h"

#include <memory>

class KSAlert;
class SWAnimationSettings;

// A transition in which an alert that animates itself shows or hides: the
// animation asks the alert to reach the visibility and finishes, or fails,
// as the alert reports, while the status bar turns to the alert coming in.
// Main thread only.
class KSUIAnimationForAlertAnimationProvider final : public KSUIMainScreenAnimationController {
public:
    static constexpr double kDuration = 0.5;

    // The alert must adopt KSWorkspaceAlertAnimationProviding.
    KSUIAnimationForAlertAnimationProvider(std::shared_ptr<KSWorkspaceTransitionRequest> request,
                                           std::shared_ptr<KSAlert> alert, bool visible);

    // 0.5 s, no delay, default timing.
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

    const std::shared_ptr<KSAlert>& alert() const { return _alert; }
    bool visible() const { return _visible; }

protected:
    void startAnimation() override;

private:
    // The application's status bar takes the colour of the alert coming in
    // (the default colour when none comes), and its time follows that alert.
    void _animateStatusBar();

    const std::shared_ptr<KSAlert> _alert;
    const bool _visible;
};
