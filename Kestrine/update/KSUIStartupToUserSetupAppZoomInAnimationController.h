#pragma once

#include "animations/KSUIStartupApplicationAnimationController.h"

#include <memory>

class KSMainWorkspaceTransitionRequest;
class KSSecureWindow;
class RWSDisplayRenderOverlay;
class TKView;

// Setup of a new user at the login window: the setup application zooms in
// from five times its size, fading in over white, while a picture of the
// screen as it was (the last session's picture, taken away at once) fades
// out. With reduce motion on it only fades in. Runs in the window
// "LoginBootToSetupAppZoomIn", above the lock screen, and only for the setup
// application in the primary role (anything else is a programming error).
class KSUIStartupToUserSetupAppZoomInAnimationController final
    : public KSUIStartupApplicationAnimationController {
public:
    static constexpr const char* kWindowName = "LoginBootToSetupAppZoomIn";
    static constexpr double kZoomScale = 5;
    static constexpr double kZoomDuration = 0.5;
    static constexpr double kSnapshotFadeDuration = 1.0 / 3.0;

    KSUIStartupToUserSetupAppZoomInAnimationController(
        std::shared_ptr<KSMainWorkspaceTransitionRequest> transitionRequest,
        std::shared_ptr<RWSDisplayRenderOverlay> overlay);

    // One per process, made on first use.
    static std::shared_ptr<KSSecureWindow> transitionWindow();

    const std::shared_ptr<RWSDisplayRenderOverlay>& persistentSnapshotOverlay() const { return _overlay; }
    const std::shared_ptr<TKView>& snapshotView() const { return _snapshotView; }
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

    void startAnimation() override;
    void _finishedZooming();

protected:
    std::shared_ptr<TKWindow> _getTransitionWindow() const override;
    void _setHidden(bool hidden) override;
    void _prepareAnimation() override;
    void _cleanupAnimation() override;

private:
    const std::shared_ptr<RWSDisplayRenderOverlay> _overlay;
    std::shared_ptr<TKView> _snapshotView;
};
