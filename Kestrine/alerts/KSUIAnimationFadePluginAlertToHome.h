#pragma once

#include "animations/KSUIMainScreenAnimationController.h"

#include <memory>

class KSAlert;
class SWAnimationSettings;

// A full-screen alert fades out to the home screen after a delay, closing
// its wallpaper tunnel; its display view is told to dismiss as the fade
// starts. Duration and delay come from the alert's deactivation settings.
// The status bar, alert items and overlays are left alone. Main thread only.
class KSUIAnimationFadePluginAlertToHome final : public KSUIMainScreenAnimationController {
public:
    explicit KSUIAnimationFadePluginAlertToHome(std::shared_ptr<KSWorkspaceTransitionRequest> request);

    TimeInterval animationDuration() const;
    TimeInterval animationDelay() const;
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

protected:
    void startAnimation() override;

private:
    const std::shared_ptr<KSAlert> _alert;
};
