/*
 * Supplies the too-hot overlay's view and its slider text. The first loadView builds the view and
 * fills in the localised title and advice; later calls hand the same instance to setView again.
 */
#include "legacylock/KSLockScreenTemperatureWarningViewController.h"

#include "icons/KSIconStrings.h"
#include "legacylock/KSLockScreenTemperatureWarningView.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"

#include "sillwork/SWPlatform.h"
#include "toolkit/TKScreen.h"

void KSLockScreenTemperatureWarningViewController::loadView() {
    if (!_warningView) {
        const auto screen = TKScreen::mainScreen();
        _warningView = KSLockScreenTemperatureWarningView::withFrame(screen ? screen->bounds() : Rect{});
        _warningView->titleLabel()->setText(KSIconLocalizedString("HANDRA_TOO_HOT"));
        // The key is mapped to the device model's own key before the lookup, so the advice can
        // differ by model.
        _warningView->subtitleLabel()->setText(KSIconLocalizedString(
            SWPlatform::sharedInstance()->modelSpecificLocalizedStringKeyForKey("THERMAL_ALERT_STRING")));
    }
    setView(_warningView);
}

std::string KSLockScreenTemperatureWarningViewController::slideToUnlockText() const {
    return KSIconLocalizedString("AWAY_LOCK_EMERGENCY_LABEL");
}
