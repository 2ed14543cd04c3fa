/*
 * Words the upgrade alert from the setup state given at construction and the system version read
 * when the message is asked for. The Close action is added only when no passcode is required for
 * actions.
 */
#include "update/KSSetupUpgradeAlertItem.h"

#include "alerts/KSAlertController.h"
#include "icons/KSIconStrings.h"

#include "deviceinfo/DeviceInfo.h"
#include "toolkit/TKAlertController.h"

namespace {

std::string systemVersion() {
    // Falls back to an empty string, which leaves the version in the message blank.
    return DeviceInfo::current()->answerForCapability("ProductVersion").stringValue("");
}

} // namespace

KSSetupUpgradeAlertItem::KSSetupUpgradeAlertItem(bool goingToSetup) : _goingToSetup(goingToSetup) {
    setAllowInSetup(true);
}

std::string KSSetupUpgradeAlertItem::alertTitle() const {
    return KSIconLocalizedString("LOCKSCREEN_SOFTWARE_UPGRADE_ALERT_TITLE");
}

std::string KSSetupUpgradeAlertItem::alertMessage() const {
    return KSIconStringWithName(KSIconLocalizedString(_goingToSetup
                                                          ? "LOCKSCREEN_SOFTWARE_UPGRADE_NEED_TO_RUN_SETUP_ALERT_MESSAGE"
                                                          : "LOCKSCREEN_SOFTWARE_UPGRADE_ALERT_MESSAGE"),
                                systemVersion());
}

void KSSetupUpgradeAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    // The base class has already done its part, so only the Close button is left out when a
    // passcode is required.
    if (requirePasscodeForActions) {
        return;
    }
    // A strong capture would let the action keep the item alive.
    const std::weak_ptr<KSSetupUpgradeAlertItem> weakSelf = sharedFromThis<KSSetupUpgradeAlertItem>();
    alertController()->addAction(std::make_shared<TKAlertAction>(
        KSIconLocalizedString("CLOSE"), TKAlertActionStyle::Default, [weakSelf](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) {
                self->deactivateForButton();
            }
        }));
}
