/*
 * Hands alert items to the shared modal presenter as not locked, and adjusts the home screen and
 * the backlight around that call. Before presenting, a dragged icon is dropped and the screen is
 * lit if the item asks for it. After a dismissal, the idle timer is reset for some items.
 */
#include "alerts/KSUnlockedAlertItemPresenter.h"

#include "alerts/KSAlertItem.h"
#include "alerts/KSSharedModalAlertItemPresenter.h"
#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"

KSUnlockedAlertItemPresenter::KSUnlockedAlertItemPresenter(
    std::shared_ptr<KSSharedModalAlertItemPresenter> sharedModalAlertItemPresenter)
    : _modalAlertPresenter(std::move(sharedModalAlertItemPresenter)) {}

void KSUnlockedAlertItemPresenter::presentAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem,
                                                            bool animated) {
    // A dragged icon drops before the alert covers the home screen.
    if (const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists())
        icons->dragAndDrop().noteViewCovered();
    if (alertItem->undimsScreen()) {
        KSShellServices::current().backlight().backlightController()->resetIdleTimerAndUndimForSource(
            KSBacklightChangeSourceNotification);
    }
    _modalAlertPresenter->presentAlertItemIsLockedAnimated(alertItem, false, animated);
}

void KSUnlockedAlertItemPresenter::dismissAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem,
                                                            bool animated) {
    _modalAlertPresenter->dismissAlertItemAnimated(alertItem, animated);
    // For such an item the idle countdown starts afresh at the dismissal, whatever time had
    // already passed.
    if (alertItem->_preventLockOver()) {
        KSShellServices::current().backlight().backlightController()->resetIdleTimer();
    }
}
