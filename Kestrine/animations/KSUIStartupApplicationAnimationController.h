#pragma once

#include "animations/KSUIMainScreenAnimationController.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class KSSceneLayoutAnimationWrapperView;
class SWAnimationSettings;

// What the start-up animations that bring up an application share: the
// destination sets their timing and whether they wait for the application to
// become active (their progress then depends on the activating
// applications). Neither dismisses a banner. While applications activate,
// the animation shows a copy of the layout it goes to with the applications
// live, until it is cleaned up.
class KSUIStartupApplicationAnimationController : public KSUIMainScreenAnimationController {
public:
    using KSUIMainScreenAnimationController::KSUIMainScreenAnimationController;

    std::shared_ptr<const SWAnimationSettings> animationSettings() const override { return _animationSettings; }
    void setAnimationSettings(std::shared_ptr<const SWAnimationSettings> settings) {
        _animationSettings = std::move(settings);
    }
    bool waitsForAppActivation() const { return _waitsForAppActivation; }
    void setWaitsForAppActivation(bool waits) { _waitsForAppActivation = waits; }

protected:
    bool _shouldDismissBanner() const override { return false; }
    bool _waitsForApplicationActivationIfNecessary() const override { return _waitsForAppActivation; }
    std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>> _animationProgressDependencies() const override {
        if (!_waitsForAppActivation) {
            return std::nullopt;
        }
        return activatingApps();
    }
    // A completion that ends the animation; it may outlive the controller.
    std::function<void(bool finished)> _noteAnimationDidFinishBlock();
    // With activating applications, while the main display's layout is in
    // its transition: a copy of the layout the request goes to, in that
    // layout's orientation, with every application live; otherwise none.
    // Kept until the clean-up, which removes and invalidates it.
    const std::shared_ptr<KSSceneLayoutAnimationWrapperView>& _makeLayoutWrapperView();
    const std::shared_ptr<KSSceneLayoutAnimationWrapperView>& layoutWrapperView() const { return _layoutWrapperView; }
    void _cleanupAnimation() override;

private:
    std::shared_ptr<const SWAnimationSettings> _animationSettings;
    bool _waitsForAppActivation = false;
    std::shared_ptr<KSSceneLayoutAnimationWrapperView> _layoutWrapperView;
};
