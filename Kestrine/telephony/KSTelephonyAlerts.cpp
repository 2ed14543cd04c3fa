#include "telephony/KSTelephonyAlerts.h"

#include "base/KSShellServices.h"
#include "telephony/KSMobilityManagementAlert.h"
#include "telephony/KSNetworkReselectionAlert.h"
#include "telephony/KSSIMLockManager.h"
#include "telephony/KSSMSClass0Alert.h"
#include "telephony/KSUSSDAlert.h"

void KSRegisterForTelephonyAlerts() {
    KSSMSClass0Alert::registerForAlerts();
    KSUSSDAlert::registerForAlerts();
    KSNetworkReselectionAlert::registerForAlerts();
    KSMobilityManagementAlert::registerForAlerts();
    KSShellServices::current().simLockManager()->registerForAlerts();
}
