#pragma once

#include "animations/KSUIAnimationControllerObserver.h"
#include "toolkit/TKViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class KSCorvidLockOutView;
class KSCorvidScreenController;
class KSCorvidSessionConfiguring;
class KSUIAnimationController;
class TKView;
class WKSceneHostManager;

// The car's lock-out screens: it shows the screen of the mode the car
// screen controller decided (generic, voice assistant or thermal) and moves
// between them, and out of them when the mode becomes normal, with the
// startup animations. A request made before the view is shown or while an
// animation runs waits, and only the latest one is applied once it may be.
// While a lock-out screen is up the car display's scene-layout window scene
// is hosted for this controller. Main thread only.
class KSCorvidLockOutViewController final : public TKViewController, public KSUIAnimationControllerObserver {
public:
    static constexpr const char* kStringTable = "CarDisplay";
    static constexpr const char* kThermometerImageName = "CarDisplayThermometer";

    // The configuration is required.
    explicit KSCorvidLockOutViewController(std::shared_ptr<KSCorvidSessionConfiguring> configuration);
    ~KSCorvidLockOutViewController() override;

    std::shared_ptr<KSCorvidScreenController> screenController() const { return _screenController.lock(); }
    // Cleared at the screen controller's tear-down, which also ends the
    // startup animations: they draw in this controller's window.
    void setScreenController(const std::shared_ptr<KSCorvidScreenController>& controller);

    // The latest requested KSCorvidLockOutMode value.
    std::int64_t lockOutMode() const { return _pendingMode; }
    // The mode on screen.
    std::int64_t displayedMode() const { return _mode; }
    void setLockOutMode(std::int64_t mode) { setLockOutModeAnimated(mode, false); }
    void setLockOutModeAnimated(std::int64_t mode, bool animated);
    // The lock-out screen on display, or nullptr.
    const std::shared_ptr<KSCorvidLockOutView>& lockoutView() const { return _modeView; }
    // The startup animation running, or nullptr.
    std::shared_ptr<KSUIAnimationController> startupAnimation() const { return _startupAnimation.lock(); }
    const std::string& layoutWindowHostRequester() const { return _layoutWindowHostRequester; }
    const std::shared_ptr<WKSceneHostManager>& layoutWindowHostManager() const {
        return _layoutWindowHostManager;
    }
    // The lock-out screen's button when one is up.
    std::shared_ptr<TKView> preferredFocusedItem();

    void loadView() override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

    // KSUIAnimationControllerObserver.
    void animationControllerDidFinishAnimation(
        const std::shared_ptr<KSUIAnimationController>& controller) override;

private:
    void _updateLockOutModeIfPending();
    void _updateLayoutWindowHosting();
    void _disableLayoutWindowHosting();
    std::shared_ptr<KSUIAnimationController> _startupAnimationToMode(std::int64_t mode);
    void _startupAnimationDidFinish();

    const std::shared_ptr<KSCorvidSessionConfiguring> _configuration;
    std::weak_ptr<KSCorvidScreenController> _screenController;
    std::int64_t _mode = 0;
    std::shared_ptr<KSCorvidLockOutView> _modeView;
    std::shared_ptr<KSCorvidLockOutView> _previousModeView;
    std::shared_ptr<WKSceneHostManager> _layoutWindowHostManager;
    std::string _layoutWindowHostRequester;
    bool _inDealloc = false;
    bool _pendingAnimated = false;
    std::int64_t _pendingMode = 0;
    // Held by the running set until it completes (it draws in this
    // controller's window, which holds this controller).
    std::weak_ptr<KSUIAnimationController> _startupAnimation;

    // The screen a mode shows; nullptr for modes without one.
    std::shared_ptr<KSCorvidLockOutView> _newModeViewForMode(std::int64_t mode) const;
};
