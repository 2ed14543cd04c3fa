#include "lock/KSLockScreenWorkspaceTransactionProvider.h"

#include "base/KSShellServices.h"
#include "lock/KSActivateAppUnderLockScreenWorkspaceTransaction.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenToAlertWorkspaceTransaction.h"
#include "lock/KSLockScreenToAppsWorkspaceTransaction.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSLockStateAggregator.h"
#include "lock/KSPasscodeController.h"
#include "lock/KSReturnToLockscreenWorkspaceTransaction.h"

namespace {

std::shared_ptr<KSLockScreenManager> lockScreenManager() {
    return KSShellServices::current().lock().lockScreenManager();
}

std::shared_ptr<KSLockScreenViewControllerBase> lockScreenOfTheShell() {
    return lockScreenManager()->lockScreenViewController();
}

} // namespace

std::shared_ptr<KSFullScreenAlert> KSLockScreenWorkspaceTransactionProvider::lockScreenAlert() const {
    return lockScreenOfTheShell();
}

void KSLockScreenWorkspaceTransactionProvider::setFlagForLockScreenActivationSetting(SWSettingFlag flag,
                                                                                    std::uint32_t setting) {
    lockScreenOfTheShell()->setFlagForActivationSetting(flag, setting);
}

bool KSLockScreenWorkspaceTransactionProvider::isLockScreen(const KSFullScreenAlert& alert) const {
    return dynamic_cast<const KSLockScreenViewControllerBase*>(&alert) != nullptr;
}

bool KSLockScreenWorkspaceTransactionProvider::isUILocked() const {
    return lockScreenManager()->isUILocked();
}

bool KSLockScreenWorkspaceTransactionProvider::isUILockedIfMade() const {
    const auto locks = KSShellServices::current().lock().lockScreenManagerIfExists();
    return locks && locks->isUILocked();
}

bool KSLockScreenWorkspaceTransactionProvider::isLockScreenInScreenOffModeIfMade() const {
    const auto locks = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto& lockScreen = locks ? locks->lockScreenViewController() : nullptr;
    return lockScreen && lockScreen->isInScreenOffMode();
}

bool KSLockScreenWorkspaceTransactionProvider::hasAnyLockState() const {
    return KSShellServices::current().lock().lockStateAggregator()->hasAnyLockState();
}

std::uint64_t KSLockScreenWorkspaceTransactionProvider::lockState() const {
    return KSShellServices::current().lock().lockStateAggregator()->lockState();
}

bool KSLockScreenWorkspaceTransactionProvider::isInLostModeIfMade() const {
    const auto locks = KSShellServices::current().lock().lockScreenManagerIfExists();
    return locks && locks->isInLostMode();
}

bool KSLockScreenWorkspaceTransactionProvider::isLockScreenShowingMediaControlsIfMade(
    const KSFullScreenAlert& alert) const {
    const auto* lockScreen = dynamic_cast<const KSLockScreenViewControllerBase*>(&alert);
    const auto locks = KSShellServices::current().lock().lockScreenManagerIfExists();
    return lockScreen && locks && locks->isUILocked() && lockScreen->isShowingMediaControls();
}

void KSLockScreenWorkspaceTransactionProvider::lockUIFromSourceWithOptions(KSLockSource source,
                                                                           const KSUILockOptions& options) {
    lockScreenManager()->lockUIFromSourceWithOptions(source, options);
}

bool KSLockScreenWorkspaceTransactionProvider::unlockUIFromSourceWithOptions(KSUnlockSource source,
                                                                             const KSUIUnlockOptions& options) {
    return lockScreenManager()->unlockUIFromSourceWithOptions(source, options);
}

bool KSLockScreenWorkspaceTransactionProvider::unlockWithRequestCompletion(
    const std::shared_ptr<const KSLockScreenUnlockRequest>& request, const UnlockCompletion& completion) {
    return lockScreenManager()->unlockWithRequestCompletion(request, completion);
}

void KSLockScreenWorkspaceTransactionProvider::setPasscodeVisibleAnimated(bool visible, bool animated) {
    lockScreenManager()->setPasscodeVisibleAnimated(visible, animated);
}

bool KSLockScreenWorkspaceTransactionProvider::handleTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) const {
    return lockScreenManager()->handleTransitionRequest(request);
}

void KSLockScreenWorkspaceTransactionProvider::checkPasscodeCompliance() {
    KSShellServices::current().lock().passcodeController()->checkPasscodeCompliance();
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
