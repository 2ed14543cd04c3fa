#include "telephony/KSNetworkReselectionAlert.h"

#include "alerts/KSAlertItemsController.h"
#include "base/KSShellServices.h"
#include "telephony/KSNetworkReselectionAlertItem.h"
#include "telephony/KSTelephonyManager.h"

#include "dispatch/DispatchQueue.h"
#include "telephony/RadlTelephonyServer.h"

void KSNetworkReselectionAlert::registerForAlerts() {
    // The observers last as long as the program.
    KSTelephonyManager::defaultTelephonyCenter()->addObserverForName(
        std::string(Radl::NetworkReselect), nullptr, nullptr,
        [](const Notification&) { _NetworkReselect(); });
    NotificationCenter::defaultCenter()->addObserverForName(
        "KSServiceAvailabilityChangedNotification", nullptr, nullptr,
        [](const Notification&) { _serviceAvailabilityChanged(); });
    if (RadlTelephonyServer::sharedInstance()->networkReselectionNeeded) {
        _NetworkReselect();
    }
}

void KSNetworkReselectionAlert::test() {
    _NetworkReselect();
}

void KSNetworkReselectionAlert::_NetworkReselect() {
    KS_ASSERT_MAIN_THREAD();
    const auto alerts = KSShellServices::current().alerts().alertItemsController();
    if (!alerts->hasAlertOfClass<KSNetworkReselectionAlertItem>()) {
        alerts->activateAlertItem(std::make_shared<KSNetworkReselectionAlertItem>());
    }
}

void KSNetworkReselectionAlert::_serviceAvailabilityChanged() {
    const auto alerts = KSShellServices::current().alerts().alertItemsControllerIfExists();
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    if (alerts && telephony && alerts->hasAlertOfClass<KSNetworkReselectionAlertItem>() &&
        telephony->registrationStatus() == KSRegistrationStatusRegistered &&
        !RadlTelephonyServer::sharedInstance()->networkReselectionNeeded) {
        alerts->deactivateAlertItemsOfClass<KSNetworkReselectionAlertItem>();
    }
}
