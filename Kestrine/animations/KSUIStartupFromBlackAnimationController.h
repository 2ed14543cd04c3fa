#pragma once

#include "animations/KSUIStartupApplicationAnimationController.h"

class KSMainWorkspaceTransitionRequest;
class KSSecureWindow;
class TKView;

// An application comes up on a black screen: its content sits behind an
// opaque black view in the window "FadeWindow", in front of everything else,
// and the black view fades out once the application is ready.
class KSUIStartupFromBlackAnimationController final : public KSUIStartupApplicationAnimationController {
public:
    static constexpr const char* kFadeWindowName = "FadeWindow";

    explicit KSUIStartupFromBlackAnimationController(std::shared_ptr<KSMainWorkspaceTransitionRequest> transitionRequest);

    // One per process, made on first use, shown with alpha 1.
    static std::shared_ptr<KSSecureWindow> fadeWindow();

    const std::shared_ptr<TKView>& blackView() const { return _blackView; }

    void startAnimation() override;

protected:
    std::shared_ptr<TKWindow> _getTransitionWindow() const override;
    void _setHidden(bool hidden) override;
    void _prepareAnimation() override;
    void _cleanupAnimation() override;

private:
    std::shared_ptr<TKView> _internalContainerView;
    std::shared_ptr<TKView> _blackView;
};
