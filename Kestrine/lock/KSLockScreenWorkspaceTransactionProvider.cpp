#include "lock/KSLockScreenWorkspaceTransactionProvider.h"

#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenToAlertWorkspaceTransaction.h"
#include "lock/KSLockScreenToAppsWorkspaceTransaction.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSReturnToLockscreenWorkspaceTransaction.h"
#include "workspace/KSActivateAppUnderLockScreenWorkspaceTransaction.h"

namespace {

std::shared_ptr<KSLockScreenViewControllerBase> lockScreenOfTheShell() {
    return KSShellServices::current().lockScreenManager()->lockScreenViewController();
}

} // namespace

std::shared_ptr<KSFullScreenAlert> KSLockScreenWorkspaceTransactionProvider::lockScreenAlert() const {
    return lockScreenOfTheShell();
}

bool KSLockScreenWorkspaceTransactionProvider::isLockScreen(const KSFullScreenAlert& alert) const {
    return dynamic_cast<const KSLockScreenViewControllerBase*>(&alert) != nullptr;
}

bool KSLockScreenWorkspaceTransactionProvider::isUILocked() const {
    return KSShellServices::current().lockScreenManager()->isUILocked();
}

KSLockScreenTransactionProvider::Transaction
KSLockScreenWorkspaceTransactionProvider::lockScreenToAppsTransaction(const Request& request) {
    return std::make_shared<KSLockScreenToAppsWorkspaceTransaction>(request);
}

KSLockScreenTransactionProvider::Transaction
KSLockScreenWorkspaceTransactionProvider::lockScreenToAlertTransaction(const Request& request) {
    return std::make_shared<KSLockScreenToAlertWorkspaceTransaction>(request);
}

KSLockScreenTransactionProvider::Transaction
KSLockScreenWorkspaceTransactionProvider::appActivationUnderLockScreenTransaction(const Request& request) {
    return std::make_shared<KSActivateAppUnderLockScreenWorkspaceTransaction>(request,
                                                                              lockScreenOfTheShell());
}

KSLockScreenTransactionProvider::Transaction
KSLockScreenWorkspaceTransactionProvider::returnToLockScreenTransaction(const Request& request) {
    return std::make_shared<KSReturnToLockscreenWorkspaceTransaction>(request, lockScreenOfTheShell());
}
