#pragma once

#include "toolkit/TKViewController.h"

#include <memory>

class KSLockScreenPlugin;
class KSLockScreenPluginOverlayViewController;
class KSLoginAppContainerOverlayWrapperView;
class KSLoginAppContainerPluginWrapperView;

// A lock-screen plug-in as the login window shows it: the plug-in's own view
// controller as a child, its view above the backdrop its overlay asks for.
// Main thread only.
class KSLoginAppContainerPluginWrapperViewController final : public TKViewController {
public:
    // `plugin` must be given.
    explicit KSLoginAppContainerPluginWrapperViewController(std::shared_ptr<KSLockScreenPlugin> plugin);

    const std::shared_ptr<KSLockScreenPlugin>& plugin() const { return _plugin; }
    const std::shared_ptr<KSLockScreenPluginOverlayViewController>& overlayController() const {
        return _overlayController;
    }
    // nullptr for a plug-in whose background style asks for no backdrop.
    const std::shared_ptr<KSLoginAppContainerOverlayWrapperView>& overlayWrapperView() const {
        return _overlayWrapperView;
    }
    // The view, once loaded.
    const std::shared_ptr<KSLoginAppContainerPluginWrapperView>& containerView() const { return _containerView; }

    void loadView() override;

private:
    const std::shared_ptr<KSLockScreenPlugin> _plugin;
    const std::shared_ptr<KSLockScreenPluginOverlayViewController> _overlayController;
    std::shared_ptr<KSLoginAppContainerOverlayWrapperView> _overlayWrapperView;
    std::shared_ptr<KSLoginAppContainerPluginWrapperView> _containerView;
};
