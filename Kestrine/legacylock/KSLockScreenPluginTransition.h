#pragma once

#include "foundation/Object.h"

#include <memory>

class KSLockOverlayTransition;
class KSLockScreenPlugin;
class KSLockScreenViewControllerBase;
class TKView;

// One change of the displayed lock-screen plug-in: the old plug-in's view
// controller and overlay go, the new one's come, and the auxiliary
// animations of both run, all at once. Made, begun once and dropped by the
// host. Only the older lock screen places views and overlays; any other host
// just swaps the children. Main thread only.
class KSLockScreenPluginTransition : public Object {
public:
    template <class T = KSLockScreenPluginTransition>
    static std::shared_ptr<KSLockScreenPluginTransition>
    transitionFromPluginToPluginViewController(std::shared_ptr<KSLockScreenPlugin> fromPlugin,
                                               std::shared_ptr<KSLockScreenPlugin> toPlugin,
                                               std::shared_ptr<KSLockScreenViewControllerBase> viewController) {
        return std::make_shared<T>(std::move(fromPlugin), std::move(toPlugin), std::move(viewController));
    }

    KSLockScreenPluginTransition(std::shared_ptr<KSLockScreenPlugin> fromPlugin,
                                 std::shared_ptr<KSLockScreenPlugin> toPlugin,
                                 std::shared_ptr<KSLockScreenViewControllerBase> viewController);

    const std::shared_ptr<KSLockScreenPlugin>& fromPlugin() const { return _fromPlugin; }
    const std::shared_ptr<KSLockScreenPlugin>& toPlugin() const { return _toPlugin; }
    const std::shared_ptr<KSLockScreenViewControllerBase>& viewController() const { return _viewController; }

    virtual void beginTransition();

protected:
    void _removeFromView();
    void _addToView();
    static void _removeViewFromHierarchy(const std::shared_ptr<TKView>& view);

private:
    std::shared_ptr<KSLockScreenPlugin> _fromPlugin;
    std::shared_ptr<KSLockScreenPlugin> _toPlugin;
    std::shared_ptr<KSLockScreenViewControllerBase> _viewController;
};

// The change when either plug-in animates its own arrival or departure: the
// outgoing animation first, then the incoming one, each with the overlay
// change, the auxiliary animation and the status-bar clock at its timing.
class KSLockScreenAnimatedPluginTransition final : public KSLockScreenPluginTransition {
public:
    using KSLockScreenPluginTransition::KSLockScreenPluginTransition;

    void beginTransition() override;

    const std::shared_ptr<KSLockOverlayTransition>& activeToOverlayTransition() const { return _activeToOverlayTransition; }
    const std::shared_ptr<KSLockOverlayTransition>& activeFromOverlayTransition() const {
        return _activeFromOverlayTransition;
    }
    const std::shared_ptr<KSLockOverlayTransition>& activeOverlayTransition() const { return _activeOverlayTransition; }

private:
    void _finalize();

    std::shared_ptr<KSLockOverlayTransition> _activeToOverlayTransition;
    std::shared_ptr<KSLockOverlayTransition> _activeFromOverlayTransition;
    std::shared_ptr<KSLockOverlayTransition> _activeOverlayTransition;
};

// Picks the animated change when the screen is on and either plug-in's view
// controller animates its part.
class KSLockScreenPluginTransitionFactory {
public:
    static std::shared_ptr<KSLockScreenPluginTransition>
    transitionFromPluginToPluginLockScreenViewController(const std::shared_ptr<KSLockScreenPlugin>& fromPlugin,
                                                         const std::shared_ptr<KSLockScreenPlugin>& toPlugin,
                                                         const std::shared_ptr<KSLockScreenViewControllerBase>& host);

private:
    static bool _shouldAnimateTransitionFromPluginToPlugin(const std::shared_ptr<KSLockScreenPlugin>& fromPlugin,
                                                           const std::shared_ptr<KSLockScreenPlugin>& toPlugin);
};
