/*
 * Keeps a scene layout child, which works in passes, in step with an animation controller that the
 * fingers drive. A pass hands over a completion, held while the animation is unfinished, and then
 * a continuation that opens another pass or ends the layout;
 * `_continueLayoutTransitionWithContext` is where the stored ones are called. When the animation
 * finishes, the layout either ends at once with scene updates or waits on a timer. The timer leads
 * to the picture-in-picture child, and that child's completion ends the layout. Interruption and
 * completion also go through the same method, so no pass is left open.
 */
#include "switcher/KSSwitchAppSwipeTransaction.h"

#include "animations/KSUISwitchAppSwipeAnimationController.h"
#include "applications/KSApplication.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSSystemGestureOrientationLock.h"
#include "hardware/KSTouchTemplateGestureRecognizer.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSViewControllerTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransaction.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "toolkit/TKLayoutDirection.h"

namespace {

constexpr auto primaryBundleIdentifier = &KSUISwitchAppSwipeAnimationController::primaryBundleIdentifier;

// Layout passes: no scene updates, not in step with them, not waiting for them.
constexpr std::uint64_t kLayoutOnlyOptions = 7;
constexpr std::uint64_t kSceneUpdateOptions = 2;
constexpr std::uint64_t kEndsLayoutOption = 8;
constexpr std::uint64_t kAutoPiPRequestOptions = 4;

const char* yesOrNo(bool value) {
    return value ? "YES" : "NO";
}

} // namespace

KSSwitchAppSwipeTransaction::KSSwitchAppSwipeTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request,
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> originalTransitionContext)
    : KSSystemGestureWorkspaceTransaction(std::move(request)),
      _originalTransitionContext(std::move(originalTransitionContext)) {
    // The request was moved into the base, so it is read back through transitionRequest(); the
    // parameter is empty by now.
    _startingTransitionContext = transitionRequest()->applicationContext();
}

KSSwitchAppSwipeTransaction::~KSSwitchAppSwipeTransaction() {
    if (_sceneLayoutTransaction && _sceneLayoutTransaction->isTransitioning()) {
        // Never throw from a destructor: say so.
        KSLogSystemGestureSwitchApp().fault(
            "Invalid parameter not satisfying: [_sceneLayoutTransaction isTransitioning] == NO");
    }
}

// False until _begin has made the controller, so a layout pass that starts before then is held
// open like one under moving fingers.
bool KSSwitchAppSwipeTransaction::isFinishedAnimating() const {
    return _animationController && _animationController->isFinishedAnimating();
}

void KSSwitchAppSwipeTransaction::startTrackingGesture(const std::shared_ptr<KSTouchTemplateGestureRecognizer>& recognizer) {
    // Lets go of an earlier recognizer first, so that only one drives the swipe at a time. Passing
    // null therefore just detaches, and _trackingGesture keeps its value.
    _stopFollowingRecognizer();
    setGestureRecognizer(recognizer);
    if (!recognizer) {
        return;
    }
    _trackedRecognizer = recognizer;
    const std::weak_ptr<KSSwitchAppSwipeTransaction> weakSelf = sharedFromThis<KSSwitchAppSwipeTransaction>();
    recognizer->addTargetAction(shared_from_this(), [weakSelf](TKGestureRecognizer& gesture) {
        if (const auto self = weakSelf.lock()) {
            self->systemGestureStateChanged(gesture);
        }
    });
    _trackingGesture = true;
    // Offsets later readings by the travel already made. Taken over at 0.3, the base is -0.3: a
    // reading of 0.5 then gives a fraction of 0.2, and one of 0.1 gives -0.2.
    _basePercentage = -recognizer->cumulativePercentage();
}

void KSSwitchAppSwipeTransaction::_stopFollowingRecognizer() {
    if (const auto recognizer = _trackedRecognizer.lock()) {
        recognizer->removeTarget(shared_from_this());
    }
    _trackedRecognizer.reset();
}

void KSSwitchAppSwipeTransaction::_begin() {
    KSSystemGestureWorkspaceTransaction::_begin();
    const auto self = sharedFromThis<KSSwitchAppSwipeTransaction>();

    // The layout child comes first and may ask for its transition while _animationController is
    // still null; isFinishedAnimating() is then false and the completion is kept. Delegate and
    // options are set before the child is added, since adding it may start it.
    _sceneLayoutTransaction = std::make_shared<KSSceneLayoutWorkspaceTransaction>(transitionRequest());
    _sceneLayoutTransaction->setDelegate(std::static_pointer_cast<KSSceneLayoutWorkspaceTransactionDelegate>(self));
    _sceneLayoutTransaction->setOptions(kLayoutOnlyOptions);
    addChildTransaction(_sceneLayoutTransaction);

    _animationController = std::make_shared<KSUISwitchAppSwipeAnimationController>(transitionRequest());
    _animationController->addObserver(std::static_pointer_cast<KSUIAnimationControllerObserver>(self));
    const std::weak_ptr<KSSwitchAppSwipeTransaction> weakSelf = self;
    if (const auto& transition = _animationController->transitionCoordinator()) {
        // Captured weakly, like the transaction: the closure is handed to this very transition,
        // which comes from the controller the transaction owns, so strong captures could keep all
        // of them alive.
        const std::weak_ptr<KSViewControllerTransitionContext> weakTransition = transition;
        transition->animateAlongsideTransitionCompletion(
            [weakSelf, weakTransition](const TKViewControllerTransitionCoordinator&) {
                const auto self = weakSelf.lock();
                const auto context = weakTransition.lock();
                const auto whitePoint =
                    KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController();
                const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
                if (!self || !context || !whitePoint || !workspace) {
                    return;
                }
                // This request only carries the target context to the white point controller;
                // nothing here executes it.
                const auto request = workspace->createRequestWithOptions(0);
                request->setApplicationContext(self->_animationController->targetTransitionContext());
                whitePoint->updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestAnimationTransitionContext(
                    request, context);
            },
            nullptr);
    }
    addChildTransaction(_animationController);
}

void KSSwitchAppSwipeTransaction::systemGestureStateChanged(TKGestureRecognizer& recognizer) {
    // Null for any other kind of recognizer. Its end then counts as -1, a return to the start, and
    // its changes add no travel to the base.
    const auto* gesture = dynamic_cast<KSTouchTemplateGestureRecognizer*>(&recognizer);
    switch (recognizer.state()) {
    case TKGestureRecognizerState::Cancelled:
    case TKGestureRecognizerState::Failed:
        _gestureCancelled();
        break;
    case TKGestureRecognizerState::Ended:
        _gestureEndedWithCompletionType(gesture ? gesture->projectedCompletionTypeForInterval(kProjectionInterval) : -1);
        break;
    case TKGestureRecognizerState::Changed:
        _gestureChanged(_basePercentage + (gesture ? gesture->cumulativePercentage() : 0));
        break;
    default:
        break;
    }
}

void KSSwitchAppSwipeTransaction::_logDirectionChange(
    std::string_view direction, const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& target) const {
    for (const Logger* category : debugLogCategories()) {
        category->debug("%@:", _descriptionProem());
        category->debug("<%{public}@:%p> Now going %@ to %{public}@", className(), static_cast<const void*>(this),
                        std::string(direction), primaryBundleIdentifier(target));
    }
}

void KSSwitchAppSwipeTransaction::_gestureChanged(double fraction) {
    KSSystemGestureRefreshOrientationLock();
    const bool rightToLeft = TKApplicationUserInterfaceLayoutDirection() == TKUserInterfaceLayoutDirection::RightToLeft;
    // In a right-to-left interface the sides swap, so a positive fraction leads to the previous
    // context instead of the next.
    const auto& rightHand = rightToLeft ? _previousTransitionContext : _nextTransitionContext;
    const auto& leftHand = rightToLeft ? _nextTransitionContext : _previousTransitionContext;
    if (!_animationController) {
        return;
    }
    const std::uint64_t direction = _animationController->currentDirection();
    // Acts only when the sign of the travel disagrees with the current direction. Going from 0.1
    // to -0.25 while heading right, the open layout pass is first continued at the starting
    // context, then the animation restarts to the left and the step becomes 0.25. A fraction of
    // exactly 0 keeps the direction and only sets the step to 0.
    if (fraction > 0 && direction != kDirectionRight) {
        _continueLayoutTransitionWithContext(_startingTransitionContext, false, false, false);
        _logDirectionChange("RIGHT", rightHand);
        _animationController->startAnimatingInDirectionWithContext(kDirectionRight, rightHand);
    } else if (fraction < 0 && direction != kDirectionLeft) {
        _continueLayoutTransitionWithContext(_startingTransitionContext, false, false, false);
        _logDirectionChange("LEFT", leftHand);
        _animationController->startAnimatingInDirectionWithContext(kDirectionLeft, leftHand);
    }
    _animationController->setStepPercentage(std::fabs(fraction));
}

void KSSwitchAppSwipeTransaction::_gestureCancelled() {
    _addAuditHistoryItem("Gesture cancelled");
    finishWithCompletionType(-1);
}

void KSSwitchAppSwipeTransaction::_gestureEndedWithCompletionType(std::int64_t completionType) {
    for (const Logger* category : debugLogCategories()) {
        category->debug("<%{public}@:%p> Gesture ended with completionType: %ld", className(),
                        static_cast<const void*>(this), completionType);
    }
    finishWithCompletionType(completionType);
}

void KSSwitchAppSwipeTransaction::_finishWithCompletionType(std::int64_t completionType) {
    // A swipe finishes once, and before any ending context exists, since that is set when the
    // animation reports its end. Only 1 runs the animation forward; any other value, including the
    // -1 of a cancelled gesture, runs it back.
    KS_ASSERT(!_completingAnimation, "can't complete multiple times");
    KS_ASSERT(_endingTransitionContext == nullptr, "can't have an end transition yet");
    _completingAnimation = true;
    if (completionType == 1) {
        _addAuditHistoryItem("Finish with completion type: ForwardToEnd.");
        if (_animationController) {
            _animationController->finishSteppingForwardToEnd();
        }
    } else {
        _addAuditHistoryItem("Finish with completion type: BackwardToStart.");
        if (_animationController) {
            _animationController->finishSteppingBackwardToStart();
        }
    }
    _trackingGesture = false;
    // Detaching the recognizer keeps further finger movement from stepping an animation that is
    // already running to its end.
    _stopFollowingRecognizer();
}

// Refuses while the fingers are followed or the animation is unfinished. What remains is the time
// after the animation, such as the wait before the launch, when a further swipe may take over.
bool KSSwitchAppSwipeTransaction::_canBeInterrupted() const {
    return !_trackingGesture && isFinishedAnimating();
}

// --- Layout passes

void KSSwitchAppSwipeTransaction::transactionWillBeginLayoutTransition(
    const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction) {
    _addAuditHistoryItem(
        LogFormat::format("Starting layout transition to %@.", {primaryBundleIdentifier(transaction->transitionContext())}));
}

void KSSwitchAppSwipeTransaction::transactionPerformTransitionWithCompletion(
    const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>&, Completion completion) {
    // Drops any completion left from an earlier pass. The branch that calls at once matters to
    // animationControllerDidFinishAnimation: the pass it opens has to run straight through to
    // leave a fresh continuation.
    _layoutCompletion = nullptr;
    if (!isFinishedAnimating()) {
        // The pass stays open while the fingers move.
        _layoutCompletion = std::move(completion);
    } else if (completion) {
        completion();
    }
}

void KSSwitchAppSwipeTransaction::transactionDidEndLayoutTransitionWithContinuation(
    const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction, Continuation continuation) {
    KS_ASSERT(!_endingTransitionContext || isFinishedAnimating(), "must be animating or have an ending context");
    _layoutContinuation = nullptr;
    const std::string target = primaryBundleIdentifier(transaction->transitionContext());
    // Once the transaction is complete, a stored continuation might not be called again and the
    // layout would stay waiting, so it is answered here with no context and no options.
    if (isComplete()) {
        _addAuditHistoryItem(LogFormat::format("Layout transition to %@ complete; ending it now.", {target}));
        if (continuation) {
            continuation(nullptr, 0);
        }
        return;
    }
    _addAuditHistoryItem(LogFormat::format("Layout transition to %@ complete; pending continuation...", {target}));
    _layoutContinuation = std::move(continuation);
}

void KSSwitchAppSwipeTransaction::_continueLayoutTransitionWithContext(
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> context, bool toCompletion, bool startAutoPiP,
    bool updateScenes) {
    // Cleared explicitly, as a moved-from std::function is in an unspecified state, and before the
    // call, because the call can re-enter this object and store the continuation used below.
    if (auto completion = std::move(_layoutCompletion)) {
        KS_ASSERT(!_layoutContinuation, "trying to finish layout transition but we already have a continuation");
        _layoutCompletion = nullptr;
        completion();
    }
    // Stops short of the continuation, which stays stored until the picture-in-picture child
    // completes and _childTransactionDidComplete comes back here for it.
    if (startAutoPiP) {
        _startAutoPiP();
        return;
    }
    // Taken out before it is called: without the end option, a whole further pass can run inside
    // the call and store a new continuation, which clearing afterwards would lose.
    if (auto continuation = std::move(_layoutContinuation)) {
        _layoutContinuation = nullptr;
        _addAuditHistoryItem(LogFormat::format("Continuing layout transition; toCompletion? %@; updateScenes? %@",
                                               {yesOrNo(toCompletion), yesOrNo(updateScenes)}));
        // Gives 2 or 7, and with the end option added 10 or 15. A null context, as when the swipe
        // stops before its animation has finished, falls back to where the swipe started.
        std::uint64_t options = updateScenes ? kSceneUpdateOptions : kLayoutOnlyOptions;
        if (toCompletion) {
            options |= kEndsLayoutOption;
        }
        continuation(context ? std::move(context) : _startingTransitionContext, options);
    }
}

void KSSwitchAppSwipeTransaction::_startAutoPiP() {
    // Needs a finished animation, for its ending context, and a provider. It can run only once per
    // swipe, since _autoPiPTransaction is not cleared afterwards.
    KS_ASSERT(!_autoPiPTransaction, "must not have auto pip transaction");
    KS_ASSERT(_endingTransitionContext != nullptr, "must have an ending context");
    KS_ASSERT(_autoPiPTransactionProvider != nullptr, "must have an auto pip transaction provider");
    const auto request =
        KSShellServices::current().workspace().mainWorkspace()->createRequestWithOptions(kAutoPiPRequestOptions);
    request->setEventLabel(std::string(kAutoPiPEventLabel));
    const auto self = sharedFromThis<KSSwitchAppSwipeTransaction>();
    const auto ending = _endingTransitionContext;
    // Takes the ending context's entity for each role, so the request describes the display as the
    // swipe left it. With this transaction as layout delegate, the original layout is that of
    // _originalTransitionContext, where the whole gesture began, not where this swipe began. The
    // delegate has to be in place before finalize() settles the layouts.
    request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
        KSEnumerateLayoutRoles([&](KSLayoutRole role) {
            context.setEntityForLayoutRole(ending->entityForLayoutRole(role), role);
        });
        context.setLayoutDelegate(std::static_pointer_cast<KSWorkspaceTransitionLayoutDelegate>(self));
        // Made here rather than by the workspace: the layouts, and with them
        // the application leaving the screen, are settled now.
        context.finalize();
    });
    _autoPiPTransaction = _autoPiPTransactionProvider(request);
    // As a child, its completion is reported to _childTransactionDidComplete, which then ends the
    // layout with scene updates.
    addChildTransaction(_autoPiPTransaction);
}

// --- The animation

void KSSwitchAppSwipeTransaction::animationControllerDidFinishAnimation(
    const std::shared_ptr<KSUIAnimationController>& controller) {
    KS_PARAMETER_ASSERT(std::static_pointer_cast<KSUIAnimationController>(_animationController) == controller);
    KS_PARAMETER_ASSERT(_endingTransitionContext == nullptr);
    KS_PARAMETER_ASSERT(_animationController->endingTransitionContext() != nullptr);
    _endingTransitionContext = _animationController->endingTransitionContext();
    // The swipe has already moved the picture to this context, so laying it out needs no animation
    // of its own.
    _endingTransitionContext->setAnimationDisabled(true);
    _addAuditHistoryItem(LogFormat::format("Finished animating to %@.", {primaryBundleIdentifier(_endingTransitionContext)}));

    // The two checks rely on callbacks that re-enter synchronously. The held completion ends the
    // open pass and yields a continuation; calling that without the end option opens a pass at the
    // ending context, which runs straight through because isFinishedAnimating() is now true, and
    // leaves a second continuation. That one is kept for the launch, the return to the start or an
    // interruption.
    KS_ASSERT(_layoutCompletion != nullptr, "animation finished without a layout transition completion");
    _continueLayoutTransitionWithContext(_endingTransitionContext, false, false, false);
    KS_ASSERT(_layoutContinuation != nullptr, "finished layout transition but we have no continuation");

    if (const auto delegate = _delegate.lock()) {
        delegate->swipeTransactionFinishedAnimating(sharedFromThis<KSSwitchAppSwipeTransaction>());
    }
    // The delegate may have interrupted or completed this transaction during the call. Going on
    // would start a launch timer for a swipe that is already over.
    if (isInterrupted() || isComplete()) {
        return;
    }
    if (completionType() == -1) {
        // Back where it started: the starting application comes back at once.
        _continueLayoutTransitionToCompletion(false, true);
    } else {
        _schedulePendingAppLaunch();
    }
}

// --- The pending launch

void KSSwitchAppSwipeTransaction::_schedulePendingAppLaunch() {
    // Restarts the wait if one is running, so that at most one timer can lead to a launch.
    _cancelPendingAppLaunch();
    _addAuditHistoryItem("Starting pending app launch timer.");
    const std::weak_ptr<KSSwitchAppSwipeTransaction> weakSelf = sharedFromThis<KSSwitchAppSwipeTransaction>();
    _delayedAppLaunchTimer = RunLoopTimer::withTimeInterval(kPendingAppLaunchDelay, false, [weakSelf](RunLoopTimer&) {
        if (const auto self = weakSelf.lock()) {
            self->_pendingAppLaunchTimerFired();
        }
    });
    // Added for the common modes rather than the default one alone, so that touch tracking on the
    // main run loop need not hold the launch up.
    RunLoop::main().addTimerForMode(_delayedAppLaunchTimer, RunLoopMode::Common);
}

void KSSwitchAppSwipeTransaction::_cancelPendingAppLaunch() {
    if (!_delayedAppLaunchTimer) {
        return;
    }
    _addAuditHistoryItem("Cancelling pending app launch timer.");
    _delayedAppLaunchTimer->invalidate();
    // hasPendingAppLaunch() reads this pointer, so invalidating the timer without clearing it
    // would still report a launch to come.
    _delayedAppLaunchTimer = nullptr;
}

void KSSwitchAppSwipeTransaction::_pendingAppLaunchTimerFired() {
    _addAuditHistoryItem("Timer fired. Activating target transition context.");
    // The timer has already fired, but its pointer is dropped so that hasPendingAppLaunch() is
    // false before the launch goes on.
    _cancelPendingAppLaunch();
    // The false for updateScenes has no effect here: with startAutoPiP set, the call returns
    // before any options are built. The scene update comes with the second call, after the
    // picture-in-picture child.
    _continueLayoutTransitionToCompletion(true, false);
}

void KSSwitchAppSwipeTransaction::_childTransactionDidComplete(const std::shared_ptr<SWTransaction>& child) {
    // The null test matters while there is no picture-in-picture child, when a null `child` would
    // equal the null member. A match is the point at which the target's scenes are at last
    // updated.
    if (child && child == _autoPiPTransaction) {
        _continueLayoutTransitionToCompletion(false, true);
    }
    KSSystemGestureWorkspaceTransaction::_childTransactionDidComplete(child);
}

void KSSwitchAppSwipeTransaction::_willInterruptWithReason(const std::string& reason) {
    // Lays the display out where the swipe ended before the children are stopped.
    _continueLayoutTransitionWithContext(_endingTransitionContext, true, false, false);
    KSSystemGestureWorkspaceTransaction::_willInterruptWithReason(reason);
}

void KSSwitchAppSwipeTransaction::_didComplete() {
    // Closes a layout that is still waiting, and does so before the delegate is cleared, because a
    // held completion reports back through that delegate. With neither callback stored it does
    // nothing.
    _continueLayoutTransitionWithContext(_endingTransitionContext, true, false, false);
    _cancelPendingAppLaunch();
    if (_sceneLayoutTransaction) {
        _sceneLayoutTransaction->setDelegate({});
    }
    if (_animationController) {
        _animationController->removeObserver(this);
    }
    _stopFollowingRecognizer();
    KSSystemGestureWorkspaceTransaction::_didComplete();
}

Value::Dictionary KSSwitchAppSwipeTransaction::_customizedDescriptionProperties() const {
    Value::Dictionary properties;
    properties["startingApp"] = primaryBundleIdentifier(_startingTransitionContext);
    if (_previousTransitionContext) {
        properties["previousApp"] = primaryBundleIdentifier(_previousTransitionContext);
    }
    if (_nextTransitionContext) {
        properties["nextApp"] = primaryBundleIdentifier(_nextTransitionContext);
    }
    // Set only when the animation finishes, so a description without endingApp belongs to a swipe
    // still moving or stopped early.
    if (_endingTransitionContext) {
        properties["endingApp"] = primaryBundleIdentifier(_endingTransitionContext);
    }
    return properties;
}

// --- The picture-in-picture request's layouts

std::shared_ptr<KSLayoutState>
KSSwitchAppSwipeTransaction::originalLayoutStateForTransitionContext(const KSWorkspaceTransitionContext&) {
    // Null when the swipe was made without an original context; layoutStateForTransitionContext
    // then gives null as well. Otherwise that method asks this state to work out the new one, so
    // the result builds on where the gesture began.
    return _originalTransitionContext ? _originalTransitionContext->layoutState() : nullptr;
}

std::shared_ptr<KSLayoutState>
KSSwitchAppSwipeTransaction::layoutStateForTransitionContext(KSWorkspaceTransitionContext& context) {
    const auto original = originalLayoutStateForTransitionContext(context);
    return original ? original->layoutStateForTransitionContext(context) : nullptr;
}

Rect KSSwitchAppSwipeTransaction::transitionContextReferenceFrameForEntity(const KSWorkspaceTransitionContext& context,
                                                                           const KSWorkspaceEntity& entity) {
    const auto layoutController = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    // Without a main display layout controller the reference frame is an empty rectangle.
    return layoutController ? layoutController->transitionContextReferenceFrameForEntity(context, entity) : Rect{};
}
