/*
 * Builds the alert's texts from localized strings and adds a single acknowledge button through
 * configureRequirePasscodeForActions. The application is held weakly, so the title is worked out
 * afresh at each call and must cope with the application being gone.
 */
#include "alerts/KSApplication32BitDeprecationAlertItem.h"

#include "alerts/KSAlertController.h"
#include "applications/KSApplication.h"
#include "icons/KSIconStrings.h"

#include "foundation/LogFormat.h"
#include "sillwork/SWPlatform.h"

std::string KSApplication32BitDeprecationAlertItem::_title() const {
    const std::string key = SWPlatform::sharedInstance()->modelSpecificLocalizedStringKeyForKey("DEPRECATED_32_BIT_APP_TITLE");
    const auto application = associatedDisplay();
    // Once the application has gone, an empty name fills the format's place.
    return LogFormat::format(KSIconLocalizedString(key), {application ? application->displayName() : std::string()});
}

std::string KSApplication32BitDeprecationAlertItem::alertMessage() const {
    return KSIconLocalizedString("DEPRECATED_32_BIT_APP_BODY");
}

std::vector<std::shared_ptr<TKAlertAction>> KSApplication32BitDeprecationAlertItem::_actions() {
    // The action's handler holds the item weakly, so a button kept by the alert controller does
    // not keep the item alive.
    const std::weak_ptr<KSApplication32BitDeprecationAlertItem> weakSelf =
        sharedFromThis<KSApplication32BitDeprecationAlertItem>();
    return {std::make_shared<TKAlertAction>(
        KSIconLocalizedString("DEPRECATED_32_BIT_APP_ACKNOWLEDGE"), TKAlertActionStyle::Cancel,
        [weakSelf](TKAlertAction&) {
            const auto self = weakSelf.lock();
            if (!self)
                return;
            // Read at the moment of the tap, so a handler set later still counts. It runs before
            // the item is deactivated.
            if (self->_manualDismissalHandler)
                self->_manualDismissalHandler();
            self->deactivateForButton();
        })};
}

void KSApplication32BitDeprecationAlertItem::configureRequirePasscodeForActions(bool locked,
                                                                               bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    for (const auto& action : _actions())
        alertController()->addAction(action);
}
