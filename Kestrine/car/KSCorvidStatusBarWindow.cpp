#include "car/KSCorvidStatusBarWindow.h"

#include "toolkit/TKViewController.h"

std::shared_ptr<TKView> KSCorvidStatusBarWindow::hitTestWithEvent(const Point& point,
                                                                  const std::shared_ptr<TKEvent>& event) {
    auto hit = KSWindow::hitTestWithEvent(point, event);
    if (hit.get() == this) {
        return nullptr;
    }
    const auto controller = std::dynamic_pointer_cast<TKViewController>(rootViewController());
    if (controller && controller->isViewLoaded() && hit == controller->view()) {
        return nullptr;
    }
    return hit;
}
