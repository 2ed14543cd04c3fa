// Which transaction carries out a request once its event has passed its
// checks, and installing it as the current transaction.
#include "workspace/KSMainWorkspace.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertToAlertWorkspaceTransaction.h"
#include "alerts/KSAlertToAppsWorkspaceTransaction.h"
#include "alerts/KSAlertToLockScreenWorkspaceTransaction.h"
#include "alerts/KSAppsToAlertWorkspaceTransaction.h"
#include "alerts/KSWorkspaceAlert.h"
#include "alerts/KSWorkspaceAlertTransitionContext.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenToAlertWorkspaceTransaction.h"
#include "lock/KSLockScreenToAppsWorkspaceTransaction.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "switcher/KSMainWorkspacePrimarySwitcherEntity.h"
#include "switcher/KSUIDismissSwitcherAnimationController.h"
#include "workspace/KSActivateAppUnderLockScreenWorkspaceTransaction.h"
#include "workspace/KSActivationSettings.h"
#include "workspace/KSAppToAppWorkspaceTransaction.h"
#include "workspace/KSDeactivationSettings.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSProcessSettings.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"
#include "workspace/KSWorkspaceLog.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "welkin/WKWorkspaceEventQueue.h"

namespace {

void assertRunningOnTheEventQueue(const WKWorkspaceEventQueue& queue) {
    if (!queue.executingEvent()) {
        RaiseInternalInconsistency("must only be called when running on the event queue");
    }
}

// The main alert the request takes down: the one it names when the main
// alert manager holds it, else the active one; nullptr when there is none.
std::shared_ptr<KSWorkspaceAlert> mainAlertToDeactivate(const KSMainWorkspaceTransitionRequest& request,
                                                        const KSAlertManager& alertManager) {
    const auto& alertContext = request.alertContext();
    const auto& named = alertContext ? alertContext->alertToDeactivate() : nullptr;
    if (named && alertManager.containsAlert(named->alert())) {
        return named;
    }
    return KSWorkspaceAlert::entityForAlert(alertManager.activeAlert());
}

bool isLockScreen(const std::shared_ptr<KSWorkspaceAlert>& entity) {
    return entity && entity->alert() && entity->alert()->isKindOf<KSLockScreenViewControllerBase>();
}

// The entity of the layout's element in `role`, the home screen when there is none.
std::shared_ptr<KSWorkspaceEntity> entityOfRoleOrHomeScreen(const KSLayoutState& state, KSLayoutRole role) {
    const auto element = state.elementWithRole(role);
    auto entity = element ? element->workspaceEntity() : nullptr;
    return entity ? entity : KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>();
}

} // namespace

bool KSMainWorkspace::_executeApplicationTransitionRequest(const Request& request) {
    const auto& context = request->applicationContext();
    if (!context) {
        return _setCurrentTransactionForRequestFallbackProvider(request, nullptr);
    }
    const bool background = context->isBackground();
    bool animates = !context->animationDisabled();
    for (const auto& entity : context->applications()) {
        const bool entityAnimates = animates && !background &&
                                    !entity->boolForProcessSetting(kKSProcessSettingRelaunchAfterExiting) &&
                                    !entity->boolForActivationSetting(kKSAppActivationSettingSeo) &&
                                    !entity->boolForActivationSetting(kKSAppActivationSettingNoAnimate);
        entity->setFlagForActivationSetting(SWSettingFlagForBool(!entityAnimates), kKSAppActivationSettingNoAnimate);
        entity->setFlagForActivationSetting(SWSettingFlagForBool(background), kKSAppActivationSettingSuspended);
        if (background) {
            context->setWaitsForSceneUpdates(false);
        }
        animates = animates && entityAnimates;
    }
    context->setAnimationDisabled(!animates);
    if (background) {
        // Background activations run beside the current transaction, never
        // as it; until they have a transaction of their own nothing carries them.
        return false;
    }
    std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
    return _setCurrentTransactionForRequestFallbackProvider(request, [weakSelf](const Request& request) {
        const auto workspace = weakSelf.lock();
        return workspace ? workspace->_selectTransactionForAppActivationRequest(request) : nullptr;
    });
}

bool KSMainWorkspace::_executeAlertTransitionRequest(const Request& request) {
    assertRunningOnTheEventQueue(*_eventQueue);
    const auto& alertContext = request->alertContext();
    const auto& activating = alertContext ? alertContext->alertToActivate() : nullptr;
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto layoutController = sceneManager ? sceneManager->layoutController() : nullptr;
    const auto layout = layoutController ? layoutController->layoutState() : nullptr;
    const auto primary = layout ? layout->elementWithRole(KSLayoutRole::Primary) : nullptr;
    if (activating && activating->alert() && activating->alert()->_shouldDismissSwitcherOnActivation() && primary &&
        primary->identifier() == KSMainWorkspacePrimarySwitcherEntity::kIdentifier) {
        // The switcher goes, and what it showed behind it comes back beneath the alert.
        request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(entityOfRoleOrHomeScreen(*layout, KSLayoutRole::ExternalInactivePrimary),
                                           KSLayoutRole::Primary);
            const auto side = layout->elementWithRole(KSLayoutRole::ExternalInactiveSide);
            context.setEntityForLayoutRole(side ? side->workspaceEntity() : nullptr, KSLayoutRole::Side);
        });
    }
    request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
        context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(_alertManager->activeAlert()));
    });
    request->setAlertManager(_alertManager);
    std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
    return _setCurrentTransactionForRequestFallbackProvider(request, [weakSelf](const Request& request) {
        const auto workspace = weakSelf.lock();
        return workspace ? workspace->_selectTransactionForAlertActivationRequest(request) : nullptr;
    });
}

bool KSMainWorkspace::_setCurrentTransactionForRequestFallbackProvider(const Request& request,
                                                                       const TransactionProvider& fallbackProvider) {
    assertRunningOnTheEventQueue(*_eventQueue);
    std::shared_ptr<KSMainWorkspaceTransaction> transaction;
    if (const auto provider = request->transactionProvider()) {
        transaction = provider(request);
        request->setTransactionProvider(nullptr);
    }
    if (!transaction && fallbackProvider) {
        transaction = fallbackProvider(request);
    }
    if (!transaction) {
        return false;
    }
    if (transaction->transitionRequest() != request) {
        RaiseInternalInconsistency("the transaction must reference the original request");
    }
    setCurrentTransaction(transaction);
    return true;
}

std::shared_ptr<KSMainWorkspaceTransaction>
KSMainWorkspace::_transactionForTransitionRequestCanDeactivateAlerts(const Request& request, bool canDeactivateAlerts) {
    if (!_currentTransaction && !_eventQueue->executingEvent()) {
        RaiseInternalInconsistency("must be called from a transaction or on a workspace event");
    }
    const auto& alertContext = request->alertContext();
    auto transaction = alertContext && alertContext->transitionIsAlertActivation()
                           ? _selectTransactionForAlertActivationRequest(request)
                           : _selectTransactionForAppActivationRequestCanDeactivateAlerts(request, canDeactivateAlerts);
    KSWorkspaceLogTransactionMessage("Prepared %{public}@ for transition request:\n%{public}@",
                                     SWDescriptionBuilder::succinctDescriptionForObject(transaction), *request);
    return transaction;
}

std::shared_ptr<KSMainWorkspaceTransaction> KSMainWorkspace::transactionForTransitionRequest(const Request& request) {
    return _transactionForTransitionRequestCanDeactivateAlerts(request, false);
}

std::shared_ptr<KSMainWorkspaceTransaction>
KSMainWorkspace::transactionForTransitionRequestDeactivatingAlerts(const Request& request) {
    return _transactionForTransitionRequestCanDeactivateAlerts(request, true);
}

std::shared_ptr<KSMainWorkspaceTransaction>
KSMainWorkspace::_selectTransactionForAppActivationRequest(const Request& request) {
    return _selectTransactionForAppActivationRequestCanDeactivateAlerts(request, true);
}

std::shared_ptr<KSMainWorkspaceTransaction>
KSMainWorkspace::_selectTransactionForAppActivationRequestCanDeactivateAlerts(const Request& request,
                                                                              bool canDeactivateAlerts) {
    KS_PARAMETER_ASSERT(request);
    const auto& context = request->applicationContext();
    const auto activating = context ? context->activatingApplication() : nullptr;
    if (activating && activating->boolForActivationSetting(kKSAppActivationSettingLaunchForegroundUnderLockScreen)) {
        return _selectTransactionForAppActivationUnderMainScreenLockRequest(request);
    }
    const auto leaving = mainAlertToDeactivate(*request, *_alertManager);
    if (canDeactivateAlerts && leaving && leaving->alert() && leaving->alert()->matchesAnyInCallService()) {
        leaving->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertAnimateOthersResumption);
    }
    // Without a car screen; an attached car screen has no transactions of its own yet.
    if (!leaving || !canDeactivateAlerts) {
        auto transaction = std::make_shared<KSAppToAppWorkspaceTransaction>(request);
        if (transaction->isFromMainSwitcher() && !transaction->isGoingToMainSwitcher()) {
            // Leaving the switcher, its cards close onto the one chosen.
            transaction->setSuggestedAnimationController(
                KSUIDismissSwitcherAnimationController::forLeavingTheSwitcher(request));
        }
        return transaction;
    }
    request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& alertContext) {
        alertContext.setAlertToDeactivate(leaving);
    });
    if (leaving->alert() && leaving->alert() == KSLockScreenManager::sharedInstance()->lockScreenViewController()) {
        return std::make_shared<KSLockScreenToAppsWorkspaceTransaction>(request);
    }
    return std::make_shared<KSAlertToAppsWorkspaceTransaction>(request);
}

std::shared_ptr<KSMainWorkspaceTransaction>
KSMainWorkspace::_selectTransactionForAlertActivationRequest(const Request& request) {
    KS_PARAMETER_ASSERT(request);
    const auto& alertContext = request->alertContext();
    const auto& activating = alertContext ? alertContext->alertToActivate() : nullptr;
    if (!_alertManager->activeAlert()) {
        if (activating && activating->alert() && activating->alert()->matchesAnyInCallService()) {
            activating->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAnimateOthersSuspension);
        }
        return std::make_shared<KSAppsToAlertWorkspaceTransaction>(request);
    }
    if (isLockScreen(activating)) {
        return std::make_shared<KSAlertToLockScreenWorkspaceTransaction>(request);
    }
    if (isLockScreen(alertContext ? alertContext->alertToDeactivate() : nullptr)) {
        return std::make_shared<KSLockScreenToAlertWorkspaceTransaction>(request);
    }
    return std::make_shared<KSAlertToAlertWorkspaceTransaction>(request);
}

std::shared_ptr<KSMainWorkspaceTransaction>
KSMainWorkspace::_selectTransactionForAppActivationUnderMainScreenLockRequest(const Request& request) {
    KS_PARAMETER_ASSERT(request);
    return std::make_shared<KSActivateAppUnderLockScreenWorkspaceTransaction>(
        request, KSLockScreenManager::sharedInstance()->lockScreenViewController());
}
