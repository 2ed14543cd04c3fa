/*
 * Builds the alert from two flags that the constructor settles once, from the failure count and
 * the carrier's defaults. The message and the buttons are later derived from those flags, so they
 * agree even if the carrier's answer changes in between. The support number itself is looked up
 * each time the message is built.
 */
#include "telephony/KSActivationFailedAlertItem.h"

#include "alerts/KSAlertController.h"
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"

#include "telephony/RadlTelephonyServer.h"

namespace {

// A phone number written for display: "5551234567" as "(555) 123-4567".
std::string formattedPhoneNumber(const std::string& number) {
    // Only a string of exactly ten digits is rearranged. "555-123-4567" has twelve characters and
    // comes back unchanged, as does an empty string.
    if (number.size() == 10 && number.find_first_not_of("0123456789") == std::string::npos) {
        return "(" + number.substr(0, 3) + ") " + number.substr(3, 3) + "-" + number.substr(6);
    }
    return number;
}

} // namespace

KSActivationFailedAlertItem::KSActivationFailedAlertItem(std::int32_t failureCount) {
    if (KSShellServices::current().base().externalDefaults()->carrierDefaults()->canReinitiateActivation()) {
        // Count 1 gives a retry alone, count 2 a retry and the support number, and count 3 or more
        // the number alone.
        _showRetryButton = failureCount < 3;
        _showSupportNumber = failureCount >= 2;
    } else {
        // The retry flag keeps its initial false here.
        _showSupportNumber = true;
    }
}

std::string KSActivationFailedAlertItem::alertTitle() const {
    return KSIconLocalizedString("ACTIVATION_FAILED_TITLE");
}

std::string KSActivationFailedAlertItem::alertMessage() const {
    const auto number =
        KSShellServices::current().base().externalDefaults()->carrierDefaults()->customerServicePhoneNumber();
    // The flag alone is not enough: with a missing or empty number the plain text is used, so the
    // message has no gap where the number belongs.
    if (_showSupportNumber && number && !number->empty()) {
        return KSIconStringWithName(KSIconLocalizedString("ACTIVATION_FAILED_BODY_SUPPORT"),
                                    formattedPhoneNumber(*number));
    }
    return KSIconLocalizedString("ACTIVATION_FAILED_BODY");
}

void KSActivationFailedAlertItem::configureRequirePasscodeForActions(bool locked,
                                                                     bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    // The actions hold the item weakly, so a button kept by the alert does not keep the item
    // alive.
    const std::weak_ptr<KSActivationFailedAlertItem> weakSelf = sharedFromThis<KSActivationFailedAlertItem>();
    const auto dismiss = [weakSelf](TKAlertAction&) {
        if (const auto self = weakSelf.lock()) {
            self->deactivateForButton();
        }
    };
    // Without a retry there is nothing to ignore, so a single dismiss button is added and the
    // return skips the other pair.
    if (!_showRetryButton) {
        alertController()->addAction(std::make_shared<TKAlertAction>(KSIconLocalizedString("DISMISS_ALERT"),
                                                                     TKAlertActionStyle::Cancel, dismiss));
        return;
    }
    alertController()->addAction(std::make_shared<TKAlertAction>(
        KSIconLocalizedString("ACTIVATION_FAILED_IGNORE_BUTTON"), TKAlertActionStyle::Cancel, dismiss));
    alertController()->addAction(
        std::make_shared<TKAlertAction>(KSIconLocalizedString("ACTIVATION_FAILED_RETRY_BUTTON"),
                                        TKAlertActionStyle::Default, [weakSelf](TKAlertAction&) {
                                            // Provisioning does not need the item, so it starts
                                            // even if the item has gone; only closing the alert
                                            // depends on the lock.
                                            RadlTelephonyServer::sharedInstance()->startServiceProvisioning();
                                            if (const auto self = weakSelf.lock()) {
                                                self->deactivateForButton();
                                            }
                                        }));
}
