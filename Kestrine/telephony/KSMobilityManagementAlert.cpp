#include "telephony/KSMobilityManagementAlert.h"

#include "alerts/KSAlertItemsController.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "telephony/KSPhoneAlertItem.h"
#include "telephony/KSTelephonyManager.h"

#include "dispatch/DispatchQueue.h"
#include "telephony/RadlTelephonyServer.h"

#include <string>

void KSMobilityManagementAlert::registerForAlerts() {
    // The observer lasts as long as the program.
    KSTelephonyManager::defaultTelephonyCenter()->addObserverForName(
        std::string(Radl::RegistrationCauseCode), nullptr, nullptr, [](const Notification& notification) {
            _registrationCallbackWithCauseCode(notification.userInfo()[Radl::KeyCauseCode].integerValue());
        });
}

void KSMobilityManagementAlert::test() {
    for (std::int64_t code = 2; code <= 6; ++code) {
        _registrationCallbackWithCauseCode(code);
    }
}

void KSMobilityManagementAlert::_registrationCallbackWithCauseCode(std::int64_t causeCode) {
    KS_ASSERT_MAIN_THREAD();
    static constexpr const char* bodies[] = {"Smart chip not provisioned", "Smart chip not allowed",
                                             "Call failed", "Phone not allowed", "Phone not allowed"};
    if (causeCode < 2 || causeCode > 6) {
        return;
    }
    std::string title = KSIconLocalizedString("MOBILITY_MANAGEMENT_FORMAT_STRING");
    if (const auto at = title.find("%d"); at != std::string::npos) {
        title = title.substr(0, at) + std::to_string(causeCode) + title.substr(at + 2);
    }
    KSShellServices::current().alerts().alertItemsController()->activateAlertItem(
        std::make_shared<KSPhoneAlertItem>(title, KSIconLocalizedString(bodies[causeCode - 2])));
}
