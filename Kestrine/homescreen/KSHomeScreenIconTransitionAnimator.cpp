/*
 * Moves one icon animator between fraction 0 and 1 as a transition context starts, is dragged,
 * finishes, is cancelled or restarts. A fresh run stores the context, applies the settings,
 * prepares the icon animator and sets its start fraction, in that order; finish and cancel then
 * carry on from where the icons stand. Whether the transition is cancelled or restarted is read
 * from the context each time, so direction and settings follow it. A generation token shared by
 * these paths makes the completions of outdated animations do nothing. animationEnded detaches the
 * icon animator and drops the context.
 */
#include "homescreen/KSHomeScreenIconTransitionAnimator.h"

#include "homescreen/KSTreeNodeViewController.h"
#include "homescreen/KSValueConvergenceAnimator.h"

#include "settings/KSIconAnimationSettings.h"

#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"

namespace {

using Operation = KSHomeScreenIconTransitionOperation;

Operation otherOperation(Operation operation) {
    return operation == Operation::Opening ? Operation::Closing : Operation::Opening;
}

// Where the icon animator stands before and after an operation.
double startFraction(Operation operation) { return operation == Operation::Opening ? 0.0 : 1.0; }
double endFraction(Operation operation) { return operation == Operation::Opening ? 1.0 : 0.0; }

// The low-pass function the hint settles back with.
constexpr std::int64_t kHintSettlingFunction = 2;

} // namespace

std::shared_ptr<KSHomeScreenIconTransitionAnimator>
KSHomeScreenIconTransitionAnimator::make(std::shared_ptr<KSIconAnimator> iconAnimator,
                                         std::shared_ptr<KSFolderController> folderController,
                                         std::shared_ptr<KSTreeNodeViewController> childViewController,
                                         Operation operation) {
    // The delegate can only be set once a shared pointer owns the object, which is why this
    // happens here and not in the constructor.
    std::shared_ptr<KSHomeScreenIconTransitionAnimator> animator(new KSHomeScreenIconTransitionAnimator(
        std::move(iconAnimator), std::move(folderController), std::move(childViewController), operation));
    if (animator->_iconAnimator) {
        animator->_iconAnimator->setDelegate(std::static_pointer_cast<KSIconAnimatorDelegate>(animator));
    }
    return animator;
}

KSHomeScreenIconTransitionAnimator::KSHomeScreenIconTransitionAnimator(
    std::shared_ptr<KSIconAnimator> iconAnimator, std::shared_ptr<KSFolderController> folderController,
    std::shared_ptr<KSTreeNodeViewController> childViewController, Operation operation)
    : _iconAnimator(std::move(iconAnimator)), _folderController(std::move(folderController)),
      _childViewController(std::move(childViewController)), _operation(operation) {}

// Without a live context this is false, so before a context is kept the current operation is the
// one given at construction.
bool KSHomeScreenIconTransitionAnimator::_isCancelled() const {
    const auto context = _transitionContext.lock();
    return context && context->transitionWasCancelled();
}

bool KSHomeScreenIconTransitionAnimator::_wasRestarted() const {
    const auto context = _transitionContext.lock();
    return context && context->transitionWasRestarted();
}

// A cancelled closing counts as an opening, so endFraction gives 1.0 for it and the icons return
// to the open state.
KSHomeScreenIconTransitionOperation KSHomeScreenIconTransitionAnimator::currentOperation() const {
    return _isCancelled() ? otherOperation(_operation) : _operation;
}

// The cache holds the settings of one operation. A cancel or restart flips the current operation,
// which drops them and asks the delegate again. A null answer, or no delegate, is not remembered,
// so the next call asks once more.
std::shared_ptr<KSIconAnimationSettings> KSHomeScreenIconTransitionAnimator::_currentSettings() {
    const auto operation = currentOperation();
    if (_currentSettingsCache && _currentSettingsOperation != operation) {
        _currentSettingsCache = nullptr;
    }
    if (!_currentSettingsCache) {
        if (const auto delegate = _delegate.lock()) {
            _currentSettingsOperation = operation;
            _currentSettingsCache =
                delegate->animatorAnimationSettingsForOperation(*this, operation, folderController(), _childViewController);
        }
    }
    return _currentSettingsCache;
}

void KSHomeScreenIconTransitionAnimator::cancel() {
    const auto context = _transitionContext.lock();
    if (context && !_isCancelled()) {
        context->cancelTransition();
    }
}

void KSHomeScreenIconTransitionAnimator::restart() {
    if (_isCancelled()) {
        // Set before the context is told, so that an update arriving during restartTransition
        // already finds it.
        _needsTransitionTokenIncrementOnNextUpdate = true;
        // The lock cannot be null here: _isCancelled() is true only with a live context.
        _transitionContext.lock()->restartTransition();
    }
}

void KSHomeScreenIconTransitionAnimator::reverse() {
    if (_isCancelled()) {
        restart();
    } else {
        cancel();
    }
}

TimeInterval
KSHomeScreenIconTransitionAnimator::transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>&) {
    if (!_iconAnimator || _iconAnimator->invalidated()) {
        return 0;
    }
    const auto settings = _currentSettings();
    return settings ? settings->centralAnimationSettings()->SWAnimationSettings()->duration() : 0;
}

std::shared_ptr<SWUIAnimationFactory> KSHomeScreenIconTransitionAnimator::transitionAnimationFactory(
    const std::shared_ptr<TKViewControllerContextTransitioning>&) {
    if (!_iconAnimator || _iconAnimator->invalidated()) {
        return nullptr;
    }
    const auto settings = _currentSettings();
    if (!settings) {
        return nullptr;
    }
    // The additional delays apply only on the way forward; a cancelled transition turns back
    // without them.
    const auto timing = _isCancelled() ? settings->centralAnimationSettings()
                                       : settings->centralAnimationSettingsWithAdditionalDelays();
    return SWUIAnimationFactory::factoryWithSettingsAllowingAdditiveAnimations(timing->SWAnimationSettings());
}

double KSHomeScreenIconTransitionAnimator::percentComplete() const {
    return _iconAnimator ? _iconAnimator->fraction() : 0;
}

// A context that is not a KSViewControllerContextTransitioning leaves the weak pointer empty, and
// _isCancelled() and _wasRestarted() then both answer false.
void KSHomeScreenIconTransitionAnimator::_keepContext(const std::shared_ptr<TKViewControllerContextTransitioning>& context) {
    _transitionContext = std::dynamic_pointer_cast<KSViewControllerContextTransitioning>(context);
}

KSIconAnimator::Completion KSHomeScreenIconTransitionAnimator::_completionForNewGeneration(bool didComplete) {
    // If an animation takes token 1 and a cancel then takes 2, the first completion still holds 1,
    // finds 2 and leaves the context alone. The completion holds this object weakly, because the
    // icon animator it is handed to is itself owned by this object.
    const auto token = ++_transitionToken;
    std::weak_ptr<KSHomeScreenIconTransitionAnimator> weakSelf = sharedFromThis<KSHomeScreenIconTransitionAnimator>();
    return [weakSelf, token, didComplete](bool) {
        const auto self = weakSelf.lock();
        const auto context = self ? self->_transitionContext.lock() : nullptr;
        if (context && self->_transitionToken == token) {
            context->completeTransition(didComplete);
        }
    };
}

void KSHomeScreenIconTransitionAnimator::animateTransition(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context) {
    _keepContext(context);
    if (!_iconAnimator) {
        // With nothing to animate, the context passed in is completed at once.
        context->completeTransition(true);
        return;
    }
    if (_iconAnimator->invalidated()) {
        cancel();
        return;
    }
    auto completion = _completionForNewGeneration(true);
    _iconAnimator->setSettings(_currentSettings());
    TimeInterval delay = 0;
    // A restarted transition keeps its present fraction. Preparing again and setting the start
    // fraction would make the icons jump; an opening turned round at 0.4 goes on from there to
    // 1.0, without the initial delay.
    if (!_wasRestarted()) {
        _iconAnimator->prepare();
        _iconAnimator->setFraction(startFraction(_operation));
        delay = _initialDelay;
    }
    _iconAnimator->animateToFraction(endFraction(_operation), delay, std::move(completion));
}

void KSHomeScreenIconTransitionAnimator::updateTransitionWithPercentComplete(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context, double percentComplete) {
    if (!_iconAnimator || _iconAnimator->invalidated()) {
        cancel();
        return;
    }
    if (_needsTransitionTokenIncrementOnNextUpdate) {
        // An animation still running from the cancel can no longer complete the context.
        _needsTransitionTokenIncrementOnNextUpdate = false;
        ++_transitionToken;
    }
    // The context and the start pose are set up on the first update alone; later ones only move
    // the hint.
    if (!_receivedFirstInteractiveUpdate) {
        _receivedFirstInteractiveUpdate = true;
        _keepContext(context);
        if (!_wasRestarted()) {
            _iconAnimator->setSettings(_currentSettings());
            _iconAnimator->prepare();
            _iconAnimator->setFraction(startFraction(currentOperation()));
        }
    }
    // The hint runs the same way as the icon fraction, so a closing dragged to 0.25 gives 0.75.
    const double hint = currentOperation() == Operation::Closing ? 1 - percentComplete : percentComplete;
    if (const auto& hintAnimator = _iconAnimator->hintAnimator()) {
        // A cancel turns this on. While updates come in, reaching the target is no end, since the
        // next update may move it again.
        hintAnimator->setFinishesOnValueConvergence(false);
        hintAnimator->setTargetValue(hint);
        if (!hintAnimator->isRunning()) {
            hintAnimator->start();
        }
    } else {
        _iconAnimator->hintToFraction(hint);
    }
}

void KSHomeScreenIconTransitionAnimator::finishInteractiveTransitionWithCompletionSpeedCompletionCurve(
    const std::shared_ptr<TKViewControllerContextTransitioning>&, double, std::int64_t) {
    if (!_iconAnimator || _iconAnimator->invalidated()) {
        cancel();
        return;
    }
    auto completion = _completionForNewGeneration(true);
    _iconAnimator->setSettings(_currentSettings());
    if (const auto& hintAnimator = _iconAnimator->hintAnimator()) {
        // Stopped first, so that the hint does not go on moving while the fraction animates to its
        // end.
        hintAnimator->stop();
        hintAnimator->setTargetValue(1.0);
    }
    _iconAnimator->animateToFraction(endFraction(_operation), 0, std::move(completion));
}

void KSHomeScreenIconTransitionAnimator::cancelTransitionWithCompletionSpeedCompletionCurve(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context, double, std::int64_t) {
    // Kept here too, as a cancel may come before any update has stored the context.
    _keepContext(context);
    if (!_iconAnimator || _iconAnimator->invalidated()) {
        context->completeTransition(false);
        return;
    }
    auto reversed = _completionForNewGeneration(false);
    const auto settings = _currentSettings();
    _iconAnimator->setSettings(settings);
    const auto operation = currentOperation();
    // After a non-interactive phase the fraction itself was under way and is animated back. An
    // interactive phase moved only the hint, so the code below settles that instead.
    if (!_transitionContext.lock()->wasPreviousPhaseInteractive()) {
        _iconAnimator->animateToFraction(endFraction(operation), 0, std::move(reversed));
        return;
    }
    // Only closing phases are interactive: the reversed target is the open state, hint 1.
    if (const auto& hintAnimator = _iconAnimator->hintAnimator()) {
        hintAnimator->setTargetValue(1.0);
        hintAnimator->setConvergenceFunctionWithConstant(kHintSettlingFunction);
        hintAnimator->setFinishesOnValueConvergence(true);
        hintAnimator->setCompletion(std::move(reversed));
        // It runs on from the interactive phase; one that was stopped must still end the transition.
        if (!hintAnimator->isRunning()) {
            hintAnimator->start();
        }
        return;
    }
    const double duration = settings ? settings->centralAnimationSettings()->SWAnimationSettings()->duration() : 0;
    const double hint = _iconAnimator->hintFraction();
    // Only the distance left is timed: with a duration of 0.5 and a hint of 0.6, opening takes 0.5
    // * 0.4 = 0.2 and closing 0.5 * 0.6 = 0.3.
    const double remaining = operation == Operation::Opening ? duration * (1 - hint) : duration * hint;
    const auto iconAnimator = _iconAnimator;
    SWUIAnimationFactory::animateWithSettingsActionsCompletion(
        SWAnimationSettings::settingsWithDuration(remaining),
        [iconAnimator, operation] { iconAnimator->hintToFraction(endFraction(operation)); }, std::move(reversed));
}

void KSHomeScreenIconTransitionAnimator::animationEnded(bool) {
    if (_iconAnimator) {
        // Cleared before cleanup, so an invalidation raised by the cleanup does not come back to
        // this object.
        _iconAnimator->setDelegate({});
        _iconAnimator->cleanup();
    }
    _transitionContext.reset();
}

void KSHomeScreenIconTransitionAnimator::iconAnimatorWasInvalidated(KSIconAnimator&) {
    // Outdates the completion of whatever animation was running. If the transition was already
    // cancelled, that completion was the one due to end it, so the context is completed with false
    // below.
    ++_transitionToken;
    const auto context = _transitionContext.lock();
    if (!context) {
        return;
    }
    if (!_isCancelled()) {
        cancel();
    } else {
        context->completeTransition(false);
    }
}
