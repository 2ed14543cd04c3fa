#pragma once

#include "animations/KSUIStartupApplicationAnimationController.h"

class KSMainWorkspaceTransitionRequest;
class RWSDisplayRenderOverlay;

// An application comes up under the picture the last run left on screen:
// the picture goes away over the animation settings' time (at once without
// settings) and the animation ends with it. An animation that never starts
// (the application failed to come up) still takes the picture away when it
// is cleaned up, so the screen is never left frozen.
class KSUIStartupFromOverlayAnimationController final : public KSUIStartupApplicationAnimationController {
public:
    // The request is required; the overlay may be null.
    KSUIStartupFromOverlayAnimationController(std::shared_ptr<KSMainWorkspaceTransitionRequest> transitionRequest,
                                              std::shared_ptr<RWSDisplayRenderOverlay> overlay);

    const std::shared_ptr<RWSDisplayRenderOverlay>& overlay() const { return _overlay; }

    void startAnimation() override;

protected:
    void _prepareAnimation() override;
    void _cleanupAnimation() override;

private:
    const std::shared_ptr<RWSDisplayRenderOverlay> _overlay;
};
