#pragma once

#include "animations/KSUIMainScreenAnimationController.h"

class KSMainWorkspaceTransitionRequest;
class RWSDisplayRenderOverlay;

// The first screen is the home screen: the home content comes back and the
// icons fly into their places; a picture the last run left on screen fades
// away over them. Nothing may be activating.
class KSUIStartupToHomescreenAnimationController final : public KSUIMainScreenAnimationController {
public:
    // The overlay (may be null) is the last run's picture still on screen.
    KSUIStartupToHomescreenAnimationController(std::shared_ptr<KSMainWorkspaceTransitionRequest> transitionRequest,
                                               std::shared_ptr<RWSDisplayRenderOverlay> overlay);

    const std::shared_ptr<RWSDisplayRenderOverlay>& persistentSnapshotOverlay() const { return _overlay; }
    // 0.75 s behind an overlay, so that it has begun fading first; 0 otherwise.
    double _animationDelay() const;
    // 0.5 s plus the delay.
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

    void startAnimation() override;

protected:
    bool _shouldDismissBanner() const override { return false; }
    void _cleanupAnimation() override;

private:
    const std::shared_ptr<RWSDisplayRenderOverlay> _overlay;
};
