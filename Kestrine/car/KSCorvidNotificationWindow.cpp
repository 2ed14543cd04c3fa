/*
 * Follows a banner presenter as its delegate and turns its state into window visibility, screen
 * focus and a borrowed car screen. The borrow token is taken just before a banner is displayed, if
 * its cell asks for it; the showing state takes focus and unhides the window. A change to another
 * state gives back token and focus and hides it again. The token stands for the borrow, so a
 * window destroyed with a banner up releases it along with its members.
 */
#include "car/KSCorvidNotificationWindow.h"

#include "car/KSCorvidBannerCell.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenFocusController.h"
#include "car/KSCorvidSessionConfiguring.h"

#include "roadlink/RLCarDevice.h"
#include "welkin/WKWorkspaceLog.h"

#include <unistd.h>

KSCorvidNotificationWindow::~KSCorvidNotificationWindow() {
    if (_notificationViewController) {
        _notificationViewController->setDelegate({});
    }
    if (_borrowScreenToken) {
        WKLogWorkspace().info("[KSCorvidNotificationWindow] dealloc: corvidScreen: borrow release: %p - %{public}@",
                              _borrowScreenToken.get(), std::string(kBorrowReason));
    }
}

void KSCorvidNotificationWindow::setNotificationViewController(
    std::shared_ptr<KSCorvidNotificationViewController> controller) {
    if (controller == _notificationViewController) {
        return;
    }
    // The old presenter is detached first, so that its later state changes cannot show or hide a
    // window that follows another one.
    if (_notificationViewController) {
        _notificationViewController->setDelegate({});
    }
    _notificationViewController = std::move(controller);
    setRootViewController(_notificationViewController);
    if (_notificationViewController) {
        _notificationViewController->setDelegate(
            std::dynamic_pointer_cast<KSCorvidNotificationViewControllerDelegate>(
                sharedFromThis<KSCorvidNotificationWindow>()));
        // The presenter may arrive with a banner already up, so its present state is applied here
        // without waiting for a change. The handler ignores the previous state, which is why the
        // current one can stand in for it.
        notificationViewControllerStateDidChangeFrom(*_notificationViewController,
                                                     _notificationViewController->state());
    }
}

void KSCorvidNotificationWindow::notificationViewControllerWillDisplayBannerView(
    KSCorvidNotificationViewController& controller, KSCorvidBannerCell& cell) {
    if (controller.state() != KSCorvidNotificationViewController::kStateShowingBanner || !cell.shouldBorrowScreen()) {
        return;
    }
    const auto device = controller.configuration() ? controller.configuration()->device() : nullptr;
    if (!device) {
        return;
    }
    // The former token is held until the new one has been returned, as the assignment comes after
    // the call.
    _borrowScreenToken = device->borrowScreenForClientReason(KSCorvidScreenController::kClientIdentifier, kBorrowReason);
    WKLogWorkspace().info(
        "[KSCorvidNotificationWindow] notificationVC willDisplayBannerView: corvidScreen: borrow: %p - %{public}@",
        _borrowScreenToken.get(), std::string(kBorrowReason));
}

void KSCorvidNotificationWindow::notificationViewControllerStateDidChangeFrom(
    KSCorvidNotificationViewController& controller, std::int32_t) {
    if (controller.state() == KSCorvidNotificationViewController::kStateShowingBanner) {
        // The flag keeps repeated reports of the showing state from taking focus again under the
        // same reason.
        if (!_assertingFocus && _focusController) {
            _focusController->takeWithPriority(kFocusPriority, kFocusReason,
                                               sharedFromThis<KSCorvidNotificationWindow>(),
                                               KSCorvidScreenController::kClientIdentifier, ::getpid());
            _assertingFocus = true;
        }
        setHidden(false);
        return;
    }
    if (_borrowScreenToken) {
        WKLogWorkspace().info(
            "[KSCorvidNotificationWindow] notificationVC stateDidChange: corvidScreen: borrow release: %p - %{public}@",
            _borrowScreenToken.get(), std::string(kBorrowReason));
        _borrowScreenToken = nullptr;
    }
    if (_assertingFocus && _focusController) {
        _focusController->dropReason(kFocusReason);
    }
    _assertingFocus = false;
    setHidden(true);
}

std::shared_ptr<TKView> KSCorvidNotificationWindow::hitTestWithEvent(const Point& point,
                                                                     const std::shared_ptr<TKEvent>& event) {
    std::shared_ptr<TKView> hit = KSWindow::hitTestWithEvent(point, event);
    // A hit on the window itself means that no view inside it took the point; null then passes the
    // touch on.
    return hit.get() == this ? nullptr : hit;
}
