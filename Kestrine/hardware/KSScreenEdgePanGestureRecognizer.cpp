#include "hardware/KSScreenEdgePanGestureRecognizer.h"

#include "hardware/KSSystemGestureRecognizerDelegate.h"

#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <cmath>

KSScreenEdgePanGestureRecognizer::KSScreenEdgePanGestureRecognizer(std::shared_ptr<const void> target, Action action)
    : TKScreenEdgePanGestureRecognizer(std::move(target), std::move(action)) {
    _setHysteresis(kHysteresis);
}

bool KSScreenEdgePanGestureRecognizer::isLocationWithinGrabberActiveZone() const {
    const auto self = std::const_pointer_cast<TKGestureRecognizer>(sharedFromThis<const TKGestureRecognizer>());
    const auto delegate = std::dynamic_pointer_cast<KSSystemGestureRecognizerDelegate>(this->delegate());
    std::shared_ptr<TKView> view = delegate ? delegate->viewForSystemGestureRecognizer(self) : nullptr;
    if (!view) {
        view = this->view() ? this->view() : referenceWindow();
    }
    if (!view) {
        return false;
    }
    const Point location = locationInView(view);
    const Rect bounds = view->bounds();
    const double width = grabberActiveZoneWidth();
    bool inside = true;
    if (edges() & (TKRectEdgeTop | TKRectEdgeBottom)) {
        inside = inside && std::fabs(location.x - bounds.midX()) <= width;
    }
    if (edges() & (TKRectEdgeLeft | TKRectEdgeRight)) {
        inside = inside && std::fabs(location.y - bounds.midY()) <= width;
    }
    return inside;
}
