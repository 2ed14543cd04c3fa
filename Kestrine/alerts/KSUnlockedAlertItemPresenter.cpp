#include "alerts/KSUnlockedAlertItemPresenter.h"

#include "alerts/KSAlertItem.h"
#include "alerts/KSSharedModalAlertItemPresenter.h"
#include "backlight/KSBacklightController.h"
#include "homescreen/KSIconController.h"

KSUnlockedAlertItemPresenter::KSUnlockedAlertItemPresenter(
    std::shared_ptr<KSSharedModalAlertItemPresenter> sharedModalAlertItemPresenter)
    : _modalAlertPresenter(std::move(sharedModalAlertItemPresenter)) {}

void KSUnlockedAlertItemPresenter::presentAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem,
                                                            bool animated) {
    // A dragged icon drops before the alert covers the home screen.
    if (const auto icons = KSIconController::sharedInstanceIfExists()) icons->noteViewCovered();
    if (alertItem->undimsScreen()) {
        KSBacklightController::sharedInstance()->resetIdleTimerAndUndimForSource(KSBacklightChangeSourceNotification);
    }
    _modalAlertPresenter->presentAlertItemIsLockedAnimated(alertItem, false, animated);
}

void KSUnlockedAlertItemPresenter::dismissAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem,
                                                            bool animated) {
    _modalAlertPresenter->dismissAlertItemAnimated(alertItem, animated);
    if (alertItem->_preventLockOver()) {
        KSBacklightController::sharedInstance()->resetIdleTimer();
    }
}
