#include "toolkit/TKStatusBarWindow.h"

TKStatusBarWindow::TKStatusBarWindow(const Rect& frame) : TKWindow(frame) {}

void TKStatusBarWindow::setOrientationAnimationParameters(
    TKInterfaceOrientation orientation, const std::optional<TKStatusBarAnimationParameters>& parameters) {
    _orientation = orientation;
    _orientationParameters = parameters;
}

std::shared_ptr<TKView> TKStatusBarWindow::hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) {
    std::shared_ptr<TKView> hit = TKWindow::hitTestWithEvent(point, event);
    return hit.get() == this ? nullptr : hit;
}

void TKStatusBarWindow::didAddSubview(const std::shared_ptr<TKView>& subview) {
    TKWindow::didAddSubview(subview);
    setHidden(false);
}

void TKStatusBarWindow::willRemoveSubview(const std::shared_ptr<TKView>& subview) {
    TKWindow::willRemoveSubview(subview);
    if (subviews().size() == 1) {
        setHidden(true);
    }
}
