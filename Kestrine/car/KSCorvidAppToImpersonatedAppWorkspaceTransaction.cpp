/*
 * Brings a car alert up in place of an application, holding the commit back until that application
 * is active on the main display. The constructor takes the alert from the request, and
 * noteWillActivateApplicationOnMainScreenUnderLock has to run before _doCommit for there to be a
 * wait. _doCommit then either finishes at once or hosts the car scene and observes the activation
 * state. Activation leads to _finishCommit, which adds the alert change and runs the base commit;
 * an exit drops the milestones and the child transactions instead.
 */
#include "car/KSCorvidAppToImpersonatedAppWorkspaceTransaction.h"

#include "alerts/KSAlert.h"
#include "car/KSUICorvidDosidoAnimation.h"
#include "car/KSUICorvidDosidoNowPlayingAnimation.h"
#include "car/KSUICorvidZoomUpAppFromHomeAnimation.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationAlertImpersonation.h"
#include "applications/KSApplicationScenes.h"
#include "car/KSCorvidWorkspaceTransitionRequest.h"
#include "scenes/KSLayoutRole.h"
#include "alerts/KSAlertChangeTransaction.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKWorkspaceLog.h"

namespace {

constexpr std::int64_t kCarSceneHostingPriority = 3;

// The impersonating alert to activate is required. The car request's primary
// entity cannot name the application: one that a car alert stands in for
// has no car screen of its own, so the car lays out its launcher.
const std::shared_ptr<KSCorvidWorkspaceTransitionRequest>&
checkedRequest(const std::shared_ptr<KSCorvidWorkspaceTransitionRequest>& request) {
    // A null request ends up in the same assertion as a request without an alert context, so it is
    // never dereferenced here.
    const auto& context = request ? request->alertContext() : nullptr;
    KS_ASSERT(context && context->alertToActivate() && context->alertToActivate()->alert(),
              "Alert impersonating app is required for this transaction.");
    return request;
}

} // namespace

// The request goes through checkedRequest in the initializer, so the check runs before the base
// class receives it.
KSCorvidAppToImpersonatedAppWorkspaceTransaction::KSCorvidAppToImpersonatedAppWorkspaceTransaction(
    std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request)
    : KSCorvidAppToAppWorkspaceTransaction(checkedRequest(request)) {
    const auto& context = transitionRequest()->alertContext();
    _activatingAlert = context ? context->alertToActivate() : nullptr;
}

// The observer and the hosting last no longer than the transaction, even when it goes away while
// still waiting.
KSCorvidAppToImpersonatedAppWorkspaceTransaction::~KSCorvidAppToImpersonatedAppWorkspaceTransaction() {
    _setCarSceneHostingEnabled(false);
    _stopObserving();
}

void KSCorvidAppToImpersonatedAppWorkspaceTransaction::noteWillActivateApplicationOnMainScreenUnderLock(
    const std::shared_ptr<KSWorkspaceApplication>& application, bool underLock) {
    // Under the lock the application is not recorded, so _doCommit finds none to wait for and
    // finishes at once. A null application leaves an earlier one in place.
    if (application && !underLock) {
        _mainScreenAppThatWillBeActivated = application;
    }
}

// The alert is the top entity, not the application it stands in for.
std::shared_ptr<KSWorkspaceEntity>
KSCorvidAppToImpersonatedAppWorkspaceTransaction::_effectiveTopEntity() const {
    return _activatingAlert;
}

void KSCorvidAppToImpersonatedAppWorkspaceTransaction::_doCommit() {
    const auto application =
        _mainScreenAppThatWillBeActivated ? _mainScreenAppThatWillBeActivated->application() : nullptr;
    // There is nothing to wait for when no application was noted or it is already active. No state
    // change would follow in the second case, so waiting for one could hang the commit.
    if (!application ||
        application->lifecycle().activationState() == KSApplicationActivationState::Activated) {
        _finishCommit();
        return;
    }
    WKLogWorkspace().info("Defering finalization of commit until %{public}@ can activate [or exit]: ",
                          application->bundleIdentifier());
    _setCarSceneHostingEnabled(true);
    // This milestone stands for the pending activation and is held until the application activates
    // or exits.
    addMilestone(kWaitingForActivationMilestone);
    // The handler holds the transaction weakly. A strong reference kept by the notification center
    // would stop the destructor from running, and with it the removal of the observer.
    const std::weak_ptr<KSCorvidAppToImpersonatedAppWorkspaceTransaction> weakSelf =
        sharedFromThis<KSCorvidAppToImpersonatedAppWorkspaceTransaction>();
    // Passing the application as the object limits the handler to that application's own changes.
    NotificationCenter::defaultCenter()->addObserver(
        sharedFromThis<KSCorvidAppToImpersonatedAppWorkspaceTransaction>(),
        std::string(KSApplicationActivationStateDidChangeNotification), application,
        [weakSelf](const Notification&) {
            if (const auto transaction = weakSelf.lock()) {
                transaction->_activationStateChanged();
            }
        });
    _observingActivation = true;
}

// Runs for each activation change while observing. Only an exit or a completed activation settles
// the wait; in other states the observer and the milestone stay.
void KSCorvidAppToImpersonatedAppWorkspaceTransaction::_activationStateChanged() {
    const auto& application = _mainScreenAppThatWillBeActivated->application();
    switch (application->lifecycle().activationState()) {
    case KSApplicationActivationState::NotRunning:
        WKLogWorkspace().info(
            "Transaction ending because we were expecting %{public}@ to activate, but it exited "
            "instead.",
            application->bundleIdentifier());
        // Observing stops before the teardown, so a later launch of the same application cannot
        // start the commit of a transaction that has ended.
        _stopObserving();
        removeAllMilestones();
        for (const auto& child : childTransactions()) {
            removeChildTransaction(child);
        }
        _setCarSceneHostingEnabled(false);
        break;
    case KSApplicationActivationState::Activated:
        WKLogWorkspace().info(
            "Allowing transaction to finalize it's commit, as %{public}@ finally activated.",
            application->bundleIdentifier());
        _stopObserving();
        // The commit runs before the waiting milestone is removed. _finishCommit adds and removes
        // its own milestone inside that span, so one is held at every point until the child
        // transactions are in. Hosting stays on here and is ended by the destructor.
        _finishCommit();
        removeMilestone(kWaitingForActivationMilestone);
        break;
    default:
        break;
    }
}

std::shared_ptr<KSUIAnimationController>
KSCorvidAppToImpersonatedAppWorkspaceTransaction::_newAnimationFromAppToApp() {
    // The animation starts from the application now on the car and ends at the alert, which is
    // converted from its workspace form to a KSAlert.
    return KSUICorvidDosidoAnimation::fromAppToAlertImpersonatorCorvidScreenController(
        _fromApplicationEntity(),
        _activatingAlert ? KSAlert::fromWorkspace(_activatingAlert->alert()) : nullptr,
        corvidScreenController());
}

std::shared_ptr<KSUIAnimationController>
KSCorvidAppToImpersonatedAppWorkspaceTransaction::_newAnimationFromNowPlayingToApp() {
    return KSUICorvidDosidoNowPlayingAnimation::fromNowPlayingToAlertImpersonatorCorvidScreenController(
        _activatingAlert ? KSAlert::fromWorkspace(_activatingAlert->alert()) : nullptr,
        corvidScreenController());
}

std::shared_ptr<KSUIAnimationController>
KSCorvidAppToImpersonatedAppWorkspaceTransaction::_newAnimationFromLauncherToApp() {
    // Unlike the other two animations, this one is given the target application as well as the
    // alert.
    return std::make_shared<KSUICorvidZoomUpAppFromHomeAnimation>(
        _toApplicationEntity(),
        _activatingAlert ? KSAlert::fromWorkspace(_activatingAlert->alert()) : nullptr,
        corvidScreenController());
}

// Shared end of both routes, the immediate commit and the delayed one. The commit milestone spans
// the alert change and the base commit, so the gap between them is never without a milestone.
// Without an alert manager or an alert, the base commit still runs.
void KSCorvidAppToImpersonatedAppWorkspaceTransaction::_finishCommit() {
    addMilestone(kCommitMilestone);
    if (corvidScreenAlertManager() && _activatingAlert && _activatingAlert->alert()) {
        addChildTransaction(KSAlertChangeTransaction::withAlertManagerToAlert(
            corvidScreenAlertManager(), KSAlert::fromWorkspace(_activatingAlert->alert())));
    }
    KSCorvidAppToAppWorkspaceTransaction::_doCommit();
    removeMilestone(kCommitMilestone);
}

// Looks the car scene up afresh on each call and does nothing when there is no noted application
// or no scene. Enabling and disabling use the same requester name, which is what ties the two
// calls together.
void KSCorvidAppToImpersonatedAppWorkspaceTransaction::_setCarSceneHostingEnabled(bool enabled) const {
    const auto& application =
        _mainScreenAppThatWillBeActivated ? _mainScreenAppThatWillBeActivated->application() : nullptr;
    const auto scene = application ? application->scenes().carScene() : nullptr;
    if (!scene) {
        return;
    }
    if (enabled) {
        scene->hostManager()->enableHostingForRequesterPriority(kCarSceneHostingRequester, kCarSceneHostingPriority);
    } else {
        scene->hostManager()->disableHostingForRequester(kCarSceneHostingRequester);
    }
}

void KSCorvidAppToImpersonatedAppWorkspaceTransaction::_stopObserving() {
    // The flag makes repeated calls harmless: the destructor calls this again after the wait has
    // been settled.
    if (_observingActivation) {
        NotificationCenter::defaultCenter()->removeObserver(this);
        _observingActivation = false;
    }
}
