#pragma once

#include "car/KSUICorvidScreenAnimationController.h"

#include <memory>

class TKView;

// The base of the animations that take the car screen out of a lock-out
// screen (or, at the very first moment, nothing). They draw in the car's
// lock-out window and hold car banners back from the moment they begin.
class KSUICorvidStartupAnimation : public KSUICorvidScreenAnimationController {
public:
    // The lock-out screen being left, or none; the activating application, or none.
    KSUICorvidStartupAnimation(std::shared_ptr<KSWorkspaceApplication> activatingApp,
                               std::shared_ptr<TKView> fromLockoutView,
                               std::shared_ptr<KSCorvidScreenController> corvidScreenController);

    const std::shared_ptr<TKView>& fromLockoutView() const { return _fromLockoutView; }

protected:
    std::shared_ptr<TKWindow> _getTransitionWindow() const override;
    void _begin() override;
    void _cleanupAnimation() override;
    void _abortAnimation() override;

private:
    const std::shared_ptr<TKView> _fromLockoutView;
};
