#include "telephony/KSPhoneAlertItem.h"

#include "alerts/KSAlertController.h"
#include "icons/KSIconStrings.h"

void KSPhoneAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    if (!locked) {
        _addActionTitled(KSIconLocalizedString("DISMISS_ALERT"), nullptr);
    }
}

void KSPhoneAlertItem::_addActionTitled(const std::string& title, std::function<void()> action) {
    const std::weak_ptr<KSPhoneAlertItem> weakSelf = sharedFromThis<KSPhoneAlertItem>();
    alertController()->addAction(std::make_shared<TKAlertAction>(
        title, TKAlertActionStyle::Default, [weakSelf, action = std::move(action)](TKAlertAction&) {
            if (action) {
                action();
            }
            if (const auto self = weakSelf.lock()) {
                self->deactivateForButton();
            }
        }));
}
