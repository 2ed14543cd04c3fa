/*
 * Lays out the car display in step with the main display. The layout child's perform request
 * leaves a completion here, and the main display's commit notice sets a flag; whichever comes
 * second starts the subclass's transition. The completion then runs at once, or after the
 * animation milestone if the subclass added one. When the layout ends, failed scene updates may be
 * answered with a fallback context.
 */
#include "workspace/KSCorvidToAppWorkspaceTransaction.h"

#include "scenes/KSLayoutRole.h"
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"
#include "workspace/KSApplicationSceneUpdateTransaction.h"
#include "workspace/KSCorvidWorkspaceTransitionRequest.h"
#include "workspace/KSMainWorkspaceLayoutStateContingencyPlan.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceEntity.h"

KSCorvidToAppWorkspaceTransaction::KSCorvidToAppWorkspaceTransaction(
    std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request)
    : KSCorvidWorkspaceTransaction(request),
      _layoutTransaction(std::make_shared<KSSceneLayoutWorkspaceTransaction>(request)) {}

// Gives nullptr without a context, with an empty primary role, or when the entity there is of
// neither kind.
std::shared_ptr<KSWorkspaceEntity> KSCorvidToAppWorkspaceTransaction::toEntity() const {
    const auto& context = _layoutTransaction->transitionContext();
    auto entity = context ? context->entityForLayoutRole(KSLayoutRole::Primary) : nullptr;
    if (entity && (entity->isApplicationEntity() || entity->isCorvidNowPlayingEntity())) {
        return entity;
    }
    return nullptr;
}

void KSCorvidToAppWorkspaceTransaction::_begin() {
    // The delegate is set before the layout becomes a child, so its perform request has a
    // receiver. This cannot move to the constructor, where no shared pointer to this object exists
    // yet.
    _layoutTransaction->setDelegate(sharedFromThis<KSCorvidToAppWorkspaceTransaction>());
    addChildTransaction(_layoutTransaction);
    KSCorvidWorkspaceTransaction::_begin();
}

void KSCorvidToAppWorkspaceTransaction::mainScreenApplicationsDidCommitSceneUpdates(
    const std::vector<std::shared_ptr<KSWorkspaceApplication>>&) {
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
    // If the perform request comes first, this returns with the completion kept, and the commit
    // notice calls again. If the commit comes first, the request itself passes straight through.
    if (!_transitionCompletion || !_mainScenesDidCommit) {
        return;
    }
    _performTransition();
    if (!isWaitingForMilestone(kAnimationFinishedMilestone)) {
        _completeTransition();
        return;
    }
    // A weak pointer keeps the listener from holding this transaction alive.
    const std::weak_ptr<KSCorvidToAppWorkspaceTransaction> weakSelf =
        sharedFromThis<KSCorvidToAppWorkspaceTransaction>();
    listenForSatisfiedMilestoneWithBlock(kAnimationFinishedMilestone, [weakSelf] {
        if (const auto transaction = weakSelf.lock()) {
            transaction->_completeTransition();
        }
    });
}

void KSCorvidToAppWorkspaceTransaction::_completeTransition() {
    // Emptied before it is called, so a call back into this method finds nothing to run twice.
    if (auto completion = std::exchange(_transitionCompletion, nullptr)) {
        completion();
    }
}

void KSCorvidToAppWorkspaceTransaction::transactionDidEndLayoutTransitionWithContinuation(
    const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction, Continuation continuation) {
    std::vector<std::shared_ptr<KSWorkspaceEntity>> failed;
    for (const auto& update : transaction->sceneUpdateTransactions()) {
        if (update->isFailed() && update->application()) {
            failed.push_back(update->application());
        }
    }
    // The context is dereferenced below, so a missing one ends here. Each path calls the
    // continuation exactly once.
    if (failed.empty() || transaction->isInterrupted() || !transaction->transitionContext()) {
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
