#include "alerts/KSInsecureDrawingAlertItem.h"

#include "alerts/KSAlertController.h"
#include "icons/KSIconStrings.h"

std::string KSInsecureDrawingAlertItem::alertTitle() const {
    return _processName.empty() ? std::string(kTitle) : _processName + " " + kTitle;
}

void KSInsecureDrawingAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    alertController()->addAction(
        std::make_shared<TKAlertAction>(KSIconLocalizedString("DISMISS_ALERT"), TKAlertActionStyle::Default, nullptr));
}
