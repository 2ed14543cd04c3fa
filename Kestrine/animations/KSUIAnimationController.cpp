/*
 * Runs one animated view transition as three linked transactions: the animation, then the notice
 * to observers, then the clean-up. Beginning sets up the window container, the waits for
 * activating applications and the links to coordinating child controllers, and leaves the state at
 * Waiting. When the animation block runs, the state becomes Running and the transition context
 * drives the animator, through an interactor when stepping is enabled. The context's end comes
 * back through the delegate call, which completes the animation transaction and so releases the
 * rest of the chain. The states go forward only, from None to CleanedUp, and most steps assert the
 * state they need. If the whole transaction completes early, the remaining steps are made up on
 * the spot.
 */
#include "animations/KSUIAnimationController.h"

#include "animations/KSAnimationAlertPending.h"
#include "animations/KSAnimationStepper.h"
#include "animations/KSUIAnimationControllerSteppedAnimator.h"
#include "animations/KSWaitForAppActivationTransaction.h"
#include "applications/KSApplication.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "sillwork/SWBlockTransaction.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "workspace/KSViewControllerTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "foundation/Logger.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "kestrineservices/KSLoggingSubsystem.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

// Keeps the order of first insertion and drops repeats: adding a to {a, b} leaves {a, b}. The
// search is linear and compares shared pointers by address, which suits the short lists used here.
template <class T> void addUnique(std::vector<T>& values, const T& value) {
    if (std::find(values.begin(), values.end(), value) == values.end()) {
        values.push_back(value);
    }
}

using ContextPointer = std::shared_ptr<TKViewControllerContextTransitioning>;

// A controller that animates its transition itself as the animator of its
// own context. Like the interactor it holds the controller weakly: the
// context, which the controller holds, would otherwise keep a controller
// dropped in the middle of its transition alive. Each protocol the
// controller takes is taken here too, since the context judges an animator
// by what it is.
template <class Protocol> class SelfAnimator : public Protocol {
public:
    // Keeps only a weak reference, so each call below has to lock it and needs an answer for a
    // controller that is already gone: calls without a result do nothing, and queries return zero,
    // null or no value.
    explicit SelfAnimator(const std::shared_ptr<Protocol>& controller) : _controller(controller) {}

    // A released controller gives a duration of 0, so the context is not told to expect time for
    // an animation that nobody will draw.
    TimeInterval transitionDuration(const ContextPointer& context) override {
        const auto controller = _controller.lock();
        return controller ? controller->transitionDuration(context) : 0;
    }
    void animateTransition(const ContextPointer& context) override {
        if (const auto controller = _controller.lock()) {
            controller->animateTransition(context);
        }
    }
    void animationEnded(bool transitionCompleted) override {
        if (const auto controller = _controller.lock()) {
            controller->animationEnded(transitionCompleted);
        }
    }
    std::shared_ptr<SWUIAnimationFactory> transitionAnimationFactory(const ContextPointer& context) override {
        const auto controller = _controller.lock();
        return controller ? controller->transitionAnimationFactory(context) : nullptr;
    }
    std::optional<std::uint64_t> transitionAnimationOptions(const ContextPointer& context) override {
        const auto controller = _controller.lock();
        return controller ? controller->transitionAnimationOptions(context) : std::nullopt;
    }
    std::optional<bool> supportsRestarting() const override {
        const auto controller = _controller.lock();
        return controller ? controller->supportsRestarting() : std::nullopt;
    }

protected:
    std::weak_ptr<Protocol> _controller;
};

// Adds the cancel call for both richer protocols. It is a template over the protocol, so that the
// interactive forwarder below can build on it and still be recognised by its own protocol type.
template <class Protocol> class ReversibleSelfAnimator : public SelfAnimator<Protocol> {
public:
    using SelfAnimator<Protocol>::SelfAnimator;

    void cancelTransitionWithCompletionSpeedCompletionCurve(const ContextPointer& context, double completionSpeed,
                                                            std::int64_t completionCurve) override {
        // The base class depends on the template parameter, so the member is only found when named
        // through this->.
        if (const auto controller = this->_controller.lock()) {
            controller->cancelTransitionWithCompletionSpeedCompletionCurve(context, completionSpeed, completionCurve);
        }
    }
};

// Forwards the percent-driven calls on top of the cancel call. Its base is a concrete
// instantiation, so _controller can be named directly here, unlike in the template above.
class InteractiveSelfAnimator final
    : public ReversibleSelfAnimator<KSViewControllerInteractiveAnimatedTransitioning> {
public:
    using ReversibleSelfAnimator::ReversibleSelfAnimator;

    void updateTransitionWithPercentComplete(const ContextPointer& context, double percentComplete) override {
        if (const auto controller = _controller.lock()) {
            controller->updateTransitionWithPercentComplete(context, percentComplete);
        }
    }
    void finishInteractiveTransitionWithCompletionSpeedCompletionCurve(const ContextPointer& context,
                                                                       double completionSpeed,
                                                                       std::int64_t completionCurve) override {
        if (const auto controller = _controller.lock()) {
            controller->finishInteractiveTransitionWithCompletionSpeedCompletionCurve(context, completionSpeed,
                                                                                      completionCurve);
        }
    }
    // Gives 0 once the controller is gone, the same value as a transition that has not moved yet.
    double percentComplete() const override {
        const auto controller = _controller.lock();
        return controller ? controller->percentComplete() : 0;
    }
};

} // namespace

// The names end up in logs and in the text of raised state errors. The switch has no default, and
// a value outside the enumeration falls through to the last line: 9 would read "(9)".
std::string KSUIAnimationControllerStateDescription(KSUIAnimationControllerState state) {
    switch (state) {
    case KSUIAnimationControllerState::None: return "none";
    case KSUIAnimationControllerState::Waiting: return "waiting";
    case KSUIAnimationControllerState::Running: return "running";
    case KSUIAnimationControllerState::Finished: return "finished";
    case KSUIAnimationControllerState::CleanedUp: return "cleanedUp";
    }
    return LogFormat::format("(%d)", {static_cast<int>(state)});
}

KSUIAnimationControllerCoordinatingChildRelationship::KSUIAnimationControllerCoordinatingChildRelationship(
    std::shared_ptr<SWTransaction> coordinatingChildTransaction, std::uint64_t schedulingPolicy)
    : _child(std::move(coordinatingChildTransaction)), _schedulingPolicy(schedulingPolicy) {
    // The member is tested, not the parameter, because the parameter has already been moved from
    // and would be null even for a valid child.
    KS_PARAMETER_ASSERT(_child != nullptr);
}

// The controller as the interactor of its own context. It holds the
// controller weakly, so the context (which the controller holds) does not
// keep the controller alive.
class KSUIAnimationController::Interactor final : public KSViewControllerInteractiveTransitioning {
public:
    explicit Interactor(std::weak_ptr<KSUIAnimationController> controller) : _controller(std::move(controller)) {}

    // Begins the animator's work for a stepped transition. A context other than the one the
    // controller holds now is ignored, so a call for a context that has since been replaced cannot
    // start the current animator.
    void startInteractiveTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override {
        const auto controller = _controller.lock();
        if (!controller || context != std::static_pointer_cast<TKViewControllerContextTransitioning>(controller->_transition)) {
            return;
        }
        if (const auto animator = controller->_transition->animator()) {
            animator->animateTransition(context);
        }
    }

private:
    std::weak_ptr<KSUIAnimationController> _controller;
};

KSUIAnimationController::KSUIAnimationController(
    std::shared_ptr<KSUIAnimationControllerTransitionContextProvider> transitionContextProvider)
    : _transitionContextProvider(std::move(transitionContextProvider)),
      _transition(std::make_shared<KSViewControllerTransitionContext>()) {
    // The blocks reach the controller through this weak pointer, set on the
    // first begin: a controller released meanwhile makes them do nothing
    // but complete.
    auto weakSelf = std::make_shared<std::weak_ptr<KSUIAnimationController>>();
    // The completion is handed on to _runAnimationBlock, which may keep it until the animation
    // ends. The two blocks further down complete before they return.
    _animationTransaction = std::make_shared<SWBlockTransaction>(
        [weakSelf](SWBlockTransaction::Completion completion) {
            if (const auto self = weakSelf->lock()) {
                self->_runAnimationBlock(std::move(completion));
            } else {
                // Completes as failed, since nothing was animated. Without this call the
                // transaction would wait for an end that no one can report.
                completion(false);
            }
        },
        "animation");
    _notifyObserversTransaction = std::make_shared<SWBlockTransaction>(
        [weakSelf](SWBlockTransaction::Completion completion) {
            if (const auto self = weakSelf->lock()) {
                self->__reportAnimationCompletion();
            }
            // Stands outside the test on purpose: the clean-up is a serial child of this
            // transaction, so the chain has to go on whether or not the controller is still there.
            completion(true);
        },
        "notify observers");
    _cleanupTransaction = std::make_shared<SWBlockTransaction>(
        [weakSelf](SWBlockTransaction::Completion completion) {
            if (const auto self = weakSelf->lock()) {
                self->__cleanupAnimation();
            }
            completion(true);
        },
        "clean up");
    // The three blocks and this member share one weak pointer, still empty here because an object
    // has no owning shared pointer while it is being constructed. When _begin fills it, all three
    // blocks see the controller at once.
    _selfReference = weakSelf;
    // Builds the chain: a serial child runs after its parent's own work, so the notice follows the
    // animation and the clean-up follows the notice. The animation and the clean-up are also
    // direct children of the controller, which makes them part of its own transaction.
    addChildTransactionWithSchedulingPolicy(_animationTransaction, SWTransactionSchedulingPolicy::Concurrent);
    _animationTransaction->addChildTransactionWithSchedulingPolicy(_notifyObserversTransaction,
                                                                   SWTransactionSchedulingPolicy::Serial);
    addChildTransactionWithSchedulingPolicy(_cleanupTransaction, SWTransactionSchedulingPolicy::Concurrent);
    _notifyObserversTransaction->addChildTransactionWithSchedulingPolicy(_cleanupTransaction,
                                                                         SWTransactionSchedulingPolicy::Serial);
}

KSUIAnimationController::~KSUIAnimationController() {
    // Released in the middle of its life (states 1 to 3) the controller
    // reports it instead of raising, and still gives back what it holds.
    if (_animationState != KSUIAnimationControllerState::None &&
        _animationState != KSUIAnimationControllerState::CleanedUp) {
        // Logs instead of raising as _assertState does, since an exception leaving a destructor
        // ends the program.
        KSLogCommon().fault(" %s : unexpected animation state : expected=%@ actual=%@", "dealloc",
                            "(none or cleanedUp)", KSUIAnimationControllerStateDescription(_animationState));
    }
    KSLogCommon().info("[KSUIAnimationController] dealloc");
    // Pairs with the begin call made in _begin. The flag is cleared by whichever of
    // __cleanupAnimation and the destructor gets here first, so the significant animation is ended
    // once.
    if (_didPostBeginAnimationNotification) {
        _didPostBeginAnimationNotification = false;
        KSEndSignificantAnimation(_significantAnimation);
    }
    if (_observingApplications) {
        NotificationCenter::defaultCenter()->removeObserver(this);
    }
    if (_stepper) {
        _stepper->invalidate();
    }
    if (_transitionContainer) {
        _transitionContainer->removeFromSuperview();
    }
}

// Raises an inconsistency error unless the current state is one of those expected. The list must
// hold at least one state, and the message names no more than the first two, which is enough for
// the calls in this code.
void KSUIAnimationController::_assertState(const char* method,
                                           std::initializer_list<KSUIAnimationControllerState> expected) const {
    if (std::find(expected.begin(), expected.end(), _animationState) != expected.end()) {
        return;
    }
    std::string expectedName;
    if (expected.size() == 1) {
        expectedName = KSUIAnimationControllerStateDescription(*expected.begin());
    } else {
        expectedName = LogFormat::format("(%@ or %@)", {KSUIAnimationControllerStateDescription(*expected.begin()),
                                                        KSUIAnimationControllerStateDescription(*(expected.begin() + 1))});
    }
    RaiseInternalInconsistency(LogFormat::format(" %s : unexpected animation state : expected=%@ actual=%@",
                                                 {method, expectedName,
                                                  KSUIAnimationControllerStateDescription(_animationState)}));
}

std::string KSUIAnimationController::_animationIdentifier() const { return className(); }

// Compares the exact dynamic type, so just a plain controller counts as null. An instance of a
// subclass does not, even if that subclass overrides nothing.
bool KSUIAnimationController::_isNullAnimation() const { return typeid(*this) == typeid(KSUIAnimationController); }

// Waiting counts as animating although nothing moves yet, so this is true from the end of the
// set-up in _begin until the animation is reported finished.
bool KSUIAnimationController::animating() const {
    return _animationState == KSUIAnimationControllerState::Waiting ||
           _animationState == KSUIAnimationControllerState::Running;
}

// Asks the transaction and not the state, so it is already true before _begin, while animating()
// is still false. It turns false when the animation transaction starts.
bool KSUIAnimationController::waitingToStart() const { return !_animationTransaction->hasStarted(); }

// A controller may be made without a provider; it then has no applications, and _begin sets up no
// activation waits.
std::vector<std::shared_ptr<KSWorkspaceApplication>> KSUIAnimationController::activatingApps() const {
    return _transitionContextProvider ? _transitionContextProvider->activatingApps()
                                      : std::vector<std::shared_ptr<KSWorkspaceApplication>>{};
}

std::vector<std::shared_ptr<KSWorkspaceApplication>> KSUIAnimationController::deactivatingApps() const {
    return _transitionContextProvider ? _transitionContextProvider->deactivatingApps()
                                      : std::vector<std::shared_ptr<KSWorkspaceApplication>>{};
}

// The first of the list, or null when there is none. With several activating applications the
// others are reachable only through activatingApps().
std::shared_ptr<KSWorkspaceApplication> KSUIAnimationController::activatingApp() const {
    const auto apps = activatingApps();
    return apps.empty() ? nullptr : apps.front();
}

std::shared_ptr<KSWorkspaceApplication> KSUIAnimationController::deactivatingApp() const {
    const auto apps = deactivatingApps();
    return apps.empty() ? nullptr : apps.front();
}

// The controller alone, as a list. sharedFromThis gives a pointer to const in a const method,
// hence the cast. The controller must already be owned by a shared pointer.
std::vector<std::shared_ptr<KSUIAnimationController>> KSUIAnimationController::coordinatingAnimationControllers() const {
    return {std::const_pointer_cast<KSUIAnimationController>(sharedFromThis<KSUIAnimationController>())};
}

// Null is refused because the other methods use _transition without testing it. The delegate is
// set in _begin on the context held at that moment, so a replacement has to come earlier, or its
// end would not reach transitionDidFinish.
void KSUIAnimationController::setTransition(std::shared_ptr<KSViewControllerTransitionContext> transition) {
    KS_PARAMETER_ASSERT(transition != nullptr);
    _transition = std::move(transition);
}

// --- Owners

void KSUIAnimationController::addCoordinatingChildTransactionWithSchedulingPolicy(
    const std::shared_ptr<SWTransaction>& child, std::uint64_t schedulingPolicy) {
    if (!child) {
        return;
    }
    // Children are only recorded here and are linked later, in _begin. One added after the start
    // would never be linked, and so would neither run nor be waited for.
    KS_ASSERT(!hasStarted(), "Cannot add a coordinating child transaction to an animation controller that's already been started.");
    KS_ASSERT(!child->hasStarted(), "Cannot add a coordinating child transaction that's already been started.");
    _coordinatingChildRelationships.push_back(
        std::make_shared<KSUIAnimationControllerCoordinatingChildRelationship>(child, schedulingPolicy));
}

void KSUIAnimationController::addSteppedCoordinatingChildAnimation(const std::shared_ptr<KSUIAnimationController>& child) {
    if (!child) {
        return;
    }
    // Both sides need a stepper, because setStepPercentage and the two finishing calls return at
    // once without one: the child would stand still while its parent moved.
    KS_ASSERT(isStepped(), "Cannot add a stepped coordinating child if the parent has stepping disabled.");
    KS_ASSERT(child->isStepped(), "Cannot add a stepped coordinating child if the child has stepping disabled.");
    addCoordinatingChildTransactionWithSchedulingPolicy(child, 0);
    addUnique(_steppedCoordinatingChildAnimations, child);
}

// Hangs the animation under the transaction as a serial child, so it starts after that transaction
// has finished. Once either of the two has started the request is silently ignored, since the
// order can no longer be arranged.
void KSUIAnimationController::delayAnimationUntilTransactionFinishes(const std::shared_ptr<SWTransaction>& transaction) {
    if (transaction && !transaction->hasStarted() && !_animationTransaction->hasStarted()) {
        transaction->addChildTransactionWithSchedulingPolicy(_animationTransaction, SWTransactionSchedulingPolicy::Serial);
    }
}

void KSUIAnimationController::stopDelayingAnimationForTransaction(const std::shared_ptr<SWTransaction>& transaction) {
    if (transaction) {
        transaction->removeChildTransaction(_animationTransaction);
    }
}

// Holds back only the clean-up: the animation and the notice to observers go ahead, while the
// container and the stepper stay in place until the given transaction has finished.
void KSUIAnimationController::delayCleanupUntilTransactionFinishes(const std::shared_ptr<SWTransaction>& transaction) {
    if (transaction) {
        transaction->addChildTransactionWithSchedulingPolicy(_cleanupTransaction, SWTransactionSchedulingPolicy::Serial);
    }
}

void KSUIAnimationController::stopDelayingCleanupForTransaction(const std::shared_ptr<SWTransaction>& transaction) {
    if (transaction) {
        transaction->removeChildTransaction(_cleanupTransaction);
    }
}

// Animation observers go into the base transaction's own list, so they also receive its general
// callbacks, and there is no second list to keep in step.
void KSUIAnimationController::addObserver(const std::shared_ptr<KSUIAnimationControllerObserver>& observer) {
    SWTransaction::addObserver(observer);
}

void KSUIAnimationController::removeObserver(const KSUIAnimationControllerObserver* observer) {
    SWTransaction::removeObserver(observer);
}

void KSUIAnimationController::_enumerateAnimationObservers(
    const std::function<void(KSUIAnimationControllerObserver&)>& block) const {
    enumerateObserversWithBlock([&block](SWTransactionObserver& observer) {
        // The list may also hold plain transaction observers, which do not know the animation
        // callbacks; the cast passes over them.
        if (auto* animationObserver = dynamic_cast<KSUIAnimationControllerObserver*>(&observer)) {
            block(*animationObserver);
        }
    });
}

// --- Stepping

void KSUIAnimationController::enableSteppingWithAnimationSettings(
    const std::shared_ptr<const SWAnimationSettings>& settings) {
    // The first settings win, and a later call changes nothing. Call it before _begin, which hands
    // the views to the stepper and shows the container on the assumption that stepping is already
    // decided.
    if (!_stepper) {
        _stepper = std::make_shared<KSAnimationStepper>(settings);
    }
}

// Without a stepper the answer is 0, which a caller cannot tell apart from a stepped animation at
// its start.
double KSUIAnimationController::stepPercentage() const { return _stepper ? _stepper->stepPercentage() : 0; }

void KSUIAnimationController::setStepPercentage(double percentage) {
    if (!_stepper) {
        return;
    }
    // An interactive transition gets the percentage through its context, so that the context's
    // progress and the animator's agree; otherwise the stepper is set directly. With 0.4, this
    // controller takes one of the two routes, and each stepped child then receives 0.4 and chooses
    // its own.
    if (_transition->isInteractive()) {
        _transition->updateInteractiveTransition(percentage);
    } else {
        _stepper->setStepPercentage(percentage);
    }
    for (const auto& child : _steppedCoordinatingChildAnimations) {
        child->setStepPercentage(percentage);
    }
}

// Only an interactive transition is finished through its context here. The stepped children are
// told in either case, and each makes the same test for itself.
void KSUIAnimationController::finishSteppingForwardToEnd() {
    if (!_stepper) {
        return;
    }
    if (_transition->isInteractive()) {
        _transition->finishInteractiveTransition();
    }
    for (const auto& child : _steppedCoordinatingChildAnimations) {
        child->finishSteppingForwardToEnd();
    }
}

// Cancels instead of finishing, so the context reports itself cancelled when it ends, and
// transitionDidFinish then drops the serial children.
void KSUIAnimationController::finishSteppingBackwardToStart() {
    if (!_stepper) {
        return;
    }
    if (_transition->isInteractive()) {
        _transition->cancelInteractiveTransition();
    }
    for (const auto& child : _steppedCoordinatingChildAnimations) {
        child->finishSteppingBackwardToStart();
    }
}

// The default animators wrap the controller: the stepped one when a stepper exists, the plain one
// otherwise. A subclass that animates its own transition may return itself, a case that
// _contextAnimator deals with.
std::shared_ptr<KSViewControllerAnimatedTransitioning> KSUIAnimationController::_transitionAnimator() {
    const auto self = sharedFromThis<KSUIAnimationController>();
    if (_stepper) {
        return std::make_shared<KSUIAnimationControllerSteppedAnimator>(self, _stepper);
    }
    return std::make_shared<KSUIAnimationControllerAnimator>(self);
}

std::shared_ptr<KSViewControllerAnimatedTransitioning> KSUIAnimationController::_contextAnimator() {
    const auto animator = _transitionAnimator();
    // A separate animator object can be handed over as it is. Only the controller itself needs a
    // weak forwarder, because the context would otherwise own the controller that owns it.
    if (dynamic_cast<const KSUIAnimationController*>(animator.get()) != this) {
        return animator;
    }
    // The richest protocol is tried first. The plain forwarder at the end would fit any animator,
    // but it would hide the cancel and percent calls from the context.
    if (const auto interactive = std::dynamic_pointer_cast<KSViewControllerInteractiveAnimatedTransitioning>(animator)) {
        return std::make_shared<InteractiveSelfAnimator>(interactive);
    }
    if (const auto reversible = std::dynamic_pointer_cast<KSViewControllerReversibleAnimatedTransitioning>(animator)) {
        return std::make_shared<ReversibleSelfAnimator<KSViewControllerReversibleAnimatedTransitioning>>(reversible);
    }
    return std::make_shared<SelfAnimator<KSViewControllerAnimatedTransitioning>>(animator);
}

// The whole transition window is stepped by default. Without a window the list is empty, and
// _begin gives the stepper nothing to take over.
std::vector<std::shared_ptr<TKView>> KSUIAnimationController::_viewsForAnimationStepping() const {
    if (_transitionWindow) {
        return {_transitionWindow};
    }
    return {};
}

// --- Cancelling

std::vector<std::shared_ptr<KSUIAnimationController>> KSUIAnimationController::_concurrentCoordinatingControllers() const {
    std::vector<std::shared_ptr<KSUIAnimationController>> controllers;
    for (const auto& relationship : _coordinatingChildRelationships) {
        if (!relationship->isSerial()) {
            for (const auto& controller : ks_coordinatingAnimationControllers(relationship->coordinatingChildTransaction())) {
                addUnique(controllers, controller);
            }
        }
    }
    return controllers;
}

// True only if this transition and every concurrent child can be cancelled, since cancelTransition
// acts on all of them together. One child that cannot makes the answer false; with no children its
// own answer decides.
bool KSUIAnimationController::transitionSupportsCancelling() const {
    if (!_transition->supportsCancelling()) {
        return false;
    }
    const auto controllers = _concurrentCoordinatingControllers();
    return std::all_of(controllers.begin(), controllers.end(),
                       [](const auto& controller) { return controller->transitionSupportsCancelling(); });
}

bool KSUIAnimationController::transitionSupportsRestarting() const {
    if (!_transition->supportsRestarting()) {
        return false;
    }
    const auto controllers = _concurrentCoordinatingControllers();
    return std::all_of(controllers.begin(), controllers.end(),
                       [](const auto& controller) { return controller->transitionSupportsRestarting(); });
}

void KSUIAnimationController::cancelTransition() {
    _transition->cancelTransition();
    // The list is a fresh vector built after this controller's own cancel, so a child that ends at
    // once may change the relationships without disturbing the loop.
    for (const auto& controller : _concurrentCoordinatingControllers()) {
        controller->cancelTransition();
    }
}

void KSUIAnimationController::restartTransition() {
    _transition->restartTransition();
    for (const auto& controller : _concurrentCoordinatingControllers()) {
        controller->restartTransition();
    }
}

bool KSUIAnimationController::transitionWasCancelled() const { return _transition->transitionWasCancelled(); }
bool KSUIAnimationController::transitionWasRestarted() const { return _transition->transitionWasRestarted(); }
bool KSUIAnimationController::isInteractive() const { return _transition->isInteractive(); }

// --- Begin

bool KSUIAnimationController::_willAnimate() const {
    if (!_isNullAnimation()) {
        return true;
    }
    for (const auto& relationship : _coordinatingChildRelationships) {
        for (const auto& controller : ks_coordinatingAnimationControllers(relationship->coordinatingChildTransaction())) {
            if (controller->_willAnimate()) {
                return true;
            }
        }
    }
    return false;
}

void KSUIAnimationController::_setHidden(bool hidden) {
    if (_transitionContainer) {
        _transitionContainer->setHidden(hidden);
    }
}

std::shared_ptr<SWTransaction>
KSUIAnimationController::__waitForAppActivationTransactionForApplication(const std::shared_ptr<KSApplication>& application) {
    return std::make_shared<KSWaitForAppActivationTransaction>(application, true);
}

void KSUIAnimationController::_begin() {
    // Only a fresh controller can begin, so the container, the waits and the observers below are
    // set up once.
    _assertState("_begin", {KSUIAnimationControllerState::None});
    *_selfReference = sharedFromThis<KSUIAnimationController>();
    _transition->setDelegate(std::dynamic_pointer_cast<KSViewControllerTransitionContextDelegate>(
        sharedFromThis<KSUIAnimationController>()));

    // Without a window the container gets a default rectangle and is attached to nothing, but the
    // rest of the set-up still runs, so the transactions and observers behave the same.
    _transitionWindow = _getTransitionWindow();
    const Rect bounds = _transitionWindow ? _transitionWindow->bounds() : Rect();
    _transitionContainer = std::make_shared<TKView>(bounds);
    _transitionContainer->setUserInteractionEnabled(false);
    // Stays hidden while observers are told and the stepper takes over the window's views; it is
    // shown only just before the drawing is synchronized.
    _transitionContainer->setHidden(true);
    if (_transitionWindow) {
        _transitionWindow->addSubview(_transitionContainer);
    }

    const bool willAnimate = _willAnimate();
    if (willAnimate) {
        // Remembers that a significant animation was begun, so that the clean-up or the destructor
        // ends it. A controller that will not animate begins none and must not end one.
        _didPostBeginAnimationNotification = true;
        _significantAnimation = KSBeginSignificantAnimation();
        NotificationCenter::defaultCenter()->post(
            std::string(KSAnimationWillHoldAlertItemsNotification), nullptr,
            Value{{std::string(kKSAnimationAlertPendingReasonKey), Value(_animationIdentifier())}});
    }
    KSLogCommon().info("[KSUIAnimationController] begin: willAnimate: %{public}@", willAnimate ? "YES" : "NO");
    const auto self = sharedFromThis<KSUIAnimationController>();
    _enumerateAnimationObservers(
        [&](KSUIAnimationControllerObserver& observer) { observer.animationControllerWillBeginAnimation(self, willAnimate); });

    // Pending layer changes are committed before stepping takes the layers over.
    TKLayerTransaction::flush();
    if (_stepper) {
        for (const auto& view : _viewsForAnimationStepping()) {
            _stepper->startSteppingAnimationsInView(view);
            _addAuditHistoryItem(LogFormat::format("Stepping animations in view: %@", {view->description()}));
        }
    }
    _setHidden(false);
    // The container shows in the frame the animation starts from.
    TKWindow::synchronizeDrawing();

    _willSetupStartDependencies();
    _observedApplications.clear();
    if (const auto dependencies = _animationProgressDependencies()) {
        for (const auto& app : *dependencies) {
            if (app && app->application()) {
                addUnique(_progressDependencies, app->application());
            }
        }
    }
    // Observed are the progress dependencies plus the activating applications added below, without
    // repeats, so an application in both groups is registered once.
    _observedApplications = _progressDependencies;
    std::vector<std::shared_ptr<KSApplication>> activatingApplications;
    if (!activatingApps().empty() && _waitsForApplicationActivationIfNecessary()) {
        for (const auto& app : activatingApps()) {
            if (!app || !app->application()) {
                continue;
            }
            addUnique(activatingApplications, app->application());
            addUnique(_observedApplications, app->application());
            auto wait = std::dynamic_pointer_cast<KSWaitForAppActivationTransaction>(
                __waitForAppActivationTransactionForApplication(app->application()));
            // The hook may give no transaction, or one of another kind. Such an application adds
            // no wait, but it has already been put in the observed list.
            if (!wait) {
                continue;
            }
            for (const auto* category : debugLogCategories()) {
                wait->_addDebugLogCategory(*category);
            }
            _waitForActivationDependencies.push_back(std::move(wait));
        }
    }
    // The observers registered further down hear only of later changes, so an activation state
    // that the applications already have is handled here, if the hook asks for it.
    if (!_progressDependencies.empty() && __wantsInitialProgressStateChange()) {
        _applicationDependencyStateChanged();
    }
    _willBeginWaitingForStartDependencies();
    // Has to come before the linking and the base begin, which may let the animation block run: in
    // any state but Waiting that block completes as failed without starting anything.
    _setAnimationState(KSUIAnimationControllerState::Waiting);

    for (const auto& dependency : _waitForActivationDependencies) {
        KSLogCommon().info("Monitoring animation start dependency: %{public}@", dependency->_descriptionProem());
        // The animation becomes a serial child of each wait, so it starts only after the
        // applications are active. The wait then joins the controller as a concurrent child, which
        // is what gets it run. The link comes first, while the wait has not started.
        dependency->addChildTransactionWithSchedulingPolicy(_animationTransaction, SWTransactionSchedulingPolicy::Serial);
        addChildTransactionWithSchedulingPolicy(dependency, SWTransactionSchedulingPolicy::Concurrent);
    }
    for (const auto& relationship : _coordinatingChildRelationships) {
        _wireCoordinatingChild(*relationship);
    }
    // When both groups exist they must hold the same applications. The lists may be in different
    // orders, so copies are sorted by address before comparing: {A, B} against {B, A} passes, {A}
    // against {A, B} does not.
    if (!_waitForActivationDependencies.empty() && !_progressDependencies.empty()) {
        auto sortedProgress = _progressDependencies;
        auto sortedActivating = activatingApplications;
        std::sort(sortedProgress.begin(), sortedProgress.end());
        std::sort(sortedActivating.begin(), sortedActivating.end());
        KS_ASSERT(sortedProgress == sortedActivating, "Animation progress dependency was not the same as the activating app.");
    }
    if (!_observedApplications.empty() && _animationState != KSUIAnimationControllerState::Finished) {
        _observingApplications = true;
        // The notification centre keeps the block, so the block holds the controller weakly; a
        // strong pointer would keep the controller alive for as long as it is registered.
        std::weak_ptr<KSUIAnimationController> weakSelf = self;
        for (const auto& application : _observedApplications) {
            NotificationCenter::defaultCenter()->addObserver(
                weak_from_this(), std::string(KSApplicationActivationStateDidChangeNotification), application,
                [weakSelf](const Notification&) {
                    if (const auto controller = weakSelf.lock()) {
                        controller->_applicationActivationStateDidChange();
                    }
                });
        }
    }
    // Comes last, because the base begin may start the children, and by now all the links, the
    // state and the observers are in place.
    KSTransaction::_begin();
}

// Links a child's three stages with this controller's own. A serial child runs after this
// animation; a concurrent one runs beside it, and its animation also counts as part of this one.
// _dropSerialCoordinatingChildren undoes the serial links, so the two have to be changed together.
void KSUIAnimationController::_wireCoordinatingChild(const KSUIAnimationControllerCoordinatingChildRelationship& relationship) {
    const auto& child = relationship.coordinatingChildTransaction();
    const auto controllers = ks_coordinatingAnimationControllers(child);
    if (relationship.isSerial()) {
        _animationTransaction->addChildTransactionWithSchedulingPolicy(child, SWTransactionSchedulingPolicy::Serial);
    } else {
        addChildTransactionWithSchedulingPolicy(child, SWTransactionSchedulingPolicy::Concurrent);
    }
    for (const auto& controller : controllers) {
        if (!relationship.isSerial()) {
            _animationTransaction->addChildTransactionWithSchedulingPolicy(controller->_animationTransaction,
                                                                           SWTransactionSchedulingPolicy::Concurrent);
        }
        // The child's notice comes first: observers of this controller hear of the end only after
        // the child's observers have heard of theirs.
        controller->_notifyObserversTransaction->addChildTransactionWithSchedulingPolicy(
            _notifyObserversTransaction, SWTransactionSchedulingPolicy::Serial);
        // The child's clean-up belongs to this one, so what both have put on screen is taken down
        // in the same stage.
        _cleanupTransaction->addChildTransactionWithSchedulingPolicy(controller->_cleanupTransaction,
                                                                     SWTransactionSchedulingPolicy::Concurrent);
    }
}

// --- Start

void KSUIAnimationController::_runAnimationBlock(std::function<void(bool)> completion) {
    if (_animationState != KSUIAnimationControllerState::Waiting || !__animationShouldStart()) {
        completion(false);
        return;
    }
    // Stored before anything starts, because an animation may end within __startAnimation, as a
    // plain controller's does, and __noteAnimationDidTerminate needs the completion by then.
    _animationTransactionCompletion = std::move(completion);
    _prepareAnimation();
    __startAnimation();
}

void KSUIAnimationController::__startAnimation() {
    _assertState("__startAnimation", {KSUIAnimationControllerState::Waiting});
    _setAnimationState(KSUIAnimationControllerState::Running);
    // The animator is set before the start, because the interactor asks the context for it as soon
    // as the transition begins.
    _transition->setAnimator(_contextAnimator());
    if (_stepper) {
        if (!_interactor) {
            _interactor = std::make_shared<Interactor>(sharedFromThis<KSUIAnimationController>());
        }
        _transition->setInteractor(_interactor);
    }
    // The local pointer keeps the context alive through the call, even if the transition ends
    // inside it and the controller lets go of the context.
    const auto transition = _transition;
    transition->startTransition();
}

// With nothing to draw, the animation is over as soon as it starts. A subclass that does draw has
// to note the end itself; otherwise the animation transaction never completes and no clean-up
// follows.
void KSUIAnimationController::startAnimation() { _noteAnimationDidFinish(); }

// --- Ending

void KSUIAnimationController::_noteAnimationDidFinish() {
    KSLogCommon().info("[KSUIAnimationController] noteAnimationDidFinish: Animation succeeded.");
    // A running transition is completed through its context, whose delegate call then leads to
    // __noteAnimationDidTerminate. When no transition is running, that call would never come, so
    // the end is noted directly.
    if (_transition->isTransitioning()) {
        const auto transition = _transition;
        // A stepped animation finished back at its start has cancelled its transition.
        transition->completeTransition(!transition->transitionWasCancelled());
    } else {
        __noteAnimationDidTerminate();
    }
}

// Suits animation callbacks that may outlive the controller: the weak pointer makes a late call do
// nothing, and the flag selects which end is noted.
std::function<void(bool finished)> KSUIAnimationController::_completionNotingAnimationEnd() {
    return [weakSelf = std::weak_ptr<KSUIAnimationController>(sharedFromThis<KSUIAnimationController>())](
               bool finished) {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        if (finished) {
            self->_noteAnimationDidFinish();
        } else {
            self->_noteAnimationDidFail();
        }
    };
}

// Takes the same two ways out as a successful end, so the observers are still told and the
// clean-up still runs after a failure.
void KSUIAnimationController::_noteAnimationDidFail() {
    KSLogCommon().info("[KSUIAnimationController] noteAnimationDidFail: Animation failed.");
    if (_transition->isTransitioning()) {
        const auto transition = _transition;
        transition->completeTransition(!transition->transitionWasCancelled());
    } else {
        __noteAnimationDidTerminate();
    }
}

void KSUIAnimationController::transitionDidFinish(const std::shared_ptr<KSViewControllerTransitionContext>& context) {
    if (context != _transition) {
        return;
    }
    // The serial children must go before the animation transaction is completed on the next step,
    // since its completion is what would start them.
    if (context->transitionWasCancelled()) {
        _dropSerialCoordinatingChildren();
    }
    __noteAnimationDidTerminate();
}

void KSUIAnimationController::_dropSerialCoordinatingChildren() {
    // Walks a copy, because each serial relationship is erased from the member list inside the
    // loop.
    const auto relationships = _coordinatingChildRelationships;
    for (const auto& relationship : relationships) {
        if (!relationship->isSerial()) {
            continue;
        }
        const auto& child = relationship->coordinatingChildTransaction();
        for (const auto& controller : ks_coordinatingAnimationControllers(child)) {
            // Without this the notice to this controller's observers would stay behind that of a
            // child that will no longer run.
            controller->_notifyObserversTransaction->removeChildTransaction(_notifyObserversTransaction);
            _cleanupTransaction->removeChildTransaction(controller->_cleanupTransaction);
        }
        _animationTransaction->removeChildTransaction(child);
        std::erase(_coordinatingChildRelationships, relationship);
    }
}

// The end can be noted more than once, by the animation and by its context, so a finished
// controller returns quietly instead of raising.
void KSUIAnimationController::__noteAnimationDidTerminate() {
    if (isFinishedAnimating()) {
        return;
    }
    _assertState("__noteAnimationDidTerminate",
                 {KSUIAnimationControllerState::Waiting, KSUIAnimationControllerState::Running});
    if (auto completion = std::move(_animationTransactionCompletion)) {
        // A moved-from function has no specified content, so it is emptied explicitly, and before
        // the call: anything the completion sets off then finds no completion to run a second
        // time.
        _animationTransactionCompletion = nullptr;
        completion(true);
    } else if (!_animationTransaction->hasStarted()) {
        // An end noted before the animation transaction started has no completion to call, so the
        // controller's whole transaction fails instead of waiting for a start.
        failWithReason("Animation completed before it started");
    }
}

void KSUIAnimationController::__reportAnimationCompletion() {
    _assertState("__reportAnimationCompletion", {KSUIAnimationControllerState::Running});
    // The state changes before the notice goes out, because the notice asserts Finished or
    // CleanedUp, and observers should find the controller already finished.
    _setAnimationState(KSUIAnimationControllerState::Finished);
    _notifyObserversOfAnimationCompletion();
}

void KSUIAnimationController::_notifyObserversOfAnimationCompletion() {
    _assertState("_notifyObserversOfAnimationCompletion",
                 {KSUIAnimationControllerState::Finished, KSUIAnimationControllerState::CleanedUp});
    // Both the normal chain and _willComplete lead here. The flag is set before the observers are
    // called, so one that ends the transaction from its callback does not cause a second round.
    if (_didNotifyObserversOfCompletion) {
        return;
    }
    _didNotifyObserversOfCompletion = true;
    const auto self = sharedFromThis<KSUIAnimationController>();
    _enumerateAnimationObservers(
        [&](KSUIAnimationControllerObserver& observer) { observer.animationControllerDidFinishAnimation(self); });
}

// Leaves the state alone: the application can be revealed while the animation is still running,
// and the finishing notice follows separately.
void KSUIAnimationController::_noteAnimationDidRevealApplication() {
    const auto self = sharedFromThis<KSUIAnimationController>();
    _enumerateAnimationObservers(
        [&](KSUIAnimationControllerObserver& observer) { observer.animationControllerDidRevealApplication(self); });
}

// Runs from the clean-up transaction or from _willComplete, whichever is first. A second call
// finds CleanedUp and returns, while a call before Finished raises.
void KSUIAnimationController::__cleanupAnimation() {
    _assertState("__cleanupAnimation", {KSUIAnimationControllerState::Finished, KSUIAnimationControllerState::CleanedUp});
    if (_animationState != KSUIAnimationControllerState::Finished) {
        return;
    }
    _setHidden(true);
    if (_transitionContainer) {
        _transitionContainer->removeFromSuperview();
    }
    if (_stepper) {
        _stepper->invalidate();
    }
    // The subclass hook runs with the container already detached and the stepper invalidated, but
    // while the state is still Finished.
    _cleanupAnimation();
    _stopObservingApplications();
    NotificationCenter::defaultCenter()->post(
        std::string(KSAnimationDidReleaseAlertItemsNotification), nullptr,
        Value{{std::string(kKSAnimationAlertPendingReasonKey), Value(_animationIdentifier())}});
    if (_didPostBeginAnimationNotification) {
        _didPostBeginAnimationNotification = false;
        KSEndSignificantAnimation(_significantAnimation);
    }
    // What the clean-up took down leaves the screen at once.
    TKWindow::synchronizeDrawing();
    // Set last, so the controller counts as cleaned up only when the notices are out and the
    // drawing is synchronized. The destructor accepts this state without logging a fault.
    _setAnimationState(KSUIAnimationControllerState::CleanedUp);
}

// One call removes the registrations for every observed application. The flag skips it when
// nothing was registered.
void KSUIAnimationController::_stopObservingApplications() {
    if (_observingApplications) {
        _observingApplications = false;
        NotificationCenter::defaultCenter()->removeObserver(this);
    }
}

void KSUIAnimationController::_willComplete() {
    KSTransaction::_willComplete();
    // The transaction is completing although the animation never reported its end, for instance
    // after a failure or an interruption. What the chain would have done is done here instead.
    if (_animationState != KSUIAnimationControllerState::Finished &&
        _animationState != KSUIAnimationControllerState::CleanedUp) {
        KSLogCommon().info("[KSUIAnimationController] willComplete: Canceling animation");
        // Dropped without being called, so an end noted later finds no completion and cannot drive
        // the chain again.
        _animationTransactionCompletion = nullptr;
        // Precedes the abort hook and the notice: the notice asserts this state, and so does the
        // clean-up below.
        _setAnimationState(KSUIAnimationControllerState::Finished);
        _abortAnimation();
        _notifyObserversOfAnimationCompletion();
    }
    if (_animationState != KSUIAnimationControllerState::CleanedUp) {
        __cleanupAnimation();
    }
}

// --- Activation changes

void KSUIAnimationController::_applicationActivationStateDidChange() {
    // Progress no longer matters once the animation has finished, but the waits below are still
    // told of the change.
    if (!_progressDependencies.empty() && _animationState != KSUIAnimationControllerState::Finished) {
        _applicationDependencyStateChanged();
    }
    // The loop walks a copy, since a wait that finishes here may start the animation and with it
    // code that changes the member. Every wait is given its own application's current state,
    // whichever one changed: with waits for A and B, a change in A also passes B's unchanged state
    // on.
    const auto dependencies = _waitForActivationDependencies;
    for (const auto& dependency : dependencies) {
        dependency->noteActivationStateChanged(dependency->application()->lifecycle().activationState());
    }
}
