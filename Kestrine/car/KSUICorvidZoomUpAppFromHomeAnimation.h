#pragma once

#include "car/KSUICorvidLauncherZoomAnimation.h"

// The car launcher to an application: the application's car scene (or the
// car alert standing in for it) zooms up out of its launcher icon once the
// scene exists and the application has activated. The status bar's separator
// goes while the application comes, and stays with an alert. Main queue only.
class KSUICorvidZoomUpAppFromHomeAnimation : public KSUICorvidLauncherZoomAnimation {
public:
    KSUICorvidZoomUpAppFromHomeAnimation(std::shared_ptr<KSWorkspaceApplication> app,
                                         std::shared_ptr<KSAlert> alert,
                                         std::shared_ptr<KSCorvidScreenController> corvidScreenController);

protected:
    bool _waitsForApplicationActivationIfNecessary() const override { return true; }
    std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>>
    _animationProgressDependencies() const override {
        return activatingApps();
    }
    void _applicationDependencyStateChanged() override;

    std::shared_ptr<KSWorkspaceApplication> _zoomingApp() const override { return activatingApp(); }
    std::string _iconIdentifier() const override;
    double _animationDelay() const override;
    double _startFraction() const override { return 0; }
    std::uint64_t _crossfadeType() const override { return 1; }
    bool _keepsReferenceIconFocus() const override { return true; }
    bool _ignoresInvalidationWhileWaiting() const override { return true; }
    void _animateZoomWithCompletion(KSIconAnimator::Completion completion) override;
};

// The car launcher to now playing: the same zoom with the car's now-playing
// screen, made inside KSUICorvidZoomUpNowPlayingFromHomeAnimation once now
// playing is active.
class KSUICorvidZoomUpNowPlayingFromHomeMotion final : public KSUICorvidZoomUpAppFromHomeAnimation {
public:
    using KSUICorvidZoomUpAppFromHomeAnimation::KSUICorvidZoomUpAppFromHomeAnimation;

protected:
    bool _waitsForApplicationActivationIfNecessary() const override { return false; }
    std::shared_ptr<TKView> _newViewToAnimate() override;
    void _cleanupHosting() override;
};

// Waits (10 s at most) for the car's now playing to be active, then runs the
// zoom up to it.
class KSUICorvidZoomUpNowPlayingFromHomeAnimation final : public KSUIAnimationController {
public:
    static constexpr double kNowPlayingTimeout = 10.0;

    static std::shared_ptr<KSUICorvidZoomUpNowPlayingFromHomeAnimation>
    withActivatingAppAlertImpersonatorCorvidScreenController(
        std::shared_ptr<KSWorkspaceApplication> app, std::shared_ptr<KSAlert> alert,
        std::shared_ptr<KSCorvidScreenController> corvidScreenController);
    // Use withActivatingAppAlertImpersonatorCorvidScreenController.
    explicit KSUICorvidZoomUpNowPlayingFromHomeAnimation(std::shared_ptr<KSWorkspaceApplication> app);

    const std::shared_ptr<KSUICorvidZoomUpNowPlayingFromHomeMotion>& animation() const { return _animation; }
    const std::shared_ptr<SWTransaction>& waitTransaction() const { return _wait; }

protected:
    bool _waitsForApplicationActivationIfNecessary() const override { return false; }
    // A now playing that never comes fails neither the car transaction nor the main display's.
    bool _shouldFailForChildTransaction(const std::shared_ptr<SWTransaction>& child) const override {
        return child != _wait && KSUIAnimationController::_shouldFailForChildTransaction(child);
    }

private:
    std::shared_ptr<KSUICorvidZoomUpNowPlayingFromHomeMotion> _animation;
    std::shared_ptr<SWTransaction> _wait;
};
