/*
 * Starts the cellular alerts in one step: the two objects it owns are created first, then
 * reselection, mobility management and the SIM lock manager are told to register.
 */
#include "telephony/KSTelephonyAlerts.h"

#include "base/KSShellServices.h"
#include "telephony/KSMobilityManagementAlert.h"
#include "telephony/KSNetworkReselectionAlert.h"
#include "telephony/KSSIMLockManager.h"
#include "telephony/KSSMSClass0Alert.h"
#include "telephony/KSUSSDAlert.h"

KSTelephonyAlerts::KSTelephonyAlerts()
    : _class0Messages(KSSMSClass0Messages::create()), _ussdSessions(KSUSSDSessions::create()) {
    KSNetworkReselectionAlert::registerForAlerts();
    KSMobilityManagementAlert::registerForAlerts();
    KSShellServices::current().telephony().simLockManager()->registerForAlerts();
}

KSTelephonyAlerts::~KSTelephonyAlerts() = default;
