/*
 * Drives one view-controller transition from start to finish as a state machine over the started,
 * cancelled and finished flags. startTransition hands control to the interactor if one is set,
 * otherwise to the animator, and these call back to update, finish, cancel or complete. Cancelling
 * and restarting flip the direction while the transition stays in flight, and each phase runs the
 * registered alongside blocks again. completeTransition ends the animation, but teardown waits
 * until the count of outstanding continuations is 0. A finished context has dropped its
 * controllers, views and blocks and cannot be started again.
 */
#include "workspace/KSViewControllerTransitionContext.h"

#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKView.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSDisplay.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "foundation/Logger.h"
#include "kestrineservices/KSLoggingSubsystem.h"

KSViewControllerTransitionContext::KSViewControllerTransitionContext() = default;

KSViewControllerTransitionContext::~KSViewControllerTransitionContext() {
    // A destructor must not raise: the misuse is reported, and the layout
    // transition it began is ended so the display does not stay "changing".
    if (isTransitioning()) {
        KSLogCommon().fault("Dealloc'd a transition that is in flight. Something bad is probably happening.");
        if (_layoutTransition) {
            _layoutTransition->endTransition();
        }
    }
}

void KSViewControllerTransitionContext::setAnimator(
    std::shared_ptr<KSViewControllerAnimatedTransitioning> animator) {
    KS_ASSERT(!_transitionStarted, "Cannot set the animator once the transition has started");
    _animator = std::move(animator);
}

void KSViewControllerTransitionContext::setInteractor(
    std::shared_ptr<KSViewControllerInteractiveTransitioning> interactor) {
    // Cancelling clears the interactor, so a cancelled transition accepts a new one here.
    // restartTransition then reads it to choose between an interactive and an animated phase.
    KS_ASSERT(!_transitionStarted || _transitionIsCancelled,
              "Can only set the interactor before the transition has started or when it is cancelled");
    _interactor = std::move(interactor);
}

void KSViewControllerTransitionContext::setViewControllerForKey(
    std::shared_ptr<TKViewController> viewController, std::string_view key) {
    // Fills only the strong half of the entry. Setting a key again replaces the whole entry,
    // including a weak reference left by setRunningViewControllerForKey.
    _viewControllersByKey[std::string(key)] = {std::move(viewController), {}};
}

void KSViewControllerTransitionContext::setRunningViewControllerForKey(
    const std::shared_ptr<TKViewController>& viewController, std::string_view key) {
    // Only the weak half is filled: this controller holds the context, so a strong reference back
    // would form a cycle that keeps both alive.
    _viewControllersByKey[std::string(key)] = {nullptr, viewController};
}

void KSViewControllerTransitionContext::setViewForKey(std::shared_ptr<TKView> view, std::string_view key) {
    _viewsByKey[std::string(key)] = std::move(view);
}

void KSViewControllerTransitionContext::setInitialFrameForViewController(
    const Rect& frame, const std::shared_ptr<TKViewController>& viewController) {
    // The address serves only as a lookup key and does not keep the controller alive. The final
    // frames are keyed the same way.
    _initialFramesByViewController[viewController.get()] = frame;
}

void KSViewControllerTransitionContext::setFinalFrameForViewController(
    const Rect& frame, const std::shared_ptr<TKViewController>& viewController) {
    _finalFramesByViewController[viewController.get()] = frame;
}

std::shared_ptr<TKViewController>
KSViewControllerTransitionContext::viewControllerForKey(std::string_view key) const {
    const auto found = _viewControllersByKey.find(key);
    if (found == _viewControllersByKey.end()) {
        return nullptr;
    }
    // The strong reference wins; otherwise the weak one is tried, which gives null once the
    // running controller is gone.
    return found->second.held ? found->second.held : found->second.referred.lock();
}

std::shared_ptr<TKView> KSViewControllerTransitionContext::viewForKey(std::string_view key) const {
    const auto found = _viewsByKey.find(key);
    return found == _viewsByKey.end() ? nullptr : found->second;
}

Rect KSViewControllerTransitionContext::initialFrameForViewController(
    const std::shared_ptr<TKViewController>& viewController) const {
    const auto found = _initialFramesByViewController.find(viewController.get());
    // A controller with no recorded frame gets a default Rect, so callers cannot tell "not set"
    // from a frame that was set to that value.
    return found == _initialFramesByViewController.end() ? Rect() : found->second;
}

Rect KSViewControllerTransitionContext::finalFrameForViewController(
    const std::shared_ptr<TKViewController>& viewController) const {
    const auto found = _finalFramesByViewController.find(viewController.get());
    return found == _finalFramesByViewController.end() ? Rect() : found->second;
}

bool KSViewControllerTransitionContext::isAnimated() const {
    // Both conditions matter: with an animator but _wantsAnimation false, startTransition still
    // calls the animator, yet the alongside blocks run without an animation factory.
    return _animator != nullptr && _wantsAnimation;
}

std::shared_ptr<KSViewControllerReversibleAnimatedTransitioning>
KSViewControllerTransitionContext::_reversibleAnimator() const {
    return std::dynamic_pointer_cast<KSViewControllerReversibleAnimatedTransitioning>(_animator);
}

std::shared_ptr<KSViewControllerInteractiveAnimatedTransitioning>
KSViewControllerTransitionContext::_interactiveAnimator() const {
    return std::dynamic_pointer_cast<KSViewControllerInteractiveAnimatedTransitioning>(_animator);
}

bool KSViewControllerTransitionContext::_animatorIsRestartable() const {
    // The cast yields null for a missing animator too, so testing it first also guards the
    // dereference of _animator. An animator that gives no answer counts as not restartable.
    return _reversibleAnimator() != nullptr && _animator->supportsRestarting().value_or(false);
}

bool KSViewControllerTransitionContext::_interactorIsRestartable() const {
    return _interactor != nullptr && _interactor->supportsRestarting().value_or(false);
}

bool KSViewControllerTransitionContext::supportsCancelling() const {
    return _reversibleAnimator() != nullptr;
}

bool KSViewControllerTransitionContext::supportsRestarting() const {
    // The answer can change during a transition. With a restartable animator and an interactor
    // that does not answer, this is false; once cancelTransition has cleared the interactor, it is
    // true.
    return _animatorIsRestartable() && (_interactor == nullptr || _interactorIsRestartable());
}

double KSViewControllerTransitionContext::completionVelocity() const {
    return _interactor ? _interactor->completionSpeed().value_or(1.0) : 1.0;
}

std::int64_t KSViewControllerTransitionContext::completionCurve() const {
    return _interactor ? _interactor->completionCurve().value_or(0) : 0;
}

TimeInterval KSViewControllerTransitionContext::transitionDuration() const {
    if (!_animator) {
        return 0;
    }
    // The animator takes a non-const context, so this const method has to cast constness away
    // before passing itself.
    const auto self = std::const_pointer_cast<KSViewControllerTransitionContext>(
        sharedFromThis<KSViewControllerTransitionContext>());
    return _animator->transitionDuration(self);
}

bool KSViewControllerTransitionContext::requiresCancellableAnimations() const {
    return _transitionBeganInteractively || _reversibleAnimator() != nullptr;
}

bool KSViewControllerTransitionContext::requiresRestartableAnimations() const {
    return _animatorIsRestartable();
}

bool KSViewControllerTransitionContext::animateAlongsideTransitionCompletion(Block animation,
                                                                             Block completion) {
    // Returns false only when both blocks are empty. Otherwise the blocks are stored, not run: an
    // animation added in mid-phase waits for the next time the alongside animations run, and a
    // completion waits for the teardown.
    if (!animation && !completion) {
        return false;
    }
    if (animation) {
        _alongsideAnimations.push_back(std::move(animation));
    }
    if (completion) {
        _alongsideCompletions.push_back(std::move(completion));
    }
    return true;
}

bool KSViewControllerTransitionContext::animateAlongsideTransitionInViewAnimationCompletion(
    const std::shared_ptr<TKView>& view, Block animation, Block completion) {
    const bool accepted = animateAlongsideTransitionCompletion(std::move(animation), std::move(completion));
    // The extra view is kept alive until the teardown. The container is left out because the
    // context refers to it only weakly.
    if (accepted && view && view != containerView()) {
        _alongsideAnimationViews.push_back(view);
    }
    return accepted;
}

void KSViewControllerTransitionContext::notifyWhenInteractionEndsUsingBlock(Block block) {
    if (block) {
        // Handlers stay registered after they run, so a transition that is cancelled, restarted
        // interactively and cancelled again calls each of them twice.
        _alongsideInteractionEndedHandlers.push_back(std::move(block));
    }
}

void KSViewControllerTransitionContext::addTransitionContinuation(Continuation continuation) {
    KS_PARAMETER_ASSERT(continuation);
    // Adding is allowed up to the teardown, even after the start. completeTransition works on a
    // copy of the list, so a continuation added while that loop runs is not called in the same
    // pass.
    KS_ASSERT(!_transitionFinished, "Attempted to add a continuation to a completed transition");
    _transitionContinuations.push_back(std::move(continuation));
}

void KSViewControllerTransitionContext::_assertInFlight(const char* reason) const {
    KS_ASSERT(isTransitioning(), reason);
}

template <class Call> void KSViewControllerTransitionContext::_tellDelegate(Call call) {
    // The lock keeps the delegate alive for the length of the call. If it is already gone, the
    // notification is skipped.
    if (const auto delegate = _delegate.lock()) {
        call(*delegate, sharedFromThis<KSViewControllerTransitionContext>());
    }
}

// Asks the animator afresh before each animated phase, since its answers may depend on the state
// of the context. Without a factory from the animator, one is made from transitionDuration(),
// which is 0 when there is no animator.
void KSViewControllerTransitionContext::_updateFactoryAndOptions() {
    const auto self = sharedFromThis<KSViewControllerTransitionContext>();
    auto factory = _animator ? _animator->transitionAnimationFactory(self) : nullptr;
    _transitionAnimationFactory =
        factory ? std::move(factory) : SWUIAnimationFactory::factoryWithDuration(transitionDuration());
    _transitionAnimationOptions = _animator ? _animator->transitionAnimationOptions(self).value_or(0) : 0;
}

void KSViewControllerTransitionContext::_runAlongsideAnimationsInFactory() {
    KS_ASSERT(isTransitioning(), "Must be called within a transition");
    // Iterates over a copy, because a block may register further blocks and so reallocate the
    // member vector. The lambda refers to this local copy, so it has to run before the method
    // returns.
    const auto blocks = _alongsideAnimations;
    SWUIAnimationFactory::animateWithFactoryActions(_transitionAnimationFactory, [this, &blocks] {
        for (const auto& block : blocks) {
            block(*this);
        }
    });
}

void KSViewControllerTransitionContext::_runAlongsideAnimationsDirectly() {
    KS_ASSERT(isTransitioning(), "Must be called within a transition");
    const auto blocks = _alongsideAnimations;
    for (const auto& block : blocks) {
        block(*this);
    }
}

void KSViewControllerTransitionContext::_runAlongsideAnimations() {
    if (isAnimated()) {
        _updateFactoryAndOptions();
        _runAlongsideAnimationsInFactory();
    } else {
        _runAlongsideAnimationsDirectly();
    }
}

void KSViewControllerTransitionContext::_runInteractionEndedHandlers() {
    KS_ASSERT(isTransitioning(), "Must be called within a transition");
    const auto handlers = _alongsideInteractionEndedHandlers;
    for (const auto& handler : handlers) {
        handler(*this);
    }
}

void KSViewControllerTransitionContext::startTransition() {
    KS_ASSERT(!_transitionFinished, "Attempted to start a transition that is already finished");
    if (_interactor) {
        // With an interactor set, the animator must accept progress updates and animation must be
        // wanted. A restartable interactor also needs a restartable animator, while the reverse
        // pairing is allowed.
        KS_ASSERT(_interactiveAnimator() != nullptr,
                  "An interaction controller was paired with a non-interactive animation");
        KS_ASSERT(_wantsAnimation, "An interaction controller was paired with a non-animated context");
        KS_ASSERT(!_interactorIsRestartable() || _animatorIsRestartable(),
                  "A restartable interaction controller was paired with an animation that doesn't support "
                  "restarting");
    }
    const auto self = sharedFromThis<KSViewControllerTransitionContext>();
    // The layout transition begins before the delegate hears anything, so the whole run, callbacks
    // included, lies inside it.
    if (!_layoutTransition) {
        _layoutTransition = std::make_shared<WKDisplayLayoutTransition>(
            WKSDisplayType::Main, SWDescriptionBuilder::succinctDescriptionForObject(this));
        _layoutTransition->beginTransition();
    }
    _tellDelegate([](auto& delegate, const auto& context) { delegate.transitionWillBegin(context); });
    // Set after transitionWillBegin, so during that call isTransitioning() is still false and the
    // delegate may still replace the animator or the interactor.
    _transitionStarted = true;
    bool completeAtOnce = false;
    if (_interactor) {
        _transitionBeganInteractively = true;
        // The interactor may finish or cancel from within its own start call, which clears
        // _interactor. The local reference keeps it alive until the call returns; the animator is
        // held below for the same reason.
        const auto interactor = _interactor;
        interactor->startInteractiveTransition(self);
    } else if (isAnimated()) {
        _updateFactoryAndOptions();
        _runAlongsideAnimationsInFactory();
        const auto animator = _animator;
        animator->animateTransition(self);
    } else {
        _runAlongsideAnimationsDirectly();
        // A non-animated transition still goes through its animator, which then has to call
        // completeTransition. With no animator nobody else would make that call, so the context
        // completes itself once transitionDidBegin has been sent.
        if (const auto animator = _animator) {
            animator->animateTransition(self);
        } else {
            completeAtOnce = true;
        }
    }
    // An animator that completes synchronously has already made completeTransition send
    // transitionDidBegin. The flag keeps the delegate from getting it twice.
    if (!_transitionDidBeginCalled && !_transitionFinished) {
        _transitionDidBeginCalled = true;
        _tellDelegate([](auto& delegate, const auto& context) { delegate.transitionDidBegin(context); });
    }
    if (completeAtOnce) {
        completeTransition(true);
    }
}

// Runs every alongside block on each update, directly and without a factory: updates of 0.25 and
// 0.5 run each block twice. Blocks therefore have to tolerate repetition. The percentage is stored
// first, as given, so a block that reads it sees the new value.
void KSViewControllerTransitionContext::updateInteractiveTransition(double percentComplete) {
    KS_ASSERT(isInteractive(), "Attempted to interactively update a non-interactive transition");
    const auto animator = _interactiveAnimator();
    KS_ASSERT(animator != nullptr, "Attempted to interactively update a non-interactive animation");
    _transitionPercentComplete = percentComplete;
    _runAlongsideAnimationsDirectly();
    animator->updateTransitionWithPercentComplete(sharedFromThis<KSViewControllerTransitionContext>(),
                                                  percentComplete);
}

void KSViewControllerTransitionContext::finishInteractiveTransition() {
    const auto animator = _interactiveAnimator();
    KS_ASSERT(isInteractive() && animator != nullptr,
              "Called finishInteractiveTransition on a non-interactive transition");
    _transitionWasInteractive = true;
    // Speed and curve must be read before the interactor is cleared. An interactor answering 0.5
    // gives 0.5 here, but after the reset the same call would return the default 1.0.
    const double velocity = completionVelocity();
    const auto curve = completionCurve();
    // From here isInteractive() is false, so the ended handlers see a transition that is no longer
    // interactive, and a second finish call fails its assertion.
    _interactor = nullptr;
    _runInteractionEndedHandlers();
    _updateFactoryAndOptions();
    _runAlongsideAnimationsInFactory();
    animator->finishInteractiveTransitionWithCompletionSpeedCompletionCurve(
        sharedFromThis<KSViewControllerTransitionContext>(), velocity, curve);
}

void KSViewControllerTransitionContext::cancelInteractiveTransition() {
    KS_ASSERT(isInteractive() && _interactiveAnimator() != nullptr,
              "Called cancelInteractiveTransition on a non-interactive transition");
    cancelTransition();
}

void KSViewControllerTransitionContext::cancelTransition() {
    _assertInFlight("Attempted to cancel a transition when there is no transition in flight");
    KS_ASSERT(!_transitionIsCancelled, "Attempted to cancel a transition that is already cancelled");
    const auto animator = _reversibleAnimator();
    KS_ASSERT(animator != nullptr, "Attempted to cancel a transition that doesn't support cancelling");
    // Taken before _interactor is cleared below, since isInteractive() depends on it. The value
    // decides whether the interaction-ended handlers run.
    const bool wasInteractive = isInteractive();
    _transitionWasInteractive = wasInteractive;
    // Sent before the flags change: the delegate sees isCancelled() false here and true in
    // transitionDidReverse.
    _tellDelegate([](auto& delegate, const auto& context) { delegate.transitionWillReverse(context); });
    const double velocity = completionVelocity();
    const auto curve = completionCurve();
    // Reopens a transition whose animation has ended but which a continuation still holds. If that
    // continuation reports now, the count drops to 0 but nothing finishes until the reversed
    // animation calls completeTransition(false).
    _animationFinished = false;
    _transitionIsCancelled = true;
    _transitionWasEverCancelled = true;
    _interactor = nullptr;
    if (wasInteractive) {
        _runInteractionEndedHandlers();
    }
    _tellDelegate([](auto& delegate, const auto& context) { delegate.transitionDidReverse(context); });
    // Runs the same blocks again for the way back; they can check isCancelled() to choose their
    // target values.
    _runAlongsideAnimations();
    animator->cancelTransitionWithCompletionSpeedCompletionCurve(
        sharedFromThis<KSViewControllerTransitionContext>(), velocity, curve);
}

void KSViewControllerTransitionContext::restartTransition() {
    _assertInFlight("Attempted to restart a transition when there is no transition in flight");
    KS_ASSERT(_transitionIsCancelled, "Attempted to restart a transition that isn't cancelled");
    const auto animator = _reversibleAnimator();
    KS_ASSERT(animator != nullptr, "Attempted to restart an animation that doesn't support restarting");
    _tellDelegate([](auto& delegate, const auto& context) { delegate.transitionWillReverse(context); });
    // Checked after transitionWillReverse because the delegate may set a new interactor in that
    // call, and the interactor takes part in the answer.
    KS_ASSERT(supportsRestarting(), "Attempted to restart a transition that doesn't support restarting");
    _animationFinished = false;
    // _transitionWasEverCancelled stays true, so from here transitionWasRestarted() returns true.
    // The previous phase was the animated reversal, hence _transitionWasInteractive becomes false.
    _transitionIsCancelled = false;
    _transitionWasInteractive = false;
    _tellDelegate([](auto& delegate, const auto& context) { delegate.transitionDidReverse(context); });
    const auto self = sharedFromThis<KSViewControllerTransitionContext>();
    if (const auto interactor = _interactor) {
        const auto interactive = _interactiveAnimator();
        KS_ASSERT(interactive != nullptr, "Attempted to restart a non-interactive transition interactively");
        _transitionBeganInteractively = true;
        // Picks up where the reversal has got to. If the animator reports 0.4, then 0.4 is stored
        // and applied to the alongside blocks and the animator before the interactor takes over,
        // which avoids a jump.
        updateInteractiveTransition(interactive->percentComplete());
        interactor->startInteractiveTransition(self);
    } else {
        _transitionBeganInteractively = false;
        _runAlongsideAnimations();
        animator->animateTransition(self);
    }
}

void KSViewControllerTransitionContext::completeTransition(bool didComplete) {
    _assertInFlight("Attempted to complete a transition that is not in flight");
    // The two values must differ. Passing true while cancelled, or false while not cancelled,
    // contradicts the state and raises, for example "completed but it was canceled".
    if (didComplete == _transitionIsCancelled) {
        RaiseInternalInconsistency(LogFormat::format(
            "Client indicated the transition was %@ but it was %@",
            {didComplete ? "completed" : "canceled", _transitionIsCancelled ? "canceled" : "completed"}));
    }
    const auto self = sharedFromThis<KSViewControllerTransitionContext>();
    if (!_transitionDidBeginCalled) {
        _transitionDidBeginCalled = true;
        _tellDelegate([](auto& delegate, const auto& context) { delegate.transitionDidBegin(context); });
    }
    _animationFinished = true;
    const auto continuations = _transitionContinuations;
    for (const auto& continuation : continuations) {
        // Counted before the call, because the continuation may report synchronously and the
        // unsigned count must not drop below 0.
        ++_outstandingClientCompletionCount;
        // Shared by all copies of the completion block, so a repeated report is ignored instead of
        // lowering the count again.
        auto reported = std::make_shared<bool>(false);
        // A weak reference lets a continuation keep its block for long without keeping the context
        // alive. A report that arrives after the context is gone does nothing.
        std::weak_ptr<KSViewControllerTransitionContext> weakSelf = self;
        continuation(self, [weakSelf, reported] {
            const auto context = weakSelf.lock();
            if (!context || *reported) {
                return;
            }
            *reported = true;
            --context->_outstandingClientCompletionCount;
            context->_finishIfAllowed();
        });
    }
    // Needed when there are no continuations. If a synchronous report has already finished the
    // transition, isTransitioning() is false and this call has no effect.
    _finishIfAllowed();
}

void KSViewControllerTransitionContext::_finishIfAllowed() {
    if (_animationFinished && _outstandingClientCompletionCount == 0 && isTransitioning()) {
        _completeTransition();
    }
}

void KSViewControllerTransitionContext::_completeTransition() {
    // Holds the context through the teardown, as the callbacks and the clearing below may release
    // its other owners.
    const auto self = sharedFromThis<KSViewControllerTransitionContext>();
    _tellDelegate([](auto& delegate, const auto& context) { delegate.transitionWillFinish(context); });
    // transitionWillFinish still saw the transition in flight; animationEnded, the completions and
    // transitionDidFinish see it as over.
    _transitionFinished = true;
    if (_animator) {
        _animator->animationEnded(!_transitionIsCancelled);
    }
    const auto completions = _alongsideCompletions;
    for (const auto& completion : completions) {
        completion(*this);
    }
    // Releasing the blocks also breaks cycles through objects they captured, such as a controller
    // that holds this context.
    _alongsideAnimations.clear();
    _alongsideCompletions.clear();
    _alongsideInteractionEndedHandlers.clear();
    _alongsideAnimationViews.clear();
    _transitionContinuations.clear();
    _tellDelegate([](auto& delegate, const auto& context) { delegate.transitionDidFinish(context); });
    // Cleared only after transitionDidFinish, so the delegate can still look up controllers, views
    // and frames in that call. Later lookups give null or a default Rect.
    _viewControllersByKey.clear();
    _viewsByKey.clear();
    _initialFramesByViewController.clear();
    _finalFramesByViewController.clear();
    _transitionAnimationFactory = nullptr;
    _animator = nullptr;
    _interactor = nullptr;
    _transitionAnimationOptions = 0;
    // Set to 1.0 for a cancelled transition too, so the outcome has to be read from
    // transitionWasCancelled().
    _transitionPercentComplete = 1.0;
    // Ended last, so the display counts as changing until all callbacks have run. The pointer is
    // kept, but the destructor does not end it again because the transition is no longer in
    // flight.
    if (_layoutTransition) {
        _layoutTransition->endTransition();
    }
}

std::string KSViewControllerTransitionContext::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendBoolWithName(isInteractive(), "isInteractive");
    builder.appendBoolWithName(isInterruptible(), "isInterruptible");
    builder.appendBoolWithName(_wantsAnimation, "wantsAnimation");
    builder.appendBoolWithName(supportsRestarting(), "supportsRestarting");
    builder.appendBoolWithName(_transitionIsCancelled, "isCancelled");
    builder.appendBoolWithName(isTransitioning(), "isTransitioning");
    builder.appendObjectWithName(containerView(), "containerView");
    // The delegate interface does not derive from Object, so the cast gives null for a delegate
    // that is not also an Object, just as for one that is gone.
    builder.appendObjectWithName(std::dynamic_pointer_cast<Object>(_delegate.lock()), "delegate");
    return builder.build();
}
