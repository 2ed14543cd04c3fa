#include "telephony/KSSIMLockAlertItem.h"

#include "alerts/KSAlertController.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "telephony/KSSIMLockManager.h"
#include "telephony/KSTelephonyManager.h"
#include "update/KSSetupManager.h"
#include "workspace/KSWorkspaceFunctions.h"

namespace {

// The shell's string for `key`; the entry screens' language, when one is
// given, is tried first (the shell has one localisation per language folder,
// so the current one serves).
std::string localized(std::string_view key, const std::optional<std::string>&) {
    return KSIconLocalizedString(key);
}

} // namespace

std::optional<std::string>
KSSIMLockAlertItem::alertTitleForStatusLanguageCode(std::int64_t status,
                                                    const std::optional<std::string>& languageCode) {
    switch (status) {
    case KSSIMStatusMissing:
        return localized("MISSING_SIM_TITLE", languageCode);
    case KSSIMStatusBad:
        return localized("BAD_SIM_TITLE", languageCode);
    case KSSIMStatusPINLocked:
        return localized("PIN_LOCKED_TITLE", languageCode);
    case KSSIMStatusPUKLocked:
        return localized("PUK_LOCKED_TITLE", languageCode);
    case KSSIMStatusPUKHopelesslyLocked:
        return localized("PUK_HOPELESSLY_LOCKED_TITLE", languageCode);
    case KSSIMStatusFixedDialingLocked:
        return localized("FIXED_DIALING_LOCKED_SIM_TITLE", languageCode);
    default:
        if (status >= KSSIMStatusNetworkPersonalizationLocked &&
            status <= KSSIMStatusServiceProviderPersonalizationLocked) {
            return localized("LOCKED_SIM_TITLE", languageCode);
        }
        return std::nullopt;
    }
}

std::optional<std::string>
KSSIMLockAlertItem::alertTextForLanguageCode(const std::optional<std::string>&) const {
    // The message always uses the current localisation.
    if (_status == KSSIMStatusPUKLocked) {
        return KSIconLocalizedString("PUK_LOCKED_STRING");
    }
    if (_status == KSSIMStatusPUKHopelesslyLocked) {
        return KSIconLocalizedString("PUK_HOPELESSLY_LOCKED_STRING");
    }
    if (_status >= KSSIMStatusNetworkPersonalizationLocked &&
        _status <= KSSIMStatusServiceProviderPersonalizationLocked) {
        return KSIconLocalizedString("PERSONALIZATION_LOCKED_SIM_STRING");
    }
    return std::nullopt;
}

bool KSSIMLockAlertItem::_inSetup() {
    const auto setup = KSShellServices::current().update().setupManagerIfExists();
    return setup && setup->isInSetupMode();
}

bool KSSIMLockAlertItem::canSIMUnlock() const {
    if (_status != KSSIMStatusPINLocked && _status != KSSIMStatusPUKLocked) {
        return false;
    }
    return !KSShellServices::current().telephony().telephonyManager()->isInAirplaneMode() || _inSetup();
}

void KSSIMLockAlertItem::trySIMUnlock() {
    deactivate();
    KSShellServices::current().telephony().simLockManager()->attemptUnlock();
}

std::string KSSIMLockAlertItem::alertTitle() const {
    return alertTitleForLanguageCode(KSShellServices::current().telephony().simLockManager()->languageCode())
        .value_or(std::string());
}

std::string KSSIMLockAlertItem::alertMessage() const {
    return alertTextForLanguageCode(KSShellServices::current().telephony().simLockManager()->languageCode())
        .value_or(std::string());
}

void KSSIMLockAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    // Shown over the lock screen the item has no buttons.
    const bool requirePasscode = locked || requirePasscodeForActions;
    const auto languageCode = KSShellServices::current().telephony().simLockManager()->languageCode();
    const std::weak_ptr<KSSIMLockAlertItem> weakSelf = sharedFromThis<KSSIMLockAlertItem>();
    if (_canShowOKButton(requirePasscode)) {
        alertController()->addAction(std::make_shared<TKAlertAction>(
            localized("OK", languageCode), TKAlertActionStyle::Cancel, [weakSelf](TKAlertAction&) {
                if (const auto self = weakSelf.lock()) {
                    self->deactivateForButton();
                }
            }));
    }
    if (_canShowUnlockButton(requirePasscode)) {
        alertController()->addAction(std::make_shared<TKAlertAction>(
            localized("UNLOCK", languageCode), TKAlertActionStyle::Default, [weakSelf](TKAlertAction&) {
                const auto self = weakSelf.lock();
                if (!self) {
                    return;
                }
                if (self->canSIMUnlock()) {
                    self->trySIMUnlock();
                } else {
                    self->deactivateForButton();
                }
            }));
    }
}

void KSSIMLockAlertItem::performUnlockAction() {
    if (canSIMUnlock()) {
        KSShellServices::current().telephony().simLockManager()->repopAlert();
    } else {
        deactivate();
    }
}

bool KSSIMLockAlertItem::allowInSetup() const {
    const auto front = KSWorkspaceFrontmostApplication();
    return !(front && front->bundleIdentifier() == KSApplicationController::kMobilePhoneBundleIdentifier);
}

bool KSSIMLockAlertItem::reappearsAfterLock() const {
    return _inSetup() || KSAlertItem::reappearsAfterLock();
}

void KSSIMLockAlertItem::didDeactivateForReason(KSAlertItemDeactivateReason reason) {
    KSAlertItem::didDeactivateForReason(reason);
    if (reason == KSAlertItemDeactivateReason::Replaced || KSAlertItemIsUserDeactivate(reason) ||
        (reason == KSAlertItemDeactivateReason::Lock && !reappearsAfterLock())) {
        KSLogStatusBarish().info("SLM: [%p didDeactivateForReason:%i]", this, static_cast<int>(reason));
        if (const auto manager = KSShellServices::current().telephony().simLockManagerIfExists()) {
            manager->alertItemDismissed(this);
        }
    }
}
