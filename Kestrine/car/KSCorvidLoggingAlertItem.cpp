/*
 * Supplies the localized titles of the logging alerts and the button that closes such an alert,
 * with texts from the lock-out screens' string table.
 */
#include "car/KSCorvidLoggingAlertItem.h"

#include "alerts/KSAlertController.h"
#include "car/KSCorvidLockOutViewController.h"
#include "icons/KSIconStrings.h"

#include "toolkit/TKAlertController.h"

namespace {

std::string carDisplayString(const char* key) {
    return KSIconLocalizedStringFromTable(key, KSCorvidLockOutViewController::kStringTable);
}

} // namespace

KSCorvidLoggingAlertItem::KSCorvidLoggingAlertItem() {
    setAllowInCar(true);
}

// Each call adds one button, after the base class has done its own set-up.
void KSCorvidLoggingAlertItem::configureRequirePasscodeForActions(bool locked,
                                                                  bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    // The handler holds a weak pointer so that the button does not keep the alert item alive; a
    // press after the item is gone does nothing.
    const std::weak_ptr<KSCorvidLoggingAlertItem> weakSelf = sharedFromThis<KSCorvidLoggingAlertItem>();
    alertController()->addAction(std::make_shared<TKAlertAction>(
        carDisplayString("BANNER_OKAY"), TKAlertActionStyle::Default, [weakSelf](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) {
                self->deactivateForButton();
            }
        }));
}

std::optional<std::string> KSCorvidInitiateLoggingAlertItem::loggingTitle() const {
    return carDisplayString("BEGIN_GATHERING_LOGS");
}

std::optional<std::string> KSCorvidCompleteLoggingAlertItem::loggingTitle() const {
    return carDisplayString("END_GATHERING_LOGS");
}
