/*
 * Keeps a notice's texts in the item and passes changes on to the alert's controller when there is
 * one, so a text can be set before or during display. The reorder hint builds on this and records
 * its dismissal in the icon defaults.
 */
#include "alerts/KSDismissOnlyAlertItem.h"

#include "alerts/KSAlertController.h"
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"

#include "kestrinefoundation/KSIconDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"

void KSDismissOnlyAlertItem::setTitle(std::string title) {
    if (title == _title)
        return;
    _title = std::move(title);
    if (const auto& controller = alertController())
        controller->setAlertTitle(_title);
}

void KSDismissOnlyAlertItem::setBodyText(std::string body) {
    // A notice made without a body has nothing to compare with, so the first text set is always
    // stored.
    if (_body && body == *_body)
        return;
    _body = std::move(body);
    if (const auto& controller = alertController())
        controller->setMessage(*_body);
}

std::string KSDismissOnlyAlertItem::dismissButtonText() const {
    return KSIconLocalizedString("DISMISS_ALERT");
}

void KSDismissOnlyAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    if (locked) {
        return;
    }
    const std::weak_ptr<KSDismissOnlyAlertItem> weakSelf = sharedFromThis<KSDismissOnlyAlertItem>();
    alertController()->addAction(std::make_shared<TKAlertAction>(
        dismissButtonText(), TKAlertActionStyle::Default, [weakSelf](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) {
                self->deactivateForButton();
            }
        }));
}

KSReorderInfoAlert::KSReorderInfoAlert()
    : KSHomeScreenNagAlert(KSIconLocalizedString("REORDER_INFO_TITLE"), KSIconLocalizedString("REORDER_INFO_BODY")) {}

void KSReorderInfoAlert::didDeactivateForReason(KSAlertItemDeactivateReason reason) {
    KSHomeScreenNagAlert::didDeactivateForReason(reason);
    // Only an ending that counts as the user's own sets the flag; after any other the defaults are
    // left untouched.
    if (KSAlertItemIsUserDeactivate(reason))
        KSShellServices::current().base().localDefaults()->iconDefaults()->setDidShowIconReorderAlert(true);
}
