/*
 * Drives a pinch from its first tracked step to the application's return or its departure home.
 * _begin takes the holds (orientation, resign-active assertion, tracking milestone),
 * _setupAnimation makes a steppable zoom, and systemGestureStateChanged feeds it steps until the
 * gesture ends or is cancelled. The finish then runs the zoom forward or back, and
 * animationControllerDidFinishAnimation closes the layout transition to match. Only a completion
 * type of 1 goes on to the request's own transaction and the icons' return. Milestones carry the
 * transaction from one stage to the next, and _didComplete gives the holds back.
 */
#include "workspace/KSScrunchAppsSystemGestureWorkspaceTransaction.h"

#include "animations/KSUIAnimationZoomDownApp.h"
#include "base/KSDeviceClass.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSStateDescriptions.h"
#include "base/KSSystemGestureOrientationLock.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"
#include "workspace/KSBacklightWorkspaceProvider.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSHomeScreenWorkspaceProvider.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSRestartHost.h"
#include "workspace/KSSystemGestureProgress.h"
#include "workspace/KSViewControllerTransitionContext.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWTimingFunction.h"
#include "toolkit/TKStatusBarAnimationParameters.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t kResignActiveReason = 0;
// Seconds for the whole zoom; the status bar animation takes its duration from the same settings.
constexpr double kTabletDuration = 0.5;
constexpr double kPhoneDuration = 0.4;

Logger& scrunchLog() {
    return KSLogSystemGestureScrunch();
}

// A std::string_view doesn't turn into a std::string implicitly, so the header's milestone
// constants pass through here.
std::string milestone(std::string_view name) {
    return std::string(name);
}

} // namespace

KSScrunchAppsSystemGestureWorkspaceTransaction::KSScrunchAppsSystemGestureWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSSystemGestureWorkspaceTransaction(std::move(request)),
      _resignActiveAssertion(
          std::make_shared<TKApplicationSceneDeactivationAssertion>(kResignActiveReason)) {}

KSScrunchAppsSystemGestureWorkspaceTransaction::~KSScrunchAppsSystemGestureWorkspaceTransaction() {
    // _didComplete relinquishes too; this covers a transaction that is destroyed without having
    // completed.
    _resignActiveAssertion->relinquish();
    if (_ignoringEvents) {
        // Never throw from a destructor: say so and give the touches back.
        scrunchLog().fault("deallocated while still ignoring interaction events");
        // Works on members and the restart host alone, without sharedFromThis, which can't give a
        // usable pointer once destruction has begun.
        _resumeEventsIfNecessary();
    }
}

void KSScrunchAppsSystemGestureWorkspaceTransaction::_begin() {
    const auto& context = transitionRequest()->applicationContext();
    const auto layout = context ? context->layoutState() : nullptr;
    // Without a context or a layout state the orientation is held at portrait.
    const TKInterfaceOrientation orientation =
        layout ? layout->interfaceOrientation() : TKInterfaceOrientation::Portrait;
    _lockOrientation(orientation);
    if (const auto& host = KSShellServices::current().workspace().interfaceOrientationHost()) {
        host->updateNativeOrientation("ScrunchAppsSystemGestureWorkspaceTransaction _begin-ing");
    }
    _resignActiveAssertion->acquire();
    // Removed in _finishWithCompletionType, once the gesture's outcome is known.
    addMilestone(milestone(kTrackingGestureMilestone));
    // Opens a layout transition that animationControllerDidFinishAnimation must close, either as
    // done or as failed.
    if (const auto& layoutController = this->layoutController()) {
        layoutController->beginLayoutStateTransitionWithContext(context);
    }
    KSSystemGestureWorkspaceTransaction::_begin();
}

void KSScrunchAppsSystemGestureWorkspaceTransaction::_setupAnimation() {
    const double duration = KSDeviceIsTablet() ? kTabletDuration : kPhoneDuration;
    // The same settings serve the plain animation and the stepping, so a step percentage refers to
    // one curve and one duration: 0.5 s on a tablet, 0.4 s otherwise.
    const auto settings = SWAnimationSettings::settingsWithDurationTimingFunction(
        duration, SWTimingFunction::functionWithName(SWTimingFunctionName::EaseInEaseOut));
    _animationController = std::make_shared<KSUIAnimationZoomDownApp>(transitionRequest());
    _animationController->setAnimationSettings(settings);
    _animationController->enableSteppingWithAnimationSettings(settings);
    _animationController->setupInteractiveSideAppAnimationIfNecessary();
    // Without this registration animationControllerDidFinishAnimation wouldn't be called, and the
    // animationFinished milestone would stay in place.
    _animationController->addObserver(std::static_pointer_cast<KSUIAnimationControllerObserver>(
        sharedFromThis<KSScrunchAppsSystemGestureWorkspaceTransaction>()));
    // Both captures are weak because the coordinator is given the block: a strong pointer back to
    // the coordinator could keep it alive through its own block.
    const std::weak_ptr<KSWorkspaceTransitionRequest> weakRequest = transitionRequest();
    const std::weak_ptr<KSViewControllerTransitionContext> weakTransition =
        _animationController->transitionCoordinator();
    if (const auto& transition = _animationController->transitionCoordinator()) {
        transition->animateAlongsideTransitionCompletion(
            [weakRequest, weakTransition](const TKViewControllerTransitionCoordinator&) {
                const auto request = weakRequest.lock();
                const auto context = weakTransition.lock();
                const auto whitePoint =
                    KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController();
                // The block can run after the request or the coordinator has gone, and the white
                // point controller may be absent; the strength is then left as it is.
                if (request && context && whitePoint) {
                    whitePoint->updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestAnimationTransitionContext(
                        request, context);
                }
            },
            nullptr);
    }
}

// Puts the zoom under this transaction as a child. With no controller, neither the milestone nor
// the child is added, as no finish callback would come to remove the milestone.
void KSScrunchAppsSystemGestureWorkspaceTransaction::_beginAnimation() {
    if (!_animationController) {
        return;
    }
    _dismissNotificationCenterAndControlCenter();
    // Outlasts the zoom itself: when the application goes home, it is held until the icons are
    // back as well.
    addMilestone(milestone(kAnimationFinishedMilestone));
    addChildTransaction(_animationController);
}

void KSScrunchAppsSystemGestureWorkspaceTransaction::systemGestureStateChanged(TKGestureRecognizer& recognizer) {
    const auto* scrunch = dynamic_cast<const KSSystemGestureProgress*>(&recognizer);
    // A recognizer that doesn't report progress counts as 0, which leaves the zoom at its start.
    const double cumulative = scrunch ? scrunch->cumulativePercentage() : 0;
    scrunchLog().debug("<%{public}@:%p> gesture: %p state: %@ cumulativePercentage: %f", className(),
                       static_cast<const void*>(this), static_cast<const void*>(&recognizer),
                       KSGestureRecognizerStateDescription(recognizer.state()).value_or("unknown"), cumulative);
    switch (recognizer.state()) {
    case TKGestureRecognizerState::Began:
        RaiseInternalInconsistency("Not expecting to be told that the system gesture began");
    case TKGestureRecognizerState::Changed:
        // Only negative progress (fingers closing) moves the zoom, and the square root makes the
        // early part of the pinch count for more. A cumulative -0.04 gives step 0.2, -0.25 gives
        // 0.5 and -1 gives 1, held to 0.99. Spreading the fingers, say +0.3, is cut to 0 and gives
        // step 0.
        _suspendGestureChanged(std::min(std::sqrt(std::fabs(std::min(cumulative, 0.0))), kMaximumStepWhileTracking));
        break;
    case TKGestureRecognizerState::Ended:
        // A recognizer without progress has nothing to project, so -1 sends the application back
        // to where it was.
        _suspendGestureEndedWithCompletionType(
            scrunch ? scrunch->projectedCompletionTypeForInterval(kProjectionInterval) : -1);
        break;
    case TKGestureRecognizerState::Cancelled:
    case TKGestureRecognizerState::Failed:
        _suspendGestureCancelled();
        break;
    default:
        break;
    }
}

void KSScrunchAppsSystemGestureWorkspaceTransaction::_suspendGestureChanged(double percentage) {
    scrunchLog().debug("Gesture changed percentage: %f", percentage);
    if (_animationController) {
        _animationController->setStepPercentage(percentage);
    }
    // Renewed with each change of the gesture, even without a controller; _didComplete releases
    // it.
    KSSystemGestureRefreshOrientationLock();
}

void KSScrunchAppsSystemGestureWorkspaceTransaction::_suspendGestureEndedWithCompletionType(
    std::int64_t completionType) {
    scrunchLog().debug("Gesture ended with completionType: %ld", completionType);
    finishWithCompletionType(completionType);
}

void KSScrunchAppsSystemGestureWorkspaceTransaction::_suspendGestureCancelled() {
    scrunchLog().debug("Gesture cancelled");
    // The same path as a release, with a type other than 1, so the zoom runs back to its start.
    finishWithCompletionType(-1);
}

// Settles the direction: 1 runs the zoom on to its end, and anything else, 0 and -1 alike, runs it
// back. From step 0.6, type 1 covers the remaining 0.4, while -1 undoes the 0.6.
void KSScrunchAppsSystemGestureWorkspaceTransaction::_finishWithCompletionType(std::int64_t completionType) {
    // Comes before the zoom is let go, so touches are already ignored while it runs by itself.
    _ignoreEvents();
    if (_animationController) {
        if (completionType == 1) {
            _animationController->finishSteppingForwardToEnd();
        } else {
            _animationController->finishSteppingBackwardToStart();
        }
    }
    // Tracking is over, but the animationFinished milestone from _beginAnimation still stands
    // until the zoom reports its finish.
    removeMilestone(milestone(kTrackingGestureMilestone));
}

void KSScrunchAppsSystemGestureWorkspaceTransaction::animationControllerDidFinishAnimation(
    const std::shared_ptr<KSUIAnimationController>& controller) {
    // Only this transaction's own zoom counts. The null check matters as well: a null controller
    // would equal an unset _animationController.
    if (!controller || controller != _animationController) {
        return;
    }
    // Touches come back on both outcomes, before the layout is settled, so the early return below
    // can't leave them ignored.
    _resumeEventsIfNecessary();
    const auto& context = transitionRequest()->applicationContext();
    const auto& layoutController = this->layoutController();
    // The application stays: the layout transition is ended as failed, the request's transaction
    // isn't added, and the last milestone goes at once.
    if (completionType() != 1) {
        if (layoutController) {
            layoutController->endLayoutStateTransitionForFailedTransactionWithContext(context);
        }
        removeMilestone(milestone(kAnimationFinishedMilestone));
        return;
    }
    if (layoutController) {
        layoutController->endLayoutStateTransitionForContext(context);
    }
    if (const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists()) {
        if (const auto transaction = workspace->transactionForTransitionRequest(transitionRequest())) {
            // The zoom only showed the application leaving; this child carries out the layout
            // change the request asks for. It is added while animationFinished is still held.
            addChildTransaction(transaction);
        }
    }
    // The home screen receives this completion, so it holds the transaction weakly and does
    // nothing if the transaction has gone by then.
    const std::weak_ptr<KSScrunchAppsSystemGestureWorkspaceTransaction> weakSelf =
        sharedFromThis<KSScrunchAppsSystemGestureWorkspaceTransaction>();
    _executeUnscatterWithCompletion([weakSelf](bool) {
        if (const auto self = weakSelf.lock()) {
            self->removeMilestone(milestone(kAnimationFinishedMilestone));
        }
    });
}

// Brings the icons back with the status bar animated alongside, then calls the completion with the
// home screen's finished flag. Its own milestone is added while animationFinished is still held,
// so the two overlap.
void KSScrunchAppsSystemGestureWorkspaceTransaction::_executeUnscatterWithCompletion(
    std::function<void(bool)> completion) {
    addMilestone(milestone(kUnscatterIconsMilestone));
    TKStatusBarAnimationParameters parameters = TKStatusBarAnimationParameters::defaultParameters();
    // The fake status bar follows the zoom's duration and delay; without settings the default
    // parameters stand.
    if (const auto settings = _animationController ? _animationController->animationSettings() : nullptr) {
        parameters.duration = settings->duration();
        parameters.delay = settings->delay();
    }
    if (_animationController) {
        _animationController->animateFakeStatusBarWithParameters(parameters);
    }
    const std::weak_ptr<KSScrunchAppsSystemGestureWorkspaceTransaction> weakSelf =
        sharedFromThis<KSScrunchAppsSystemGestureWorkspaceTransaction>();
    KSShellServices::current().workspace().mainWorkspace()->providers().homeScreen->restoreContentAndUnscatterIconsAnimatedWithCompletion(
        true, [weakSelf, completion = std::move(completion)](bool finished) {
            if (const auto self = weakSelf.lock()) {
                // This milestone goes first and the completion then removes animationFinished, so
                // the outer stage ends last.
                self->removeMilestone(milestone(kUnscatterIconsMilestone));
            }
            // Runs even if the transaction is gone, so a completion must check for itself what it
            // still needs.
            if (completion) {
                completion(finished);
            }
        });
}

void KSScrunchAppsSystemGestureWorkspaceTransaction::_ignoreEvents() {
    if (_ignoringEvents) {
        return;
    }
    if (const auto& restart = KSShellServices::current().workspace().restartHost()) {
        restart->beginIgnoringInteractionEvents();
        // Set only when a host was really told to ignore, so that an end is sent only after a
        // begin.
        _ignoringEvents = true;
    }
}

void KSScrunchAppsSystemGestureWorkspaceTransaction::_resumeEventsIfNecessary() {
    if (!_ignoringEvents) {
        return;
    }
    // Cleared before the host is called, so a second call, from the destructor for example, can't
    // send another end.
    _ignoringEvents = false;
    if (const auto& restart = KSShellServices::current().workspace().restartHost()) {
        restart->endIgnoringInteractionEvents();
    }
}

void KSScrunchAppsSystemGestureWorkspaceTransaction::_lockOrientation(TKInterfaceOrientation orientation) {
    // The override is kept under its reason; _unlockOrientation has to pass the same string to
    // lift this one.
    KSWorkspaceBacklight().enableOrientationLockOverrideForReasonSuggestOrientation(
        std::string(kOrientationLockReason), orientation);
}

void KSScrunchAppsSystemGestureWorkspaceTransaction::_unlockOrientation() {
    KSWorkspaceBacklight().setOrientationLockOverrideEnabledForReason(false,
                                                                     std::string(kOrientationLockReason));
}

// Gives back what _begin and the tracking took: the assertion, the orientation override and the
// gesture's orientation lock. The base completes last, after these are released.
void KSScrunchAppsSystemGestureWorkspaceTransaction::_didComplete() {
    _resignActiveAssertion->relinquish();
    _unlockOrientation();
    KSSystemGestureUnlockOrientation();
    // Only where the display adapts its white point.
    if (const auto whitePoint = KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController()) {
        // The zoom's block set the strength from the transition, so it is worked out again now
        // that the transition is over.
        whitePoint->updateWhitePointAdaptationStrength();
    }
    KSSystemGestureWorkspaceTransaction::_didComplete();
}
