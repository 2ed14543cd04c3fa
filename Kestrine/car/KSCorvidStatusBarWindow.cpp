/*
 * Creates the car status bar's window, lets touches beside the bar fall through, and picks the
 * knob's wrapping direction from the car's layout and the window's.
 */
#include "car/KSCorvidStatusBarWindow.h"

#include "car/KSCorvidSessionConfiguring.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKViewController.h"

std::shared_ptr<KSCorvidStatusBarWindow> KSCorvidStatusBarWindow::withScreenLayoutStrategyDebugNameConfiguration(
    std::shared_ptr<TKScreen> screen, std::shared_ptr<KSWindowLayoutStrategy> strategy, std::string debugName,
    std::shared_ptr<const KSCorvidSessionConfiguring> configuration) {
    // The focus query below reads the configuration without testing it.
    KS_PARAMETER_ASSERT(configuration);
    auto window = withScreenLayoutStrategyDebugName(std::move(screen), std::move(strategy), std::move(debugName));
    window->_configuration = std::move(configuration);
    return window;
}

// Left-hand drive laid out left to right gives true; right to left, the two reversals cancel and
// it gives false.
bool KSCorvidStatusBarWindow::_reversesLinearFocusWrapping() const {
    const bool leftHandDrive = _configuration->layoutJustification() == KSCorvidLayoutJustification::LeftHandDrive;
    return leftHandDrive != _shouldReverseLayoutDirection();
}

// A hit on the window or on the root controller's own view counts as none; hits on views inside it
// stand.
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
