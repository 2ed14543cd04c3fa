#pragma once

#include "animations/KSUIMainScreenAnimationController.h"

#include <memory>

class KSAlertManager;
class KSRemoteAlertAdapter;
class SWAnimationSettings;

// The main app switcher plays its own dismissal towards the card of the
// remote alert coming in; the alert's wallpaper tunnel and background style
// are applied at clean-up, once the alert is the active one. The screen does
// not rotate meanwhile. Main thread only.
class KSUIAnimationSwitcherDismissToRemoteAlert final : public KSUIMainScreenAnimationController {
public:
    static constexpr const char* kRotationLockReason = "KSDisableSwitcherRotationForAlertActivation";

    // The alert to activate must represent a KSRemoteAlertAdapter.
    explicit KSUIAnimationSwitcherDismissToRemoteAlert(std::shared_ptr<KSWorkspaceTransitionRequest> request);

    // 0.5 s: the switcher times its own dismissal.
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

protected:
    void _prepareAnimation() override;
    void startAnimation() override;
    void _cleanupAnimation() override;

private:
    const std::shared_ptr<KSRemoteAlertAdapter> _alert;
    const std::shared_ptr<KSAlertManager> _alertManager;
};
