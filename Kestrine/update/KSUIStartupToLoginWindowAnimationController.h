#pragma once

#include "animations/KSUIMainScreenAnimationController.h"
#include "update/KSLoginAppContainerViewControllerObserver.h"

#include <memory>

class KSMainWorkspaceTransitionRequest;
class KSSecureWindow;
class RWSDisplayRenderOverlay;
class SWTransaction;

// The login window comes up after a logout: the animation waits until the
// login application has finished launching, then the last session's picture
// fades away over black, and the black fades out, in the window
// "BootToLoginWindow" in front of the lock screen.
class KSUIStartupToLoginWindowAnimationController final : public KSUIMainScreenAnimationController,
                                                          public KSLoginAppContainerViewControllerObserver {
public:
    static constexpr const char* kWindowName = "BootToLoginWindow";
    static constexpr const char* kWaitMilestone = "WaitForLoginWindowToFinishLaunchingMilestone";

    // The overlay (may be null) is the last session's picture still on screen.
    static std::shared_ptr<KSUIStartupToLoginWindowAnimationController>
    withTransitionRequestOverlay(std::shared_ptr<KSMainWorkspaceTransitionRequest> transitionRequest,
                                 std::shared_ptr<RWSDisplayRenderOverlay> overlay);

    // One per process, made on first use; it takes no touches.
    static std::shared_ptr<KSSecureWindow> transitionWindow();

    const std::shared_ptr<RWSDisplayRenderOverlay>& persistentSnapshotOverlay() const { return _overlay; }
    // 0.5 s.
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

    void
    loginAppDidFinishLaunching(const std::shared_ptr<KSLoginAppContainerViewController>& container) override;

    void startAnimation() override;

    // Use withTransitionRequestOverlay.
    KSUIStartupToLoginWindowAnimationController(
        std::shared_ptr<KSMainWorkspaceTransitionRequest> transitionRequest,
        std::shared_ptr<RWSDisplayRenderOverlay> overlay);

protected:
    std::shared_ptr<TKWindow> _getTransitionWindow() const override;
    void _setHidden(bool hidden) override;
    bool _shouldDismissBanner() const override { return false; }
    void _cleanupAnimation() override;

private:
    const std::shared_ptr<RWSDisplayRenderOverlay> _overlay;
    std::shared_ptr<SWTransaction> _waitForLoginAppToFinishLaunchingTransaction;
};
