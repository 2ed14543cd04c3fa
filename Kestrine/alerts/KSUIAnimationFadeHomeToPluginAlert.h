#pragma once

#include "alerts/KSUIPluginAlertFadeInAnimationController.h"

// A full-screen plug-in alert fades in over the home screen: its display
// view fades in, or, for a translucent alert, the wallpaper tunnel opens.
// The status bar is left alone. Main thread only.
class KSUIAnimationFadeHomeToPluginAlert final : public KSUIPluginAlertFadeInAnimationController {
public:
    explicit KSUIAnimationFadeHomeToPluginAlert(std::shared_ptr<KSWorkspaceTransitionRequest> request);

protected:
    void startAnimation() override;
};
