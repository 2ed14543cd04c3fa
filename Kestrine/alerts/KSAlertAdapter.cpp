/*
 * Lets an ordinary view controller be shown as an alert, by placing its view inside an adapter
 * display view and making it a child of the alert. The adapter alert and adapter view each assert
 * that the other is of the matching kind when setDisplay joins them.
 */
#include "alerts/KSAlertAdapter.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "toolkit/TKView.h"

KSAlertAdapter::KSAlertAdapter(std::shared_ptr<TKViewController> viewController)
    : _effectiveViewController(std::move(viewController)) {
    // Checks the member because the parameter has already been moved from.
    KS_ASSERT(_effectiveViewController != nullptr, "cannot make an adapter without a viewController");
}

std::shared_ptr<KSAlertView> KSAlertAdapter::alertDisplayViewWithSize(const Size& size) {
    return std::make_shared<KSAlertViewAdapter>(Rect{{0, 0}, size});
}

void KSAlertAdapter::setDisplay(std::shared_ptr<KSAlertView> display) {
    // Null passes, since clearDisplay relies on it.
    KS_ASSERT(!display || std::dynamic_pointer_cast<KSAlertViewAdapter>(display) != nullptr,
              "display must be an alertViewAdapter");
    KSAlert::setDisplay(std::move(display));
}

void KSAlertAdapter::loadView() {
    KSAlert::loadView();
    const auto adapterView = viewIfLoaded();
    // The base installs the display view as the view, so without a display there is nothing to
    // host the wrapped controller.
    if (!adapterView) {
        return;
    }
    adapterView->setBackgroundColor(TKColor::clearColor());
    const auto self = sharedFromThis<TKViewController>();
    // Containment order matters: the child is added first, its view is placed next, and
    // didMoveToParentViewController comes last to tell it that the move is complete.
    addChildViewController(_effectiveViewController);
    const auto wrappedView = _effectiveViewController->view();
    wrappedView->setFrame(adapterView->bounds());
    adapterView->addSubview(wrappedView);
    _effectiveViewController->didMoveToParentViewController(self);
}

void KSAlertViewAdapter::setAlert(std::shared_ptr<KSAlert> alert) {
    // Null is allowed because the alert detaches its view by passing it.
    KS_ASSERT(!alert || std::dynamic_pointer_cast<KSAlertAdapter>(alert) != nullptr,
              "alert must be an alertAdapter");
    KSAlertView::setAlert(std::move(alert));
}
