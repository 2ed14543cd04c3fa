#include "car/KSCorvidNotificationWindow.h"

#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenFocusController.h"

#include <unistd.h>

void KSCorvidNotificationWindow::setNotificationViewController(
    std::shared_ptr<KSCorvidNotificationViewController> controller) {
    if (controller == _notificationViewController) {
        return;
    }
    if (_notificationViewController) {
        _notificationViewController->setDelegate({});
    }
    _notificationViewController = std::move(controller);
    setRootViewController(_notificationViewController);
    if (_notificationViewController) {
        _notificationViewController->setDelegate(
            std::dynamic_pointer_cast<KSCorvidNotificationViewControllerDelegate>(
                sharedFromThis<KSCorvidNotificationWindow>()));
        notificationViewControllerStateDidChangeFrom(*_notificationViewController,
                                                     _notificationViewController->state());
    }
}

void KSCorvidNotificationWindow::notificationViewControllerStateDidChangeFrom(
    KSCorvidNotificationViewController& controller, std::int32_t) {
    if (controller.state() == KSCorvidNotificationViewController::kStateShowingBanner) {
        if (!_assertingFocus && _focusController) {
            _focusController->takeWithPriority(kFocusPriority, kFocusReason,
                                               sharedFromThis<KSCorvidNotificationWindow>(),
                                               KSCorvidScreenController::kClientIdentifier, ::getpid());
            _assertingFocus = true;
        }
        setHidden(false);
        return;
    }
    if (_assertingFocus && _focusController) {
        _focusController->dropReason(kFocusReason);
    }
    _assertingFocus = false;
    setHidden(true);
}
