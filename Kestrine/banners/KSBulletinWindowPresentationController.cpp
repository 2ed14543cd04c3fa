/*
 * Turns the bulletin window to the orientation a presentation needs and hides that turn from the
 * content behind it. The adjust step records the view, angle and bounds of one counter-rotation,
 * and both transition ends undo it from that record before the base class runs, whether or not the
 * transition completed.
 */
#include "banners/KSBulletinWindowPresentationController.h"

#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"

#include "graphics/AffineTransform.h"
#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"
#include "toolkit/TKWindow.h"


KSBulletinWindowPresentationController::KSBulletinWindowPresentationController(
    std::shared_ptr<TKViewController> presented, std::shared_ptr<TKViewController> presenting)
    : TKPresentationController(std::move(presented), std::move(presenting)) {
    _setContainerIgnoresDirectTouchEvents(true);
}

double
KSBulletinWindowPresentationController::angleForInterfaceOrientation(TKInterfaceOrientation orientation) {
    return TKInterfaceOrientationAngle(orientation);
}

Rect KSBulletinWindowPresentationController::_frameForTransitionViewInPresentationSuperview(
    const std::shared_ptr<TKView>& superview) const {
    return superview ? superview->bounds() : Rect();
}

void KSBulletinWindowPresentationController::
    _adjustOrientationIfNecessaryInWindowForViewControllerPreservingViewController(
        const std::shared_ptr<TKWindow>& window, const std::shared_ptr<TKViewController>& viewController,
        const std::shared_ptr<TKViewController>& preserving) {
    if (!window) {
        return;
    }
    const TKInterfaceOrientation current = window->interfaceOrientation();
    TKInterfaceOrientation target;
    // The presented controller chooses its own orientation; for another one the window goes to the
    // host's active orientation, and with no host it stays as it is.
    if (viewController && viewController == presentedViewController()) {
        target = viewController->preferredInterfaceOrientationForPresentation();
    } else {
        const auto& host = KSShellServices::current().base().windowHost();
        target = host ? host->activeInterfaceOrientation() : current;
    }
    if (current == target) {
        return;
    }
    // There is room for one record, so an earlier counter-rotation is undone before it is
    // overwritten.
    _removeCounterRotationIfNecessary();
    const auto view = preserving ? preserving->view() : nullptr;
    if (!view) {
        window->_setRotatableViewOrientationDurationForce(target, 0, true);
        return;
    }
    const Rect bounds = view->bounds();
    window->_setRotatableViewOrientationDurationForce(target, 0, true);
    // From portrait (0) to landscape right (π/2) the angle is 0 − π/2 = −π/2, which cancels the
    // window's turn.
    const double angle = angleForInterfaceOrientation(current) - angleForInterfaceOrientation(target);
    view->setTransform(view->transform().concat(AffineTransform::makeRotation(angle)));
    _counterRotatedAngle = angle;
    // Turning may have resized the view, say from 320×480 to 480×320: then 480×320 is stored for
    // the undo, and the 320×480 read before the turn is put back.
    _counterRotatedOriginalBounds = view->bounds();
    view->setBounds(bounds);
    _counterRotatedViewValue = view;
}

void KSBulletinWindowPresentationController::_removeCounterRotationIfNecessary() {
    if (!_counterRotatedViewValue) {
        return;
    }
    // Emptying the record first makes a second call return at once.
    const auto view = std::exchange(_counterRotatedViewValue, nullptr);
    view->setTransform(view->transform().concat(AffineTransform::makeRotation(-_counterRotatedAngle)));
    view->setBounds(_counterRotatedOriginalBounds);
}

void KSBulletinWindowPresentationController::presentationTransitionDidEnd(bool completed) {
    _removeCounterRotationIfNecessary();
    TKPresentationController::presentationTransitionDidEnd(completed);
}

void KSBulletinWindowPresentationController::dismissalTransitionDidEnd(bool completed) {
    _removeCounterRotationIfNecessary();
    TKPresentationController::dismissalTransitionDidEnd(completed);
}
