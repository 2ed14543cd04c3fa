/*
 * Ties a view to its alert and passes the view's dismissal, layout and rotation on to that alert
 * or to the shell's orientation host.
 */
#include "alerts/KSAlertView.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertWorkspaceHosts.h"

#include <fmt/format.h>

KSAlertView::KSAlertView(const Rect& frame) : TKView(frame) {
    setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
}

void KSAlertView::setAlert(std::shared_ptr<KSAlert> alert) {
    // An expired reference locks to null, so setting null after the alert has died counts as no
    // change and asks for no redisplay.
    if (_alert.lock() == alert) {
        return;
    }
    _alert = alert;
    setNeedsDisplay();
}

void KSAlertView::dismiss() {
    if (const auto alert = _alert.lock()) {
        alert->alertViewIsReadyToDismiss(sharedFromThis<KSAlertView>());
    }
}

void KSAlertView::layoutForInterfaceOrientation(TKInterfaceOrientation orientation) {
    if (const auto& host = KSAlertOrientationHost()) {
        host->updateMirroredDisplayOrientation(
            fmt::format("AlertView laying out in {}", TKInterfaceOrientationName(orientation)));
    }
}

void KSAlertView::willRotateToInterfaceOrientationDuration(TKInterfaceOrientation orientation, TimeInterval duration) {
    if (const auto& host = KSAlertOrientationHost()) {
        // The host gets a null alert when the view's own has already died.
        host->noteAlertWillChangeInterfaceOrientation(alert(), orientation, duration);
    }
}
