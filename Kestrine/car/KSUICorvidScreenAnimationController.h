#pragma once

#include "animations/KSUIAnimationController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KSApplication;
class KSCorvidScreenController;
class TKStatusBarView;
class WKScene;
class WKSceneHostManager;
class WKSceneHostView;

// The base of every car screen animation. It draws in the car's animation
// window, holds car banners back while it moves (from its start to its
// clean-up, under its class name), is told of its applications'
// activation only on real changes, and waits for an activating
// application's car scene to exist with its window contexts (3 s at most)
// as well as for the application to activate. Main queue only.
class KSUICorvidScreenAnimationController : public KSUIAnimationController {
public:
    static constexpr double kCarSceneContextsTimeout = 3.0;

    // The screen controller is required ("must reference a valid corvidScreenController").
    KSUICorvidScreenAnimationController(
        std::shared_ptr<KSUIAnimationControllerTransitionContextProvider> provider,
        std::shared_ptr<KSCorvidScreenController> corvidScreenController);

    const std::shared_ptr<KSCorvidScreenController>& corvidScreenController() const {
        return _corvidScreenController;
    }

    // The identifier of the application's scene on this car screen, and the scene when it exists.
    std::string carSceneIDForApplication(const KSApplication& application) const;
    std::shared_ptr<WKScene> carSceneForApplication(const std::shared_ptr<KSApplication>& application) const;
    // Host views the car animations borrow under their class name; nullptr without a manager.
    std::shared_ptr<WKSceneHostView>
    hostViewFromManager(const std::shared_ptr<WKSceneHostManager>& manager) const;
    std::shared_ptr<WKSceneHostManager>
    carSceneHostManagerForApplication(const std::shared_ptr<KSApplication>& application) const;
    // The car alert scene's host manager; nullptr without car alerts.
    std::shared_ptr<WKSceneHostManager> alertHostManager() const;
    // The user asked for reduced motion.
    static bool reduceMotionEnabled();

protected:
    std::shared_ptr<TKWindow> _getTransitionWindow() const override;
    bool __wantsInitialProgressStateChange() const override { return false; }
    void __startAnimation() override;
    void _cleanupAnimation() override;
    std::shared_ptr<SWTransaction> __waitForAppActivationTransactionForApplication(
        const std::shared_ptr<KSApplication>& application) override;

    // Holds or gives back the car banners under this animation's reason.
    void _setBannersSuspended(bool suspended, bool cancellingCurrent);
    // A car scene that never comes keeps the animation from moving, and
    // fails nothing beyond it: not the car transaction, nor the main
    // display's transition it belongs to.
    bool _shouldFailForChildTransaction(const std::shared_ptr<SWTransaction>& child) const override;

private:
    const std::shared_ptr<KSCorvidScreenController> _corvidScreenController;
    std::vector<std::weak_ptr<SWTransaction>> _sceneWaits;
    bool _holdsBanners = false;

protected:
    void _disableHostingOnManager(const std::shared_ptr<WKSceneHostManager>& manager) const;
    // Hides what the car display's layout is leaving in its primary role,
    // while the animation shows it.
    void _hideTransitioningFromPrimaryElementView() const;
    // A copy of the car status bar in `style`, added to the container where
    // the live bar stands on the screen (the two lie in different windows);
    // nullptr without a status bar.
    std::shared_ptr<TKStatusBarView> _addFakeStatusBarWithStyle(std::int64_t style) const;
};
