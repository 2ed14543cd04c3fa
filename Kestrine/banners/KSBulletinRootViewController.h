#pragma once

#include "toolkit/TKViewController.h"

#include <memory>

class KSBulletinWindowController;

// The bulletin window's root view controller (its view a KSBulletinRootView): full screen, every
// orientation, appearance forwarded by hand.
class KSBulletinRootViewController final : public TKViewController {
public:
    explicit KSBulletinRootViewController(std::weak_ptr<KSBulletinWindowController> windowController)
        : _windowController(std::move(windowController)) {}

    void loadView() override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    bool shouldAutomaticallyForwardRotationMethods() const override { return true; }
    TKInterfaceOrientationMask supportedInterfaceOrientations() const override;

    std::shared_ptr<KSBulletinWindowController> windowController() const { return _windowController.lock(); }

private:
    std::weak_ptr<KSBulletinWindowController> _windowController;
};
