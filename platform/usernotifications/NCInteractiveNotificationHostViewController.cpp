/*
 * Relays between a banner and the content served by an extension. Calls towards the service fetch
 * its proxy anew each time and, without one, do nothing or answer with a default. Calls from the
 * service go to the delegate, which is held weakly, and are dropped once it is gone.
 */
#include "usernotifications/NCInteractiveNotificationHostViewController.h"

void NCInteractiveNotificationHostViewController::interactiveNotificationDidAppear() {
    if (const auto service = _service()) {
        service->interactiveNotificationDidAppear();
    }
}

void NCInteractiveNotificationHostViewController::willPresentFromActionIdentifier(const std::string& identifier) {
    if (const auto service = _service()) {
        service->willPresentFromActionIdentifier(identifier);
    }
}

void NCInteractiveNotificationHostViewController::handleActionIdentifier(const std::string& identifier) {
    if (const auto service = _service()) {
        service->handleActionIdentifier(identifier);
    }
}

void NCInteractiveNotificationHostViewController::getActionContextWithCompletion(
    const std::function<void(const std::shared_ptr<Object>&)>& completion) {
    const auto service = _service();
    const Value values = service ? service->actionContext() : Value();
    // The completion runs before this method returns and must be callable. A null value, whether
    // there is no service or the service gave no context, becomes a null pointer, so the banner
    // never gets a context that wraps nothing.
    completion(values.isNull() ? nullptr : std::make_shared<NCInteractiveNotificationActionContext>(values));
}

bool NCInteractiveNotificationHostViewController::showsKeyboard() const {
    const auto service = _service();
    return service && service->showsKeyboard();
}

NCInlayViewService NCInteractiveNotificationHostViewController::inlayViewService() const {
    const auto service = _service();
    return service ? service->inlayViewService() : NCInlayViewService{};
}

void NCInteractiveNotificationHostViewController::serviceDidChangePreferredContentSize(const Size& size) {
    // The size is stored before the delegate is told, because preferredContentHeight() reads it
    // back: a delegate that asks during the call gets the new height.
    setPreferredContentSize(size);
    if (const auto delegate = _delegate.lock()) {
        delegate->hostViewControllerDidChangePreferredContentSize(*this);
    }
}

void NCInteractiveNotificationHostViewController::serviceRequestsDismissalWithContext(const Value& context) {
    if (const auto delegate = _delegate.lock()) {
        delegate->hostViewControllerDidRequestDismissalWithContext(*this, context);
    }
}

void NCInteractiveNotificationHostViewController::serviceSetsDismissalEnabled(bool enabled) {
    if (const auto delegate = _delegate.lock()) {
        delegate->hostViewControllerServiceRequestedDismissalEnabled(*this, enabled);
    }
}
