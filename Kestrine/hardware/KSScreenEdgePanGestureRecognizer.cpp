#include "hardware/KSScreenEdgePanGestureRecognizer.h"

#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "hardware/KSSystemGestureRecognizerDelegate.h"


#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <cmath>

KSScreenEdgePanGestureRecognizer::KSScreenEdgePanGestureRecognizer(std::shared_ptr<const void> target, Action action)
    : TKScreenEdgePanGestureRecognizer(std::move(target), std::move(action)) {
    _commonInit();
}

KSScreenEdgePanGestureRecognizer::KSScreenEdgePanGestureRecognizer(std::shared_ptr<const void> target, Action action,
                                                                   TKScreenEdgePanType type)
    : TKScreenEdgePanGestureRecognizer(std::move(target), std::move(action), type) {
    _commonInit();
}

void KSScreenEdgePanGestureRecognizer::_commonInit() {
    _shouldUsePomaceFlagsValue = TKScreenEdgePanGestureRecognizer::_shouldUsePomaceFlags();
    _setHysteresis(kHysteresis);
}

Point KSScreenEdgePanGestureRecognizer::_locationForTouch(const std::shared_ptr<TKTouch>& touch) const {
    const std::shared_ptr<TKWindow> window = touch->window();
    const Point inWindow = touch->locationInView(nullptr);
    return window ? window->convertPointToScreen(inWindow) : inWindow;
}

TKInterfaceOrientation KSScreenEdgePanGestureRecognizer::_touchInterfaceOrientation() const {
    const auto& host = KSShellServices::current().base().windowHost();
    return host ? host->activeInterfaceOrientation() : TKScreenEdgePanGestureRecognizer::_touchInterfaceOrientation();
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
