/*
 * Joins two signals before the car's layout may change: the layout transaction asking to perform
 * its transition, and the main display reporting its scenes committed. Either may come first; each
 * stores its part and calls _evaluateShouldPerformTransition, which acts when both are there. A
 * subclass may then animate, and the stored completion lets the layout finish. At the end the car
 * screen controller gets its new top displays, or a failed scene update leads to a second layout.
 */
#include "car/KSCorvidToAppWorkspaceTransaction.h"

#include "alerts/KSAlert.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "assistant/KSAssistantController.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidWorkspaceTransitionRequest.h"
#include "scenes/KSAppView.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSApplicationSceneUpdateTransaction.h"
#include "workspace/KSMainWorkspaceLayoutStateContingencyPlan.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceEntity.h"

#include "sillwork/SWSettingFlag.h"
#include "welkin/WKScene.h"

KSCorvidToAppWorkspaceTransaction::KSCorvidToAppWorkspaceTransaction(
    std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request)
    : KSCorvidWorkspaceTransaction(request),
      _layoutTransaction(std::make_shared<KSSceneLayoutWorkspaceTransaction>(request)) {}

std::shared_ptr<KSWorkspaceEntity> KSCorvidToAppWorkspaceTransaction::toEntity() const {
    const auto& context = _layoutTransaction->transitionContext();
    auto entity = context ? context->entityForLayoutRole(KSLayoutRole::Primary) : nullptr;
    if (entity && (entity->isApplicationEntity() || entity->isCorvidNowPlayingEntity())) {
        return entity;
    }
    return nullptr;
}

// The delegate is set before the child is added and the base begins, so that no callback of the
// layout transaction can come before there is someone to hear it.
void KSCorvidToAppWorkspaceTransaction::_begin() {
    _layoutTransaction->setDelegate(sharedFromThis<KSCorvidToAppWorkspaceTransaction>());
    addChildTransaction(_layoutTransaction);
    KSCorvidWorkspaceTransaction::_begin();
}

void KSCorvidToAppWorkspaceTransaction::mainScreenApplicationsDidCommitSceneUpdates(
    const std::vector<std::shared_ptr<KSWorkspaceApplication>>&) {
    // Later notices change nothing, and the flag stays set, so a further perform request goes
    // ahead at once.
    if (_mainScenesDidCommit) {
        return;
    }
    _mainScenesDidCommit = true;
    _evaluateShouldPerformTransition();
}

void KSCorvidToAppWorkspaceTransaction::transactionPerformTransitionWithCompletion(
    const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>&, Completion completion) {
    _transitionCompletion = std::move(completion);
    _evaluateShouldPerformTransition();
}

void KSCorvidToAppWorkspaceTransaction::_evaluateShouldPerformTransition() {
    if (!_transitionCompletion || !_mainScenesDidCommit) {
        return;
    }
    _performTransition();
    // A subclass that animates must have added the milestone by the time _performTransition
    // returns; with none pending, as in the base, the layout completes in this same call.
    if (!isWaitingForMilestone(kAnimationFinishedMilestone)) {
        _completeTransition();
        return;
    }
    // The listener holds the transaction weakly, since a block kept by the transaction itself
    // would otherwise keep it alive.
    const std::weak_ptr<KSCorvidToAppWorkspaceTransaction> weakSelf =
        sharedFromThis<KSCorvidToAppWorkspaceTransaction>();
    listenForSatisfiedMilestoneWithBlock(kAnimationFinishedMilestone, [weakSelf] {
        if (const auto transaction = weakSelf.lock()) {
            transaction->_completeTransition();
        }
    });
}

void KSCorvidToAppWorkspaceTransaction::_completeTransition() {
    // The member is emptied before the call, so a completion that leads back here finds nothing
    // and is not run twice.
    if (auto completion = std::exchange(_transitionCompletion, nullptr)) {
        completion();
    }
}

void KSCorvidToAppWorkspaceTransaction::transactionWillBeginLayoutTransition(
    const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>&) {
    // Noted at the start, as transactionDidEndLayoutTransitionWithContinuation goes by this flag
    // when it dismisses the assistant's car view.
    const auto to = toEntity();
    _fromAssistant = to && to->boolForActivationSetting(kKSAppActivationSettingFromAssistant);
}

void KSCorvidToAppWorkspaceTransaction::transactionDidEndLayoutTransitionWithContinuation(
    const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction, Continuation continuation) {
    if (_fromAssistant) {
        if (const auto assistant = KSShellServices::current().assistant().assistantControllerIfExists()) {
            assistant->dismissAssistantViewIfNecessaryWithAnimation(KSAssistantViewTypeCorvidScreen, 1);
        }
    }
    std::vector<std::shared_ptr<KSWorkspaceEntity>> failed;
    for (const auto& update : transaction->sceneUpdateTransactions()) {
        // An update that failed but has no application is left out, as the plan works on entities.
        if (update->isFailed() && update->application()) {
            failed.push_back(update->application());
        }
    }
    // With no failure, after an interruption, or with no context to repair, the layout ends here:
    // the null context given to the continuation asks for no second layout.
    if (failed.empty() || transaction->isInterrupted() || !transaction->transitionContext()) {
        _updateTopDisplayWithAnimationFactory(nullptr);
        continuation(nullptr, 0);
        return;
    }
    auto fallback =
        KSMainWorkspaceLayoutStateContingencyPlan().transitionContextForLayoutContextFailedEntities(
            *transaction->transitionContext(), failed);
    if (!fallback) {
        continuation(nullptr, 0);
        return;
    }
    fallback->setAnimationDisabled(true);
    continuation(fallback, KSSceneLayoutWorkspaceTransaction::kOptionNotSynchronized);
}

std::shared_ptr<KSWorkspaceEntity> KSCorvidToAppWorkspaceTransaction::_effectiveTopEntity() const {
    auto entity = toEntity();
    return entity && entity->isApplicationEntity() ? entity : nullptr;
}

std::shared_ptr<Object> KSCorvidToAppWorkspaceTransaction::_displayForDisplayEntity(
    const std::shared_ptr<KSWorkspaceEntity>& entity) {
    if (!entity) {
        return nullptr;
    }
    if (entity->isApplicationEntity()) {
        return entity->workspaceApplication()->application();
    }
    if (const auto alert = std::dynamic_pointer_cast<KSWorkspaceAlert>(entity)) {
        return KSAlert::fromWorkspace(alert->alert());
    }
    return nullptr;
}

void KSCorvidToAppWorkspaceTransaction::_updateTopDisplayWithAnimationFactory(
    const std::shared_ptr<SWUIAnimationFactory>& factory) {
    const auto top = _effectiveTopEntity();
    const auto to = toEntity();
    // For the now-playing entity top is null, and the application it gives becomes the actual
    // display; for the launcher both stay null.
    std::shared_ptr<KSWorkspaceEntity> actual = top;
    if (!actual && to) {
        actual = to->workspaceApplication();
    }
    SWSettingFlag trigger =
        top ? top->flagForActivationSetting(kKSAppActivationSettingFromCorvid) : SWSettingFlagNotSet;
    // Not set differs from No here: an explicit No on the top entity stands, and the actual entity
    // is asked only when nothing was set.
    if (trigger == SWSettingFlagNotSet && actual) {
        trigger = actual->flagForActivationSetting(kKSAppActivationSettingFromCorvid);
    }
    corvidScreenController()->setEffectiveTopDisplayActualTopDisplay(_displayForDisplayEntity(top),
                                                                     _displayForDisplayEntity(actual),
                                                                     SWSettingFlagIsYes(trigger), factory);
}

bool KSCorvidToAppWorkspaceTransaction::_carShowsApplicationInForeground(
    const KSApplication& application) const {
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    const auto& display = corvidScreenController()->dizDisplay();
    const auto manager = coordinator ? coordinator->sceneManagerForDisplay(display) : nullptr;
    if (!manager) {
        return false;
    }
    // Both the scene manager and the identifier are the car display's, so an application that is
    // foreground on the main display alone does not match.
    const std::string carSceneID = KSAppView::sceneIdentifierForApplicationOnDisplay(application, display);
    for (const auto& scene : *manager->externalForegroundApplicationScenes()) {
        if (scene->identifier() == carSceneID) {
            return true;
        }
    }
    return false;
}
