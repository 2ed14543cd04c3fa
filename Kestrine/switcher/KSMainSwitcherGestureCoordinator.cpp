/*
 * Turns two system gestures into switcher actions. A force press asks the main workspace for a
 * transition, and the transaction made for it then receives the gesture's later states until it
 * completes. A slide-up shows or hides the switcher without interaction, either on reaching a full
 * percentage or at its end, and holds an orientation lock from its beginning to its end. Both
 * paths keep their progress in members of the coordinator, so each handles one gesture at a time.
 */
#include "switcher/KSMainSwitcherGestureCoordinator.h"

#include "backlight/KSOrientationLockManager.h"
#include "base/KSAnalytics.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "hardware/KSTouchTemplateGestureRecognizer.h"
#include "homescreen/KSUIController.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "switcher/KSSwitcherForcePressSystemGestureTransaction.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"

#include "toolkit/TKGestureRecognizer.h"

#include <string>

namespace {

// Asks only for an existing controller, so the question does not create one; with none, the
// switcher counts as not showing.
bool switcherShowing() {
    const auto switcher = KSShellServices::current().switcher().mainSwitcherViewControllerIfExists();
    return switcher && switcher->isVisible();
}

// The states the counters count: possible and changed count nothing.
bool isCountedState(TKGestureRecognizerState state) {
    return state != TKGestureRecognizerState::Possible && state != TKGestureRecognizerState::Changed;
}

// The trailing dot lets callers append a recognizer state name or a completion suffix directly.
std::string counterFamily(bool show) {
    return show ? "com.orvane.multitasking.systemgesture.ShowSwitcher."
                : "com.orvane.multitasking.systemgesture.HideSwitcher.";
}

} // namespace

std::shared_ptr<KSMainSwitcherGestureCoordinator> KSSwitcherServices::mainSwitcherGestureCoordinator() {
    return _made(_mainSwitcherGestureCoordinator,
                 [] { return std::make_shared<KSMainSwitcherGestureCoordinator>(); });
}

bool KSMainSwitcherGestureCoordinator::isAppSwitcherShowing() {
    return switcherShowing();
}

void KSMainSwitcherGestureCoordinator::handleSwitcherForcePressGesture(TKGestureRecognizer& recognizer) {
    _handleSwitcherForcePressGesture(recognizer);
}

void KSMainSwitcherGestureCoordinator::_handleSwitcherForcePressGesture(TKGestureRecognizer& recognizer) {
    // Began is handled before the forwarding below, so a transaction created during this call also
    // receives the Began state. While none exists, states are not forwarded.
    if (recognizer.state() == TKGestureRecognizerState::Began)
        _forcePressGestureBeganWithGesture(recognizer);
    // The local copy keeps the transaction alive through the call, even if it completes meanwhile
    // and `transactionDidComplete` clears the member.
    if (const auto transaction = _switcherForcePressTransaction)
        transaction->systemGestureStateChanged(recognizer);
}

void KSMainSwitcherGestureCoordinator::_forcePressGestureBeganWithGesture(TKGestureRecognizer& recognizer) {
    // A transaction still tracked with no request pending means the previous press never
    // completed, which is raised as an inconsistency. A Began that arrives while a request is
    // pending is merely ignored below.
    if (_switcherForcePressTransaction && !_waitingForTransactionCreation) {
        RaiseInternalInconsistency(LogFormat::format(
            "Force Press Gesture Began but I'm still tracking an old gesture with this transaction: %@",
            {_switcherForcePressTransaction}));
    }
    if (_waitingForTransactionCreation)
        return;
    _waitingForTransactionCreation = true;
    const auto gesture = recognizer.sharedFromThis<TKGestureRecognizer>();
    // The callbacks hold the coordinator weakly, so a pending request does not keep it alive, but
    // hold the gesture strongly, because its state is read when the request is taken up.
    const std::weak_ptr<KSMainSwitcherGestureCoordinator> weakSelf = sharedFromThis<KSMainSwitcherGestureCoordinator>();
    const auto provider = [weakSelf, gesture](const KSMainWorkspace::Request& request)
        -> std::shared_ptr<KSMainWorkspaceTransaction> {
        auto transaction = std::make_shared<KSSwitcherForcePressSystemGestureTransaction>(request);
        transaction->setGestureRecognizer(gesture);
        // If the coordinator is gone, the transaction is still returned, just neither tracked nor
        // observed.
        if (const auto self = weakSelf.lock()) {
            self->_switcherForcePressTransaction = transaction;
            transaction->addObserver(std::static_pointer_cast<SWTransactionObserver>(self));
        }
        return transaction;
    };
    KSShellServices::current().workspace().mainWorkspace()->requestTransitionWithOptionsBuilderValidator(
        0, nullptr, [weakSelf, gesture, provider](const KSMainWorkspace::Request& request) {
            const auto self = weakSelf.lock();
            if (!self)
                return false;
            // Cleared before the state check, so that a refused request still lets the next press
            // ask for a new one.
            self->_waitingForTransactionCreation = false;
            const auto state = gesture->state();
            // The finger may have lifted by the time the request is taken up. Returning false then
            // avoids starting a transaction for a gesture that has already ended.
            if (state != TKGestureRecognizerState::Began && state != TKGestureRecognizerState::Changed)
                return false;
            const auto validator =
                KSShellServices::current()
                    .switcher().mainSwitcherViewController()
                    ->_activateSwitcherValidatorWithEventLabel(std::string(kForcePressEventLabel), provider);
            return validator(request);
        });
}

void KSMainSwitcherGestureCoordinator::transactionDidComplete(const std::shared_ptr<SWTransaction>& transaction) {
    // The null test matters: with nothing tracked, a null argument would otherwise equal the empty
    // member. Completions of other transactions are ignored, so they cannot drop the current one.
    if (!transaction || transaction != std::static_pointer_cast<SWTransaction>(_switcherForcePressTransaction))
        return;
    KSLogSystemGestureSwitchApp().info("told that the transaction %p completed", static_cast<const void*>(transaction.get()));
    _switcherForcePressTransaction = nullptr;
}

void KSMainSwitcherGestureCoordinator::handleSwitcherSlideUpGesture(TKGestureRecognizer& recognizer) {
    _handleSwitcherSlideUpGesture(recognizer);
}

void KSMainSwitcherGestureCoordinator::_handleSwitcherSlideUpGesture(TKGestureRecognizer& recognizer) {
    // A recognizer of another type is turned away here, before anything is counted or the
    // orientation is locked.
    auto* gesture = dynamic_cast<KSTouchTemplateGestureRecognizer*>(&recognizer);
    if (!gesture) {
        KSLogSystemGestureAppSwitcher().error("Slide-up action from a recognizer that measures no motion: %@",
                                              recognizer.description());
        return;
    }
    Logger& log = KSLogSystemGestureAppSwitcher();
    const auto state = recognizer.state();
    if (isCountedState(state)) {
        // On Began the direction is worked out afresh, because `_switcherAnimationRevealing` still
        // holds the previous gesture's value until the switch below. Later states use the stored
        // one, so they stay in the same counter family even after the switcher's visibility
        // changes.
        const bool show =
            state == TKGestureRecognizerState::Began ? !switcherShowing() : _switcherAnimationRevealing;
        KSShellServices::current().base().analytics()->addValueForScalarKey(
            1, counterFamily(show) + TKGestureRecognizerStateName(state));
    }
    switch (state) {
    case TKGestureRecognizerState::Began:
        log.debug("Gesture began");
        _slideUpGestureRevealedOrDismissedSwitcher = false;
        // The direction is fixed for the whole gesture: starting with the switcher hidden makes it
        // a reveal, starting with it showing makes it a dismissal.
        _switcherAnimationRevealing = !switcherShowing();
        _setOrientationLocked(true);
        break;
    case TKGestureRecognizerState::Changed: {
        const double percentage = gesture->cumulativePercentage();
        log.debug("Gesture changed percentage: %f", percentage);
        // Positive motion dismisses and negative motion reveals: 1.0 acts only while the switcher
        // shows, -1.0 only while it is hidden. The flag is set before the call and tells
        // `_slideUpGestureEnded` not to act again.
        if (percentage == 1.0 && switcherShowing()) {
            _slideUpGestureRevealedOrDismissedSwitcher = true;
            KSShellServices::current().switcher().mainSwitcherViewController()->dismissSwitcherNoninteractively();
        } else if (percentage == -1.0 && !switcherShowing()) {
            _slideUpGestureRevealedOrDismissedSwitcher = true;
            KSShellServices::current().switcher().mainSwitcherViewController()->activateSwitcherNoninteractively();
        }
        break;
    }
    case TKGestureRecognizerState::Ended:
        _slideUpGestureEnded(gesture->projectedCompletionTypeForInterval(kSlideUpProjectionInterval),
                             gesture->cumulativePercentage());
        break;
    case TKGestureRecognizerState::Cancelled:
    case TKGestureRecognizerState::Failed:
        log.debug("Gesture cancelled");
        // A completion type other than 1 triggers no switcher action, yet the shared ending still
        // counts the outcome and releases the orientation lock.
        _slideUpGestureEnded(-1, 0);
        break;
    default:
        break;
    }
}

void KSMainSwitcherGestureCoordinator::_slideUpGestureEnded(std::int64_t completionType, double percentage) {
    KSLogSystemGestureAppSwitcher().debug("Gesture ended with completionType: %ld cumulativePercentage: %f",
                                          completionType, percentage);
    // Read once, before any action below, so the counter and the decision rest on the same answer.
    const bool showing = switcherShowing();
    // A reveal counts as completed if the switcher shows now, a dismissal if it does not. For
    // example, a gesture begun while hidden that brought the switcher up gives true == true,
    // "forwardtoend".
    const bool completed = _switcherAnimationRevealing == showing;
    KSShellServices::current().base().analytics()->addValueForScalarKey(
        1, counterFamily(_switcherAnimationRevealing) +
               (completed ? "completion.forwardtoend" : "completion.backwardtostart"));
    // Finishes a gesture that stopped short of the full percentage. With type 1 and -0.4 a hidden
    // switcher is activated; 0.4 leaves it hidden, and 0 does nothing either way.
    if (completionType == 1 && !_slideUpGestureRevealedOrDismissedSwitcher) {
        if (percentage > 0 && showing) {
            KSShellServices::current().switcher().mainSwitcherViewController()->dismissSwitcherNoninteractively();
        } else if (percentage < 0 && !showing) {
            KSShellServices::current().switcher().mainSwitcherViewController()->activateSwitcherNoninteractively();
        }
    }
    // Pairs with the lock taken on Began; it runs whatever the completion type.
    _setOrientationLocked(false);
}

void KSMainSwitcherGestureCoordinator::_setOrientationLocked(bool locked) {
    const std::string reason(kOrientationLockReason);
    // The same reason string must be used to lock and unlock, since both settings are keyed by it.
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(locked, reason);
    // Icon rotation is the inverse of the lock, and is skipped while there is no home screen
    // controller.
    if (const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists()) {
        ui->setAllowIconRotationForReason(!locked, reason);
    }
}
