/*
 * Turns add and remove requests into a serial run of real presentations and dismissals on one
 * presenting view controller. A request changes the model vector at once and then waits in a
 * first-in, first-out queue. One transition at a time is current; its finish handler runs the
 * caller's completion, clears the current slot and starts the next one. Showing a controller
 * dismisses the one presented before it, which stays in the model, and a removal queues the new
 * top to be presented again. Callbacks hold the stack weakly, so it has to be owned by a
 * shared_ptr.
 */
#include "alerts/KSModalViewControllerStack.h"

#include "alerts/KSModalViewControllerStackDelegate.h"
#include "base/KSLog.h"
#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKViewController.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

std::shared_ptr<KSModalViewControllerStackTransition>
KSModalViewControllerStackTransition::transitionForViewControllerOperationAnimatedCompletion(
    std::shared_ptr<TKViewController> viewController, Operation operation, bool animated, Completion completion) {
    return std::make_shared<KSModalViewControllerStackTransition>(std::move(viewController), operation, animated,
                                                                   std::move(completion));
}

KSModalViewControllerStackTransition::KSModalViewControllerStackTransition(
    std::shared_ptr<TKViewController> viewController, Operation operation, bool animated, Completion completion)
    : _viewController(std::move(viewController)), _operation(operation), _animated(animated),
      _completion(std::move(completion)) {}

void KSModalViewControllerStackTransition::invokeCompletionIfNecessaryWithResult(bool result) {
    // The member is emptied before the call, so a completion that leads back here finds nothing
    // left to run. It also lets one removal cancel several queued adds and still report once.
    if (auto completion = std::exchange(_completion, nullptr)) {
        completion(result);
    }
}

std::string KSModalViewControllerStackTransition::description() const {
    return fmt::format("<KSModalViewControllerStackTransition:{} - viewController: {}>",
                       static_cast<const void*>(this), _viewController ? _viewController->description() : "(null)");
}

KSModalViewControllerStack::KSModalViewControllerStack(std::shared_ptr<TKViewController> presentingViewController)
    : _presentingViewController(std::move(presentingViewController)) {
    // Checks the member because the parameter has already been moved from.
    KS_PARAMETER_ASSERT(_presentingViewController != nullptr);
}

void KSModalViewControllerStack::addViewControllerAnimatedCompletion(
    const std::shared_ptr<TKViewController>& viewController, bool animated, Completion completion) {
    KS_ASSERT(viewController != nullptr, "View controller to add to the stack must be non-nil.");
    KSLogAlertItemStack().info("Adding view controller to pending transition list for presentation (animated? %d): %@",
                               animated, viewController);
    _queuePendingTransition(Transition::transitionForViewControllerOperationAnimatedCompletion(
        viewController, Transition::Operation::Add, animated, std::move(completion)));
    // On an idle stack the work starts before this method returns. If the controller is already
    // the presented one, even the completion runs before the return, so callers must have their
    // own state ready before calling.
    _performPendingTransitionIfNecessary();
}

void KSModalViewControllerStack::removeViewControllerAnimatedCompletion(
    const std::shared_ptr<TKViewController>& viewController, bool animated, Completion completion) {
    // The overload without a controller passes topViewController(), which is null for an empty
    // stack, and so ends at this assertion.
    KS_ASSERT(viewController != nullptr, "View controller to remove from the stack must be non-nil.");
    KSLogAlertItemStack().info("Adding view controller to pending transition list for dismissal (animated? %d): %@",
                               animated, viewController);
    _queuePendingTransition(Transition::transitionForViewControllerOperationAnimatedCompletion(
        viewController, Transition::Operation::Remove, animated, std::move(completion)));
    _performPendingTransitionIfNecessary();
}

// The model changes at once; a removal cancels adds of the same controller
// that have not run yet.
void KSModalViewControllerStack::_queuePendingTransition(const std::shared_ptr<Transition>& transition) {
    const auto& viewController = transition->viewController();
    const auto position = std::find(_viewControllerStack.begin(), _viewControllerStack.end(), viewController);
    if (transition->operation() == Transition::Operation::Add) {
        // Keeps a controller in the model at most once, which is why a removal needs to erase a
        // single position. With A, B stacked (bottom first), adding A gives B, A.
        if (position != _viewControllerStack.end()) {
            _viewControllerStack.erase(position);
        }
        _viewControllerStack.push_back(viewController);
    } else {
        // Raised before the model or the queue is touched. Because the model drops a controller at
        // once, a second removal of it lands here even while the first dismissal is still running.
        if (position == _viewControllerStack.end()) {
            RaiseInternalInconsistency(fmt::format(
                "View controller ({}) can't be removed to the modal stack when it doesn't already exist.",
                viewController->description()));
        }
        _viewControllerStack.erase(position);
    }
    // An idle stack has an empty queue, since the finish handler goes straight on to the next
    // transition after clearing the current one. The transition stored here is therefore the one
    // the caller's next step, _performPendingTransitionIfNecessary, picks up.
    if (!_currentTransition) {
        KS_ASSERT(_pendingTransitions.empty(), "We cannot have a pending transition if we have no current transition.");
        KSLogAlertItemStack().info("No current transition is on-going, but pending it for immediate execution.");
        _pendingTransitions.push_back(transition);
        return;
    }
    KSLogAlertItemStack().info("We have a current transition on-going; attempting to pend the next operation.");
    // A queued add has presented nothing yet, so a removal can cancel it without touching the
    // screen. Example: while A is being presented, B is added and then removed; B's add leaves the
    // queue, the removal is not queued, and B is not shown. An add that is already current is not
    // in the queue, so its removal is queued and runs after it.
    if (transition->operation() == Transition::Operation::Remove) {
        bool foundAdd = false;
        std::erase_if(_pendingTransitions, [&](const std::shared_ptr<Transition>& pending) {
            if (pending->operation() != Transition::Operation::Add || pending->viewController() != viewController) {
                return false;
            }
            KSLogAlertItemStack().info("Found a previously queued activation for this view controller (%@), and this "
                                       "is a dismissal (%@), so removing both from the pending queue.",
                                       viewController, transition);
            // Both callers are told true although nothing was presented or dismissed: the result
            // says that the request is settled, not that the controller was on screen.
            pending->invokeCompletionIfNecessaryWithResult(true);
            transition->invokeCompletionIfNecessaryWithResult(true);
            foundAdd = true;
            return true;
        });
        if (foundAdd) {
            return;
        }
    }
    _pendingTransitions.push_back(transition);
}

void KSModalViewControllerStack::_performPendingTransitionIfNecessary() {
    // Nothing is lost by returning: the finish handler of the running transition calls this method
    // again.
    if (_currentTransition) {
        KSLogAlertItemStack().info("Unable to consume next transition event yet due to on-going current transition.");
        return;
    }
    const auto transition = _popNextPendingTransition();
    if (!transition) {
        KSLogAlertItemStack().info("Nothing to process.");
        return;
    }
    // Has to be set before the work starts, because the add and remove steps may call the finish
    // handler synchronously, and that handler clears it. Setting it afterwards would leave a
    // finished transition current and block the queue.
    _setCurrentTransition(transition);
    const auto weakSelf = std::weak_ptr(std::static_pointer_cast<KSModalViewControllerStack>(shared_from_this()));
    // Builds the handler that ends a transition. It owns the transition but not the stack, so the
    // caller's completion can still run after the stack is gone. The format is kept as a bare
    // pointer, so it must outlive the animation, as the string literals passed below do.
    const auto finish = [weakSelf, transition](const char* format) {
        return [weakSelf, transition, format] {
            KSLogAlertItemStack().info(format, transition->viewController());
            // Runs while this transition is still current, so that an add or remove made from the
            // completion joins the end of the queue instead of starting at once.
            transition->invokeCompletionIfNecessaryWithResult(true);
            if (const auto self = weakSelf.lock()) {
                self->_setCurrentTransition(nullptr);
                self->_performPendingTransitionIfNecessary();
            }
        };
    };
    if (transition->operation() == Transition::Operation::Add) {
        KSLogAlertItemStack().info("Beginning processing add view controller: %@", transition->viewController());
        _addViewControllerCompletion(transition, finish("Finished processing add view controller: %@"));
        return;
    }
    KSLogAlertItemStack().info("Beginning processing remove view controller: %@", transition->viewController());
    // The model has already lost the removed controller, so this is the one that should be showing
    // afterwards. With A, B stacked and B presented, removing B queues an add of A, which runs
    // once B is dismissed. With A, B, C and C presented, removing B queues an add of C, which
    // finds C already presented and finishes at once. It must be queued before the removal starts,
    // since a removal that completes synchronously takes the next transition straight away.
    if (const auto top = topViewController()) {
        _pendingTransitions.push_back(Transition::transitionForViewControllerOperationAnimatedCompletion(
            top, Transition::Operation::Add, transition->animated(), nullptr));
    }
    _removeViewControllerCompletion(transition, finish("Finished processing remove view controller: %@"));
}

std::shared_ptr<KSModalViewControllerStackTransition> KSModalViewControllerStack::_popNextPendingTransition() {
    if (_pendingTransitions.empty()) {
        return nullptr;
    }
    // Taken from the front while new requests are pushed at the back, so requests run in the order
    // they were made.
    auto transition = _pendingTransitions.front();
    _pendingTransitions.erase(_pendingTransitions.begin());
    return transition;
}

void KSModalViewControllerStack::_setCurrentTransition(std::shared_ptr<Transition> transition) {
    if (transition != _currentTransition) {
        _currentTransition = std::move(transition);
        KSLogAlertItemStack().info("Set new current transition: %@", _currentTransition);
    }
}

void KSModalViewControllerStack::_addViewControllerCompletion(const std::shared_ptr<Transition>& transition,
                                                              std::function<void()> completion) {
    KS_ASSERT(transition->operation() == Transition::Operation::Add, "We can only add operations here.");
    const auto presented = _presentingViewController->presentedViewController();
    // Reached for instance when a removal further down the stack queued the unchanged top again.
    // No delegate notice is sent in this case.
    if (presented == transition->viewController()) {
        KSLogAlertItemStack().info("Current view-controller is already presented, so we have nothing to do.");
        completion();
        return;
    }
    if (!presented) {
        KSLogAlertItemStack().info("No current presented view controller, presenting straight away.");
        _present(transition, std::move(completion));
        return;
    }
    KSLogAlertItemStack().info("Need to dismiss current presented view controller (%@) in order to present ourself (%@)",
                               presented, transition->viewController());
    const auto weakSelf = std::weak_ptr(std::static_pointer_cast<KSModalViewControllerStack>(shared_from_this()));
    // The helper removal does not go through the queue or the model: the covered controller stays
    // stacked and comes back when those above it are removed. The add remains the current
    // transition throughout, so requests made during the dismissal wait. The dismissal is not
    // animated, whatever the add asks for; the delegate hears of it before it hears of the
    // presentation.
    _removeViewControllerCompletion(
        Transition::transitionForViewControllerOperationAnimatedCompletion(presented, Transition::Operation::Remove,
                                                                           false, nullptr),
        [weakSelf, transition, completion = std::move(completion)]() mutable {
            if (const auto self = weakSelf.lock()) {
                self->_present(transition, std::move(completion));
            }
        });
}

void KSModalViewControllerStack::_present(const std::shared_ptr<Transition>& transition,
                                          std::function<void()> completion) {
    const auto& viewController = transition->viewController();
    KSLogAlertItemStack().info("Really begin presenting view controller: %@ (presentingVC = %@)", viewController,
                               _presentingViewController);
    _noteDelegate("willPresent", &KSModalViewControllerStackDelegate::modalViewControllerStackWillPresentViewController,
                  viewController);
    const auto weakSelf = std::weak_ptr(std::static_pointer_cast<KSModalViewControllerStack>(shared_from_this()));
    // The callback copies the controller's shared_ptr, which keeps it alive until the presentation
    // has ended. The delegate's didPresent comes before the completion, hence before the caller's
    // own completion and before the next transition starts.
    _presentingViewController->presentViewControllerAnimatedCompletion(
        viewController, transition->animated(), [weakSelf, viewController, completion = std::move(completion)] {
            KSLogAlertItemStack().info("Really finished presenting view controller: %@", viewController);
            if (const auto self = weakSelf.lock()) {
                self->_noteDelegate("didPresent",
                                    &KSModalViewControllerStackDelegate::modalViewControllerStackDidPresentViewController,
                                    viewController);
            }
            completion();
        });
}

void KSModalViewControllerStack::_removeViewControllerCompletion(const std::shared_ptr<Transition>& transition,
                                                                 std::function<void()> completion) {
    KS_ASSERT(transition->operation() == Transition::Operation::Remove, "We can only remove operations here.");
    const auto& viewController = transition->viewController();
    // A controller that is stacked but covered is not on screen, so its removal is a change of the
    // model alone: it completes at once and the delegate gets neither willDismiss nor didDismiss.
    if (_presentingViewController->presentedViewController() != viewController) {
        KSLogAlertItemStack().info("There is no presented view-controller to dismiss.");
        completion();
        return;
    }
    KSLogAlertItemStack().info("Really begin dismissing topmost view controller: %@", viewController);
    _noteDelegate("willDismiss", &KSModalViewControllerStackDelegate::modalViewControllerStackWillDismissViewController,
                  viewController);
    const auto weakSelf = std::weak_ptr(std::static_pointer_cast<KSModalViewControllerStack>(shared_from_this()));
    // The current transition is cleared by the completion, after didDismiss, so a delegate that
    // adds or removes controllers from that notice has its request queued.
    _presentingViewController->dismissViewControllerAnimatedCompletion(
        transition->animated(), [weakSelf, viewController, completion = std::move(completion)] {
            KSLogAlertItemStack().info("Really finished dismissing topmost view controller: %@", viewController);
            if (const auto self = weakSelf.lock()) {
                self->_noteDelegate("didDismiss",
                                    &KSModalViewControllerStackDelegate::modalViewControllerStackDidDismissViewController,
                                    viewController);
            }
            completion();
        });
}

void KSModalViewControllerStack::_noteDelegate(
    const char* event,
    void (KSModalViewControllerStackDelegate::*notice)(KSModalViewControllerStack&, const std::shared_ptr<TKViewController>&),
    const std::shared_ptr<TKViewController>& viewController) {
    // Two formatting steps: fmt fills the braces with the event name and leaves %@ in place for
    // the logger to fill with the controller.
    KSLogAlertItemStack().info(fmt::format("Calling out to delegate for {}: %@", event), viewController);
    // The locked pointer keeps the delegate alive during the call; without a delegate the
    // transition goes on unannounced.
    if (const auto delegate = _delegate.lock()) {
        (delegate.get()->*notice)(*this, viewController);
    }
}
