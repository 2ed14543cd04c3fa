#pragma once

#include "animations/KSUIMainScreenAnimationController.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SWAnimationSettings;

// What the start-up animations that bring up an application share: the
// destination sets their timing and whether they wait for the application to
// become active (their progress then depends on the activating
// applications). Neither dismisses a banner.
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

private:
    std::shared_ptr<const SWAnimationSettings> _animationSettings;
    bool _waitsForAppActivation = false;
};
