#include "lock/KSActivateAppUnderLockScreenWorkspaceTransaction.h"

#include "alerts/KSAlertManager.h"
#include "workspace/KSDisableActiveInterfaceOrientationChangeAssertion.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "applications/KSActivationSettings.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace {

constexpr const char* kOrientationAssertionReason = "LaunchUnderLock";

// The lock screen stays on top, so nothing animates beneath it; this is
// decided before the base looks at the context.
std::shared_ptr<KSMainWorkspaceTransitionRequest>
withAnimationDisabled(std::shared_ptr<KSMainWorkspaceTransitionRequest> request) {
    if (request && request->applicationContext()) {
        request->applicationContext()->setAnimationDisabled(true);
    }
    return request;
}

} // namespace

KSActivateAppUnderLockScreenWorkspaceTransaction::KSActivateAppUnderLockScreenWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request,
    std::shared_ptr<KSLockScreenViewControllerBase> lockScreenController)
    : KSToAppsWorkspaceTransaction(withAnimationDisabled(std::move(request))),
      _lockScreenController(std::move(lockScreenController)) {
    if (!_lockScreenController) {
        RaiseInternalInconsistency("Must have a lock screen controller provided.");
    }
}

KSActivateAppUnderLockScreenWorkspaceTransaction::~KSActivateAppUnderLockScreenWorkspaceTransaction() {
    _invalidateOrientationAssertion();
    _callAndClearAlertActivationCompletionIfNecessary();
    if (_toLockscreenAlertTransaction) {
        _toLockscreenAlertTransaction->setDelegate(nullptr);
    }
}

void KSActivateAppUnderLockScreenWorkspaceTransaction::_begin() {
    _kickoffAlertActivation();
    KSToAppsWorkspaceTransaction::_begin();
}

void KSActivateAppUnderLockScreenWorkspaceTransaction::_kickoffAlertActivation() {
    const auto& manager = alertManager();
    const auto alerts = manager ? manager->allAlerts() : std::vector<std::shared_ptr<KSAlert>>{};
    // Only an alert of this controller's own class stands for it: another
    // kind of lock screen being shown does not. No class derives from a
    // concrete lock screen, so the class is compared exactly.
    const auto& wanted = *_lockScreenController;
    if (!manager || std::ranges::any_of(alerts, [&wanted](const std::shared_ptr<KSAlert>& alert) {
            if (!alert) {
                return false;
            }
            const KSAlert& shown = *alert;
            return typeid(shown) == typeid(wanted);
        })) {
        _alertDidActivate();
        return;
    }
    _toLockscreenAlertTransaction =
        KSAlertChangeTransaction::withAlertManagerToAlert(manager, _lockScreenController);
    _toLockscreenAlertTransaction->setDelegate(std::static_pointer_cast<KSAlertChangeTransactionDelegate>(
        sharedFromThis<KSActivateAppUnderLockScreenWorkspaceTransaction>()));
    addChildTransaction(_toLockscreenAlertTransaction);
}

void KSActivateAppUnderLockScreenWorkspaceTransaction::alertDidActivateWithCompletion(
    const std::shared_ptr<KSAlert>&, KSAlertChangeTransactionDelegate::Completion completion) {
    _alertActivationCompletion = std::move(completion);
    _alertDidActivate();
}

void KSActivateAppUnderLockScreenWorkspaceTransaction::_alertDidActivate() {
    _invalidateOrientationAssertion();
    _disableActiveOrientationChangeAssertion =
        std::make_shared<KSDisableActiveInterfaceOrientationChangeAssertion>(kOrientationAssertionReason);
    activateApplications();
}

bool KSActivateAppUnderLockScreenWorkspaceTransaction::_shouldUpdateUnderLockStateForForegroundScenes()
    const {
    const auto to = toApplications();
    return std::ranges::none_of(to, [](const std::shared_ptr<KSWorkspaceApplication>& application) {
        return application->boolForActivationSetting(kKSAppActivationSettingFromLockScreenBottomCorner);
    });
}

void KSActivateAppUnderLockScreenWorkspaceTransaction::_endTransition() {
    _callAndClearAlertActivationCompletionIfNecessary();
}

void KSActivateAppUnderLockScreenWorkspaceTransaction::_callAndClearAlertActivationCompletionIfNecessary() {
    if (auto completion = std::exchange(_alertActivationCompletion, nullptr)) {
        completion();
    }
}

void KSActivateAppUnderLockScreenWorkspaceTransaction::_didComplete() {
    KSToAppsWorkspaceTransaction::_didComplete();
    _invalidateOrientationAssertion();
}

void KSActivateAppUnderLockScreenWorkspaceTransaction::_invalidateOrientationAssertion() {
    if (const auto assertion = std::exchange(_disableActiveOrientationChangeAssertion, nullptr)) {
        assertion->invalidate();
    }
}
