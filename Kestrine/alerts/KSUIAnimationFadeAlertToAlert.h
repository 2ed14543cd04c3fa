#pragma once

#include "animations/KSUIMainScreenAnimationController.h"

#include <memory>

class KSAlert;
class KSAlertManager;
class SWAnimationSettings;

// A new alert's display view fades in above the alert it replaces; a
// translucent new alert opens its wallpaper tunnel as it fades in, and the
// overlays hosted under the old alert come fully back. Main thread only.
class KSUIAnimationFadeAlertToAlert final : public KSUIMainScreenAnimationController {
public:
    explicit KSUIAnimationFadeAlertToAlert(std::shared_ptr<KSWorkspaceTransitionRequest> request);

    // 0.3 s.
    TimeInterval _animationDuration() const;
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

protected:
    void _prepareAnimation() override;
    void startAnimation() override;

private:
    const std::shared_ptr<KSAlertManager> _alertManager;
    const std::shared_ptr<KSAlert> _fromAlert;
    const std::shared_ptr<KSAlert> _toAlert;
    bool _alertIsTransparent = false;
};
