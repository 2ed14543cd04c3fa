/*
 * Turns the workspace's choice of transition into a concrete transaction, so that callers can work
 * through the KSAlertTransactionProvider interface without naming the alert classes. It keeps no
 * state: each factory call makes a new transaction around the request it is given.
 */
#include "alerts/KSAlertWorkspaceTransactionProvider.h"

#include "alerts/KSAlertToAlertWorkspaceTransaction.h"
#include "alerts/KSAlertToAppsWorkspaceTransaction.h"
#include "alerts/KSAlertToLockScreenWorkspaceTransaction.h"
#include "alerts/KSAppsToAlertWorkspaceTransaction.h"
#include "alerts/KSMainAlertManager.h"

KSAlertTransactionProvider::Transaction
KSAlertWorkspaceTransactionProvider::alertToAppsTransaction(const Request& request) {
    return std::make_shared<KSAlertToAppsWorkspaceTransaction>(request);
}

// The transaction's constructor asserts that the request has an alert to activate, so a request
// without one fails here and not when the transaction begins.
KSAlertTransactionProvider::Transaction
KSAlertWorkspaceTransactionProvider::appsToAlertTransaction(const Request& request) {
    return std::make_shared<KSAppsToAlertWorkspaceTransaction>(request);
}

KSAlertTransactionProvider::Transaction
KSAlertWorkspaceTransactionProvider::alertToLockScreenTransaction(const Request& request) {
    return std::make_shared<KSAlertToLockScreenWorkspaceTransaction>(request);
}

KSAlertTransactionProvider::Transaction
KSAlertWorkspaceTransactionProvider::alertToAlertTransaction(const Request& request) {
    return std::make_shared<KSAlertToAlertWorkspaceTransaction>(request);
}

// Decided by runtime type, subclasses included. A new kind of transaction that raises an alert
// must be added here unless it derives from one of these two.
bool KSAlertWorkspaceTransactionProvider::bringsAnAlertUp(const SWTransaction& transaction) const {
    return dynamic_cast<const KSAppsToAlertWorkspaceTransaction*>(&transaction) != nullptr ||
           dynamic_cast<const KSAlertToAlertWorkspaceTransaction*>(&transaction) != nullptr;
}

std::shared_ptr<KSFullScreenAlertManager>
KSAlertWorkspaceTransactionProvider::mainAlertManagerForWorkspace(const std::shared_ptr<KSMainWorkspace>& workspace) {
    return KSMainAlertManager::forMainWorkspace(workspace);
}
