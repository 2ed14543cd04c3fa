/*
 * Warns about low storage with fixed localized texts. When the device is not locked it offers two
 * buttons: both close the alert, and one opens the storage page of the settings first.
 */
#include "alerts/KSDiskSpaceAlertItem.h"

#include "alerts/KSAlertController.h"
#include "icons/KSIconStrings.h"
#include "workspace/KSWorkspaceFunctions.h"

KSDiskSpaceAlertItem::KSDiskSpaceAlertItem() {
    setAllowInCar(true);
    setAllowMessageInCar(false);
}

std::string KSDiskSpaceAlertItem::alertTitle() const {
    return KSIconLocalizedString("LOW_DISK_SPACE_TITLE");
}

std::string KSDiskSpaceAlertItem::alertMessage() const {
    return KSIconLocalizedString("LOW_DISK_SPACE_MESSAGE");
}

void KSDiskSpaceAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    // A locked device gets neither button, so the settings cannot be opened from this alert until
    // it is configured again unlocked.
    if (locked) {
        return;
    }
    const std::weak_ptr<KSDiskSpaceAlertItem> weakSelf = sharedFromThis<KSDiskSpaceAlertItem>();
    alertController()->addAction(std::make_shared<TKAlertAction>(
        KSIconLocalizedString("LOW_DISK_SPACE_DISMISS"), TKAlertActionStyle::Default, [weakSelf](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) {
                self->deactivateForButton();
            }
        }));
    alertController()->addAction(std::make_shared<TKAlertAction>(
        KSIconLocalizedString("LOW_DISK_SPACE_SETTINGS"), TKAlertActionStyle::Default, [weakSelf](TKAlertAction&) {
            // The strong reference taken here keeps the item alive through both calls, even if
            // deactivating it drops the last other one.
            if (const auto self = weakSelf.lock()) {
                self->_showUsagePrefs();
                self->deactivateForButton();
            }
        }));
}

void KSDiskSpaceAlertItem::_showUsagePrefs() { KSWorkspaceOpenURL(kUsagePrefsURL, KSLaunchSource::Alert, false, {}); }
