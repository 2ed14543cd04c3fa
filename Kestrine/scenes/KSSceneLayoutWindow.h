#pragma once

#include "base/KSSecureWindow.h"
#include "scenes/KSSceneLayoutViewController.h"

// The window of a display's scene layout, where the scenes of applications
// are shown (KSSceneManager::window). Secure; it does not autorotate.
class KSSceneLayoutWindow final : public KSWindowSubclass<KSSceneLayoutWindow, KSSecureWindow> {
public:
    bool ks_autorotates() const override { return false; }

    // The root view controller when it is a layout controller.
    std::shared_ptr<KSSceneLayoutViewController> _layoutController() const {
        return std::dynamic_pointer_cast<KSSceneLayoutViewController>(rootViewController());
    }

    // The orientation of the layout it shows; unknown without a layout controller.
    TKInterfaceOrientation activeInterfaceOrientation() const override {
        const auto controller = _layoutController();
        return controller ? controller->_layoutOrientation() : TKInterfaceOrientation::Unknown;
    }

    // Touches on the window's empty area (outside every element view) fall
    // through to what lies below.
    std::shared_ptr<TKView> hitTestWithEvent(const Point& point,
                                             const std::shared_ptr<TKEvent>& event) override {
        std::shared_ptr<TKView> hit = KSWindowSubclass::hitTestWithEvent(point, event);
        if (hit.get() == this) {
            return nullptr;
        }
        if (const auto controller = _layoutController();
            controller && (hit == controller->viewIfLoaded() || hit == controller->sceneContainerView())) {
            return nullptr;
        }
        return hit;
    }
};
