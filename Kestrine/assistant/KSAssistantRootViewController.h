#pragma once

#include "toolkit/TKViewController.h"

#include <memory>

class KSUIPluginViewController;
class TKScreen;

// The root of the assistant's window: a clipping view that can reveal the
// assistant bit by bit, and inside it the content view that takes the
// plug-in's view. Its orientations follow the hosted view controller, and on
// the main screen the active orientation when that is allowed.
class KSAssistantRootViewController final : public TKViewController {
public:
    explicit KSAssistantRootViewController(std::shared_ptr<TKScreen> screen) : _screen(std::move(screen)) {}

    const std::shared_ptr<KSUIPluginViewController>& assistantController() const {
        return _assistantViewController;
    }
    void setAssistantController(std::shared_ptr<KSUIPluginViewController> controller) {
        _assistantViewController = std::move(controller);
    }
    const std::shared_ptr<TKView>& contentView() const { return _contentView; }
    const std::shared_ptr<TKView>& clippingView() const { return _clippingView; }
    // The main screen when none was given.
    std::shared_ptr<TKScreen> screen() const;
    void setScreen(std::shared_ptr<TKScreen> screen) { _screen = std::move(screen); }

    void loadView() override;
    bool wantsFullScreenLayout() const { return true; }
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return true; }
    bool shouldAutomaticallyForwardRotationMethods() const override { return true; }
    bool shouldAutorotate() const override;
    TKInterfaceOrientationMask supportedInterfaceOrientations() const override;
    void viewWillTransitionToSizeWithTransitionCoordinator(
        const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) override;

private:
    // The screen's bounds, turned for a landscape orientation.
    Rect _boundsForLandscape(bool landscape) const;
    void _layOutContentForLandscape(bool landscape);

    std::shared_ptr<KSUIPluginViewController> _assistantViewController;
    std::shared_ptr<TKView> _contentView;
    std::shared_ptr<TKView> _clippingView;
    std::shared_ptr<TKScreen> _screen;
};
