#include "alerts/KSAlertView.h"

#include "alerts/KSAlert.h"

KSAlertView::KSAlertView(const Rect& frame) : TKView(frame) {
    setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
}

void KSAlertView::setAlert(std::shared_ptr<KSAlert> alert) {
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
