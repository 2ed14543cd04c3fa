#include "alerts/KSDismissOnlyAlertItem.h"

#include "alerts/KSAlertController.h"
#include "icons/KSIconStrings.h"

void KSDismissOnlyAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    if (locked) {
        return;
    }
    const std::weak_ptr<KSDismissOnlyAlertItem> weakSelf = sharedFromThis<KSDismissOnlyAlertItem>();
    alertController()->addAction(std::make_shared<TKAlertAction>(
        KSIconLocalizedString("DISMISS_ALERT"), TKAlertActionStyle::Default, [weakSelf](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) {
                self->deactivateForButton();
            }
        }));
}
