#pragma once

#include "animations/KSUIAnimationController.h"
#include "car/KSUICorvidStartupAnimation.h"

#include <memory>

class SWUIAnimationFactory;
class TKStatusBarView;
class WKSceneHostManager;

// The motion from a lock-out screen to an application's car scene: the old
// screen fades out, then the scene zooms in from four times its size.
// It reports its result once.
class KSUICorvidStartupToAppMotion : public KSUICorvidStartupAnimation {
public:
    static constexpr double kFadeOutDuration = 0.3;
    static constexpr double kZoomScale = 4;

    using KSUICorvidStartupAnimation::KSUICorvidStartupAnimation;

    // Where the application's car scene can be hosted; set once the scene exists.
    const std::shared_ptr<WKSceneHostManager>& contextHostManager() const { return _contextHostManager; }
    void setContextHostManager(std::shared_ptr<WKSceneHostManager> manager) {
        _contextHostManager = std::move(manager);
    }
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;
    const std::shared_ptr<TKStatusBarView>& fakeStatusBar() const { return _fakeStatusBar; }

    void startAnimation() override;

    // The first call only: success or failure.
    void finishedAnimation(bool success);

protected:
    virtual std::shared_ptr<TKView> _createViewToAnimate();
    // A result reported before the motion began keeps it from moving.
    bool __animationShouldStart() const override {
        return !_finished && KSUICorvidStartupAnimation::__animationShouldStart();
    }
    void _prepareAnimation() override;
    void _cleanupAnimation() override;

private:
    void _zoom();

    bool _finished = false;
    std::shared_ptr<WKSceneHostManager> _contextHostManager;
    // A copy of the car status bar drawn inside the animation.
    std::shared_ptr<TKStatusBarView> _fakeStatusBar;

    static std::shared_ptr<SWUIAnimationFactory> _zoomInFactory();
};

// The same motion with the car's now-playing scene.
class KSUICorvidStartupToNowPlayingMotion final : public KSUICorvidStartupToAppMotion {
public:
    using KSUICorvidStartupToAppMotion::KSUICorvidStartupToAppMotion;

    void startAnimation() override;

protected:
    std::shared_ptr<TKView> _createViewToAnimate() override;
    void _cleanupAnimation() override;
};

// Lock-out to the application in front: the inner motion begins once the
// application's car scene exists with its contexts (3 s at most); a scene
// that never comes, or an application that stops running, ends it as
// failed. The car launcher and status bar are hidden while it runs.
class KSUICorvidStartupToAppAnimation : public KSUIAnimationController {
public:
    static std::shared_ptr<KSUICorvidStartupToAppAnimation>
    withActivatingAppFromLockoutViewCorvidScreenController(
        std::shared_ptr<KSWorkspaceApplication> app, std::shared_ptr<TKView> fromLockoutView,
        std::shared_ptr<KSCorvidScreenController> controller);

    KSUICorvidStartupToAppAnimation(std::shared_ptr<KSWorkspaceApplication> app,
                                    std::shared_ptr<KSCorvidScreenController> controller);

    const std::shared_ptr<KSUICorvidStartupToAppMotion>& animation() const { return _animation; }
    const std::shared_ptr<TKView>& fromLockoutView() const { return _animation->fromLockoutView(); }
    // What the inner motion waits for, or none.
    const std::shared_ptr<SWTransaction>& waitTransaction() const { return _wait; }

protected:
    // Makes the inner motion and its wait; from the factories.
    void _setUpFromLockoutView(std::shared_ptr<TKView> fromLockoutView);
    virtual std::shared_ptr<KSUICorvidStartupToAppMotion>
    _animationWithActivatingAppFromLockoutViewCorvidScreenController(
        std::shared_ptr<KSWorkspaceApplication> app, std::shared_ptr<TKView> fromLockoutView,
        std::shared_ptr<KSCorvidScreenController> controller);
    virtual std::shared_ptr<SWTransaction> _waitToStartTransaction();

    std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>>
    _animationProgressDependencies() const override {
        return activatingApps();
    }
    void _applicationDependencyStateChanged() override;
    void _prepareAnimation() override;
    void _cleanupAnimation() override;
    // A scene or now playing that never comes ends the animation as failed,
    // and fails nothing beyond it.
    bool _shouldFailForChildTransaction(const std::shared_ptr<SWTransaction>& child) const override {
        return child != _wait && KSUIAnimationController::_shouldFailForChildTransaction(child);
    }

    const std::shared_ptr<KSCorvidScreenController> _screenController;

private:
    std::shared_ptr<KSUICorvidStartupToAppMotion> _animation;
    std::shared_ptr<SWTransaction> _wait;
};

// Lock-out to the car's now playing, once it is active (10 s at most).
class KSUICorvidStartupToNowPlaying final : public KSUICorvidStartupToAppAnimation {
public:
    static constexpr double kNowPlayingTimeout = 10.0;

    static std::shared_ptr<KSUICorvidStartupToNowPlaying>
    withActivatingAppFromLockoutViewCorvidScreenController(
        std::shared_ptr<KSWorkspaceApplication> app, std::shared_ptr<TKView> fromLockoutView,
        std::shared_ptr<KSCorvidScreenController> controller);

    using KSUICorvidStartupToAppAnimation::KSUICorvidStartupToAppAnimation;

protected:
    std::shared_ptr<KSUICorvidStartupToAppMotion>
    _animationWithActivatingAppFromLockoutViewCorvidScreenController(
        std::shared_ptr<KSWorkspaceApplication> app, std::shared_ptr<TKView> fromLockoutView,
        std::shared_ptr<KSCorvidScreenController> controller) override;
    std::shared_ptr<SWTransaction> _waitToStartTransaction() override;
};
