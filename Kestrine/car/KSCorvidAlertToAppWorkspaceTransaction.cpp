/*
 * Takes a car alert down while the car moves to an application. The begin step updates the top
 * display first and then tries to deactivate the alert; the try may be held back by a running
 * out-animation or by a wait for the application's launch. The animation notification and the
 * main-display scene callbacks each try again through the same gate, which adds the deactivation
 * child at most once. Subclasses continue from the hook that runs when that child succeeds.
 */
#include "car/KSCorvidAlertToAppWorkspaceTransaction.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSDeactivationSettings.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidWorkspaceTransitionRequest.h"
#include "alerts/KSAlertChangeTransaction.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "sillwork/SWSettingFlag.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationUpdateScenesTransaction.h"
#include "welkin/WKUpdateSceneTransaction.h"

#include <fmt/format.h>

namespace {

constexpr const char* kAlertAnimationOutEndedNotification = "KSAlertAnimationOutEnded";

// Null when the request has no alert context or no alert to deactivate; the constructor's
// assertion then rejects it.
std::shared_ptr<KSAlert> alertToDeactivate(const KSWorkspaceTransitionRequest& request) {
    const auto& context = request.alertContext();
    const auto& entity = context ? context->alertToDeactivate() : nullptr;
    return entity ? KSAlert::fromWorkspace(entity->alert()) : nullptr;
}

} // namespace

// The alert is read through the base's stored request, which is valid here because the base is
// constructed before the member.
KSCorvidAlertToAppWorkspaceTransaction::KSCorvidAlertToAppWorkspaceTransaction(
    std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request)
    : KSCorvidToAppWorkspaceTransaction(request), _alert(alertToDeactivate(*transitionRequest())) {
    KS_ASSERT(_alert, "Invalid parameter not satisfying: _alert");
}

// Covers a transaction that goes away before the out-animation ended; otherwise the completion
// handler has already unregistered it and cleared the flag.
KSCorvidAlertToAppWorkspaceTransaction::~KSCorvidAlertToAppWorkspaceTransaction() {
    if (_observingAlertAnimation) {
        NotificationCenter::defaultCenter()->removeObserver(this);
    }
}

void KSCorvidAlertToAppWorkspaceTransaction::_begin() {
    const auto to = toEntity();
    // Set before the first deactivation attempt below, so that an alert marked for after the next
    // launch is held back. A completed scene update for the target application clears it.
    _waitingForAppActivation = true;
    // Marked on the alert, or on the entity the request carries for it.
    const auto& context = transitionRequest()->alertContext();
    const auto& entity = context ? context->alertToDeactivate() : nullptr;
    _deactivateAfterNextLaunch =
        _alert->boolForDeactivationSetting(kKSDeactivationSettingAlertAfterNextLaunch) ||
        (entity && entity->boolForDeactivationSetting(kKSDeactivationSettingAlertAfterNextLaunch));
    // The car shows the new content before the alert leaves.
    _updateTopDisplayWithAnimationFactory(nullptr);
    // The settings are written before the base begin at the end of this method. A target without
    // an application counts as not visible, so its event-only flag is No.
    if (to) {
        to->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingNoAnimate);
        const auto target = to->workspaceApplication();
        const bool visible =
            target && target->application() && _carShowsApplicationInForeground(*target->application());
        to->setFlagForActivationSetting(SWSettingFlagForBool(visible), kKSAppActivationSettingEventOnly);
        to->setFlagForActivationSetting(SWSettingFlagNo, kKSAppActivationSettingFromLocked);
    }
    if (_alert->currentlyAnimatingDeactivation()) {
        // The suspension flag, the milestone and the observer are all in place before the
        // animation call, so an end notification posted during that call is not missed.
        _animatingAlertSuspension = true;
        addMilestone(kAlertDeactivationMilestone);
        const std::weak_ptr<KSCorvidAlertToAppWorkspaceTransaction> weakSelf =
            sharedFromThis<KSCorvidAlertToAppWorkspaceTransaction>();
        NotificationCenter::defaultCenter()->addObserver(
            sharedFromThis<KSCorvidAlertToAppWorkspaceTransaction>(), kAlertAnimationOutEndedNotification,
            _alert, [weakSelf](const Notification&) {
                if (const auto transaction = weakSelf.lock()) {
                    transaction->_alertAnimationComplete();
                }
            });
        _observingAlertAnimation = true;
        _alert->animateDeactivation();
    }
    // With no animation and no launch mark the child is added right here. Otherwise this returns
    // without effect and a later callback tries again.
    _deactivateAlertIfNecessary();
    if (to && to->isCorvidNowPlayingEntity()) {
        corvidScreenController()->setNowPlayingForWorkspaceApplication(to->workspaceApplication());
    }
    KSCorvidToAppWorkspaceTransaction::_begin();
}

void KSCorvidAlertToAppWorkspaceTransaction::_deactivateAlertIfNecessary() {
    // A marked alert before the launch has both flags true, so this is false; once the scenes have
    // updated, waiting is false and it turns true. An unmarked alert is allowed from the start.
    const bool allowed = !_deactivateAfterNextLaunch || !_waitingForAppActivation;
    const auto& manager = corvidScreenAlertManager();
    // These returns leave the added flag as it was, so an attempt that came too early can be
    // repeated.
    if (!allowed || _animatingAlertSuspension || _deactivationAdded || !manager ||
        manager->allAlerts().empty()) {
        return;
    }
    // Set before the child is added, since the animation end, the scene update and the scene
    // commit can each reach this point.
    _deactivationAdded = true;
    const auto deactivation =
        KSAlertChangeTransaction::withAlertManagerFromAlertDeactivateAll(manager, _alert, true);
    const std::weak_ptr<KSCorvidAlertToAppWorkspaceTransaction> weakSelf =
        sharedFromThis<KSCorvidAlertToAppWorkspaceTransaction>();
    // The weak reference keeps the block from prolonging the transaction's life. A failed
    // deactivation does not reach the hook, so a subclass does not go on to its next alert.
    deactivation->setCompletionBlock([weakSelf](bool succeeded) {
        if (const auto transaction = weakSelf.lock(); transaction && succeeded) {
            transaction->_alertDidDeactivate();
        }
    });
    addChildTransaction(deactivation);
}

void KSCorvidAlertToAppWorkspaceTransaction::_alertAnimationComplete() {
    if (_observingAlertAnimation) {
        NotificationCenter::defaultCenter()->removeObserver(this);
        _observingAlertAnimation = false;
    }
    // Must be cleared before the attempt below, which returns early while it is set.
    _animatingAlertSuspension = false;
    _deactivateAlertIfNecessary();
    // Removed after the attempt, so the milestone still stands while the deactivation child is
    // being added.
    removeMilestone(kAlertDeactivationMilestone);
}

void KSCorvidAlertToAppWorkspaceTransaction::mainScreenApplicationUpdateScenesTransactionCompleted(
    const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction) {
    const auto to = toEntity();
    const auto target = to ? to->workspaceApplication() : nullptr;
    // Updates of other applications are ignored. If the target is com.example.maps and the process
    // is com.example.music, this returns and the wait goes on.
    if (!transaction || !transaction->process() || !target || !target->application() ||
        transaction->process()->bundleIdentifier() != target->application()->bundleIdentifier()) {
        return;
    }
    _waitingForAppActivation = false;
    _deactivateAlertIfNecessary();
}

void KSCorvidAlertToAppWorkspaceTransaction::mainScreenApplicationSceneDidCommit(
    const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) {
    const auto to = toEntity();
    const auto target = to ? to->workspaceApplication() : nullptr;
    // Compares against the target's main scene, so commits of its other scenes do not count.
    if (!sceneUpdate || !target || !target->application() ||
        sceneUpdate->sceneIdentifier() != target->application()->scenes().mainSceneID()) {
        return;
    }
    const std::weak_ptr<KSCorvidAlertToAppWorkspaceTransaction> weakSelf =
        sharedFromThis<KSCorvidAlertToAppWorkspaceTransaction>();
    // The attempt is put off to a block, and the wait flag stays untouched: a commit alone does
    // not release an alert marked for after the next launch.
    keepAliveForAsyncBlock([weakSelf] {
        if (const auto transaction = weakSelf.lock()) {
            transaction->_deactivateAlertIfNecessary();
        }
    });
}

std::string KSCorvidAlertToAppWorkspaceTransaction::debugDescription() const {
    return fmt::format("{}\n\tfromCorvidAlert = {}", description(), _alert->description());
}
