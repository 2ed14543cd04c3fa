/*
 * Gives the restore or reset card its title and bars unlocking while it is up, choosing the text
 * from the sync controller's numeric state.
 */
#include "cover/KSFoyerResetRestoreViewController.h"

#include "base/KSShellServices.h"
#include "workspace/KSFoyerBehavior.h"

#include "icons/KSIconStrings.h"
#include "update/KSSyncController.h"

#include "sillwork/SWPlatform.h"

void KSFoyerResetRestoreViewController::aggregateBehavior(KSFoyerBehavior& behavior) {
    KSFoyerModalViewControllerBase::aggregateBehavior(behavior);
    behavior.addRestrictedCapabilities(KSFoyerCapabilityUnlock);
}

void KSFoyerResetRestoreViewController::viewDidLoad() {
    // Set before the base class loads, and read only this once, so a later change of state does
    // not reach the title.
    modalView()->setTitleText(currentTextForResetOrRestoreState());
    KSFoyerModalViewControllerBase::viewDidLoad();
}

std::optional<std::string> KSFoyerResetRestoreViewController::currentTextForResetOrRestoreState() {
    const auto sync = KSShellServices::current().update().syncController();
    // Restoring is tested first and so wins if both flags are set; a restore in an unlisted state
    // gives no text and does not fall through to the reset texts.
    if (sync->isRestoring()) {
        switch (sync->restoreState()) {
        case 1:
            return KSIconLocalizedString("RESTORE_IN_PROGRESS");
        case 2:
            return KSIconLocalizedString("RESTORE_COMPLETE");
        case 3:
            return KSIconLocalizedString("RESTORE_CANCELING");
        case 4:
            return KSIconLocalizedString("RESTORE_FAILED");
        default:
            return std::nullopt;
        }
    }
    if (sync->isResetting()) {
        switch (sync->resetState()) {
        case 1:
            return KSIconStringWithName(KSIconLocalizedString("RESET_IN_PROGRESS"),
                                        SWPlatform::sharedInstance()->localizedProductName());
        case 2:
            return KSIconLocalizedString("RESET_COMPLETE");
        default:
            return std::nullopt;
        }
    }
    // With neither under way the card still gets a text, the one for a running restore.
    return KSIconLocalizedString("RESTORE_IN_PROGRESS");
}
