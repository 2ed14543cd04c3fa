/*
 * Keeps a controller's expanded node in step with the child controller that shows it, across
 * animated, cancelled and chained transitions. A stack change goes through _changeStack to
 * _setExpandedTreeNode, which finds the controller in the expanded chain that must act; a push or
 * pop then runs in _performOperation and reports back through the transition callbacks. Longer
 * moves are made of several operations, linked by a continuation that transitionDidFinish runs.
 * The from and to fields describe both ends of the running transition and are made equal when it
 * ends. Children take their parent as delegate, so their questions climb to the outermost
 * controller.
 */
#include "homescreen/KSTreeNodeViewController.h"

#include "homescreen/KSTreeNodeIndexPaths.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewControllerTransitioning.h"

#include <algorithm>
#include <utility>

namespace {

// Whether `node` is `ancestor` or lies below it.
bool isSameOrBelow(const std::shared_ptr<KSTreeNode>& node, const std::shared_ptr<KSTreeNode>& ancestor) {
    return node == ancestor || KSTreeNodeIsDescendantOfTreeNode(node, ancestor);
}

std::string describe(const std::shared_ptr<KSViewControllerTransitionContext>& context) {
    return context ? context->description() : std::string("(null)");
}

} // namespace

KSTreeNodeViewController::KSTreeNodeViewController() = default;

KSTreeNodeViewController::~KSTreeNodeViewController() {
    // No shared pointer to this controller exists any more: read the fields.
    const bool cancelled = _currentTransition && _currentTransition->isCancelled();
    // The child may outlive its parent, so its link upwards is cut here. After a cancel the child
    // still shown is the one the transition came from.
    if (const auto& child = cancelled ? _fromExpandedViewController : _toExpandedViewController) {
        child->_parentTreeNodeViewController.reset();
    }
}

std::shared_ptr<KSTreeNodeViewController> KSTreeNodeViewController::_self() {
    return sharedFromThis<KSTreeNodeViewController>();
}

void KSTreeNodeViewController::setTreeNode(std::shared_ptr<KSTreeNode> treeNode) {
    if (treeNode == _treeNode) {
        return;
    }
    _treeNode = std::move(treeNode);
    // Without a loaded view there is no child view to take out, so the change ends with the new
    // node.
    if (!isViewLoaded()) {
        return;
    }
    if (const auto child = expandedChildViewController()) {
        // The child's view goes with it: it shows a node that is no longer ours.
        removeViewFromHierarchyForChildTreeNodeViewController(child);
        // The local child pointer keeps the controller alive while its links are cut and the
        // fields below let go of it. Both ends are cleared because the getters may read either.
        removeChildTreeNodeViewController(child);
        _fromExpandedViewController = nullptr;
        _toExpandedViewController = nullptr;
        _fromExpandedChildTreeNode = nullptr;
        _toExpandedChildTreeNode = nullptr;
        _expandedTreeNodes.clear();
    }
}

// --- Derived state

std::shared_ptr<KSTreeNodeViewController> KSTreeNodeViewController::_expandedViewController() const {
    // A cancelled transition is heading back to where it began, so the from side counts as
    // expanded; otherwise the to side does, even while the animation is still running. With no
    // child on that side the answer is this controller itself, not null.
    const bool cancelled = _currentTransition && _currentTransition->isCancelled();
    const auto& controller = cancelled ? _fromExpandedViewController : _toExpandedViewController;
    return controller ? controller
                      : std::const_pointer_cast<KSTreeNodeViewController>(
                            sharedFromThis<KSTreeNodeViewController>());
}

std::shared_ptr<KSTreeNode> KSTreeNodeViewController::_expandedTreeNode() const {
    const bool cancelled = _currentTransition && _currentTransition->isCancelled();
    // The side must be chosen by the same rule as in _expandedViewController, or node and
    // controller would describe different ends of a transition.
    const auto& node = cancelled ? _fromExpandedChildTreeNode : _toExpandedChildTreeNode;
    return node ? node : _treeNode;
}

std::shared_ptr<const KSTreeNodeViewController> KSTreeNodeViewController::_rootParent() const {
    auto root = sharedFromThis<KSTreeNodeViewController>();
    while (const auto parent = root->parentTreeNodeViewController()) {
        root = parent;
    }
    return root;
}

KSIndexPath KSTreeNodeViewController::indexPath() const { return KSTreeNodeGetIndexPath(_treeNode); }

std::shared_ptr<KSTreeNode> KSTreeNodeViewController::effectiveExpandedTreeNode() const {
    const auto node = _expandedTreeNode();
    if (node == _treeNode) {
        return _treeNode;
    }
    const auto controller = _expandedViewController();
    // An expanded node without a child controller is shown by this controller itself, which
    // happens when the delegate names this controller for a child node. Otherwise the question
    // goes down: with R expanding F and F expanding P, the answer at R is P.
    return controller.get() == this ? node : controller->effectiveExpandedTreeNode();
}

std::shared_ptr<KSTreeNode> KSTreeNodeViewController::containingExpandedTreeNode() const {
    return _rootParent()->effectiveExpandedTreeNode();
}

bool KSTreeNodeViewController::isExpandedForContainingExpandedTreeNode(const std::shared_ptr<KSTreeNode>& node) const {
    // A node without a parent counts as expanded whatever the argument. Another must be the given
    // node or one of its ancestors: if the argument is P inside F, both F and P pass and a sibling
    // of F does not.
    return !_treeNode->parent() || isSameOrBelow(node, _treeNode);
}

std::shared_ptr<KSTreeNodeViewController> KSTreeNodeViewController::expandedChildViewController() const {
    const auto controller = _expandedViewController();
    // Turns the self answer of _expandedViewController into null, so that loops down the chain
    // come to an end.
    return controller.get() == this ? nullptr : controller;
}

std::shared_ptr<KSTreeNodeViewController> KSTreeNodeViewController::deepestExpandedDescendantViewController() {
    auto controller = _self();
    while (auto child = controller->expandedChildViewController()) {
        controller = std::move(child);
    }
    return controller;
}

std::shared_ptr<KSViewControllerTransitionContext> KSTreeNodeViewController::transitionCoordinator() const {
    return isTransitioning() ? _currentTransition : nullptr;
}

void KSTreeNodeViewController::addTransitionObserver(
    const std::shared_ptr<KSTreeNodeViewControllerTransitionObserver>& observer) {
    _transitionObservers.add(observer);
}

void KSTreeNodeViewController::removeTransitionObserver(
    const std::shared_ptr<KSTreeNodeViewControllerTransitionObserver>& observer) {
    _transitionObservers.remove(observer);
}

// --- Stack changes

void KSTreeNodeViewController::_changeStack(const std::function<void()>& change, const std::function<void()>& rollBack,
                                            const std::shared_ptr<KSTreeNode>& node, bool animated,
                                            Completion completion) {
    // A controller in mid-transition keeps its stack; the call below then reports false and there
    // is nothing to roll back. The test sees just this controller: if one further down the chain
    // is busy, the change is made here and undone as soon as _setExpandedTreeNode answers false.
    const bool changed = !isTransitioning();
    if (changed) {
        change();
    }
    // The roll-back closures hold a bare this, so they may run only while the weak pointer still
    // locks. The caller's completion is called even if the controller is gone.
    std::weak_ptr<KSTreeNodeViewController> weakSelf = _self();
    _setExpandedTreeNode(node, animated,
                         [weakSelf, changed, rollBack, completion = std::move(completion)](bool finished) {
                             const auto self = weakSelf.lock();
                             if (!self) {
                                 KSLogCommon().debug("Attempting to clean up a nil tree node view controller after "
                                                     "setting the expanded tree node");
                             } else if (!finished && changed) {
                                 rollBack();
                             }
                             if (completion) {
                                 completion(finished);
                             }
                         });
}

void KSTreeNodeViewController::pushExpandedTreeNode(const std::shared_ptr<KSTreeNode>& node, bool animated,
                                                    Completion completion) {
    auto& stack = _expandedTreeNodes;
    // The change runs before _changeStack returns, so a reference to the stack is enough for it.
    // The roll-back may run much later, when a transition ends cancelled.
    _changeStack([&stack, node] { stack.push_back(node); }, [this] { _expandedTreeNodes.pop_back(); }, node, animated,
                 std::move(completion));
}

void KSTreeNodeViewController::popExpandedTreeNode(bool animated, Completion completion) {
    KS_ASSERT(!_expandedTreeNodes.empty(),
              "popExpandedTreeNodeAnimated:withCompletion: was called without an expanded tree node in the stack.");
    const auto top = _expandedTreeNodes.back();
    const bool willChange = !isTransitioning();
    // The node to show must be worked out before the stack is popped: with {A, B} it is A, with
    // {A} alone it is this controller's own node. In mid-transition nothing is popped and the
    // request is refused.
    const auto node = !willChange                       ? top
                      : _expandedTreeNodes.size() > 1 ? _expandedTreeNodes[_expandedTreeNodes.size() - 2]
                                                      : _treeNode;
    _changeStack([this] { _expandedTreeNodes.pop_back(); }, [this, top] { _expandedTreeNodes.push_back(top); }, node,
                 animated, std::move(completion));
}

void KSTreeNodeViewController::setExpandedTreeNode(const std::shared_ptr<KSTreeNode>& node, bool animated,
                                                   Completion completion) {
    // The old top serves the roll-back: with {A, B}, setting C gives {A, C}, and a cancelled
    // transition restores {A, B}. On an empty stack C is added, and taken off again on failure.
    const auto oldTop = _expandedTreeNodes.empty() ? nullptr : _expandedTreeNodes.back();
    _changeStack(
        [this, node, oldTop] {
            if (oldTop) {
                _expandedTreeNodes.back() = node;
            } else {
                _expandedTreeNodes.push_back(node);
            }
        },
        [this, oldTop] {
            _expandedTreeNodes.pop_back();
            if (oldTop) {
                _expandedTreeNodes.push_back(oldTop);
            }
        },
        node, animated, std::move(completion));
}

void KSTreeNodeViewController::setTopExpandedTreeNode(const std::shared_ptr<KSTreeNode>& node) {
    KS_ASSERT(!_expandedTreeNodes.empty(),
              "setTopExpandedTreeNode: was called with no expanded tree node in the stack.");
    // Replaces the entry without starting a transition or changing which child is expanded.
    _expandedTreeNodes.back() = node;
}

void KSTreeNodeViewController::setExpandedTreeNodes(const std::vector<std::shared_ptr<KSTreeNode>>& nodes,
                                                    Completion completion) {
    // Keeps the part both stacks share from the bottom. Going from {A, B, C} to {A, D} gives
    // common 1, so C and B are popped and D is pushed. With nothing to pop or push, success is
    // reported at once.
    const auto mismatch = std::mismatch(_expandedTreeNodes.begin(), _expandedTreeNodes.end(), nodes.begin(), nodes.end());
    const auto common = static_cast<std::size_t>(mismatch.first - _expandedTreeNodes.begin());
    if (_expandedTreeNodes.size() == common && nodes.size() <= common) {
        if (completion) {
            completion(true);
        }
        return;
    }
    // Each unanimated step must finish before it returns.
    const auto step = [](const std::function<void(Completion)>& operation) {
        bool called = false;
        bool finished = false;
        // The lambda refers to the two locals above, so it must run before this call returns; the
        // assertion below checks that it did.
        operation([&](bool didFinish) {
            called = true;
            finished = didFinish;
        });
        KS_ASSERT(called, "the completion wasn't called immediately like it should be");
        return finished;
    };
    const auto pops = _expandedTreeNodes.size() - common;
    for (std::size_t index = 0; index < pops; ++index) {
        if (!step([this](Completion done) { popExpandedTreeNode(false, std::move(done)); })) {
            // A failed step ends the run. Its own stack change has been rolled back, but the steps
            // before it stay in effect, so the stack can be left between the old and the new one.
            if (completion) {
                completion(false);
            }
            return;
        }
    }
    for (std::size_t index = common; index < nodes.size(); ++index) {
        const auto& node = nodes[index];
        if (!step([this, &node](Completion done) { pushExpandedTreeNode(node, false, std::move(done)); })) {
            if (completion) {
                completion(false);
            }
            return;
        }
    }
    if (completion) {
        completion(true);
    }
}

// --- Finding where a change happens

void KSTreeNodeViewController::_setExpandedTreeNode(const std::shared_ptr<KSTreeNode>& node, bool animated,
                                                    Completion completion) {
    // A transition at any level of the expanded chain blocks a new one, since its outcome decides
    // which controllers are expanded. The completion needs no null test because _changeStack wraps
    // the caller's in one of its own.
    for (auto controller = _self(); controller; controller = controller->expandedChildViewController()) {
        if (controller->isTransitioning()) {
            completion(false);
            return;
        }
    }
    const auto self = _self();
    // The delegate may send the request deeper than asked, for instance to a child of the proposed
    // node, but not elsewhere in the tree.
    const auto target = treeNodeViewControllerTargetExpandedTreeNodeForProposedTreeNode(self, node);
    KS_ASSERT(target && isSameOrBelow(target, node),
              "Delegate returned a target tree node that was not equal to or a descendant of the proposed tree node");
    // The deepest expanded controller that can hold the target does the work, so the expansions
    // around it are left alone. If the target is already showing there, success is reported
    // without a transition.
    auto& performer = _nearestExpandedViewController(target);
    if (performer.effectiveExpandedTreeNode() == target) {
        completion(true);
        return;
    }
    performer._transitionToExpandedTreeNode(target, animated, std::move(completion));
}

KSTreeNodeViewController&
KSTreeNodeViewController::_nearestExpandedViewController(const std::shared_ptr<KSTreeNode>& node) {
    KSTreeNodeViewController* controller = this;
    while (true) {
        const auto expanded = controller->_expandedViewController();
        // Goes down while the node is the expanded one or lies below it. With R expanding F and F
        // expanding P, asking for F ends at F's controller and asking for R stays at R's.
        if (expanded.get() == controller || !isSameOrBelow(node, controller->_expandedTreeNode())) {
            return *controller;
        }
        controller = expanded.get();
    }
}

std::shared_ptr<KSTreeNode> KSTreeNodeViewController::_defaultDestination(const KSTreeNodeViewController& asking,
                                                                          const std::shared_ptr<KSTreeNode>& target) const {
    // Picks the next stop on the way to the target. Paths are measured from the asking
    // controller's node, not from this one's, since the question may have climbed up from a child.
    const auto& own = asking._treeNode;
    const auto current = KSTreeNodeGetIndexPathForDescendantTreeNode(own, asking.effectiveExpandedTreeNode());
    // If the expanded node is not under the asking node, the move goes back to the asking node.
    if (!current) {
        return own;
    }
    const auto path = KSTreeNodeGetIndexPathForDescendantTreeNode(own, target);
    if (!path) {
        // The target lies outside the asking subtree: collapse to the asking node first, and once
        // that is what is expanded, hand back the target itself.
        return current->empty() ? target : own;
    }
    const auto mismatch = std::mismatch(current->begin(), current->end(), path->begin(), path->end());
    // The current path is a prefix of the target's, so the move goes down one level at a time:
    // from {1} towards {1, 0, 2} the next stop is {1, 0}. Equal paths give the target.
    if (mismatch.first == current->end()) {
        if (path->size() <= current->size()) {
            return target;
        }
        auto step = *current;
        step.push_back((*path)[current->size()]);
        return KSTreeNodeGetDescendantAtIndexPath(own, step);
    }
    // The paths part, so the move first collapses to what they share: from {1, 0} towards {1, 2}
    // the stop is {1}, and towards {2} it is the empty path, the asking node. A target above the
    // expanded node is reached here too, as {1} is from {1, 0}.
    return KSTreeNodeGetDescendantAtIndexPath(own, KSIndexPath(current->begin(), mismatch.first));
}

void KSTreeNodeViewController::_transitionToExpandedTreeNode(const std::shared_ptr<KSTreeNode>& target, bool animated,
                                                             Completion completion) {
    const auto self = _self();
    const auto current = effectiveExpandedTreeNode();
    const auto destination = treeNodeViewControllerDestinationExpandedTreeNodeForTargetTreeNode(self, target);
    // A move is a collapse when the destination is a strict ancestor of what is expanded. If the
    // expanded node is not under this controller's node, the move counts as a collapse whatever
    // the destination.
    const bool collapsing = isSameOrBelow(current, _treeNode) ? KSTreeNodeIsDescendantOfTreeNode(current, destination)
                                                              : true;
    const bool onPath = isSameOrBelow(target, destination);
    // The destination must be a step up or lie on the way to the target, and it must differ from
    // the current node, or a chain of operations would make no progress.
    KS_ASSERT((collapsing || onPath) && destination != current,
              "Delegate returned a destination tree node that was not between the currently expanded tree node and "
              "the target tree node");
    const bool arrives = destination == target;
    // Collapsing wins when both hold: from {1, 0} to {1, 2} the stop {1} is above the one and on
    // the way to the other, and the old child has to go before the new one comes.
    if (onPath && !collapsing) {
        const auto child = treeNodeViewControllerViewControllerForChildTreeNode(self, destination);
        // Without a controller the node cannot be shown; the false result lets _changeStack undo
        // its change.
        if (!child) {
            completion(false);
            return;
        }
        std::function<void()> continuation;
        if (!arrives) {
            // The remaining levels are asked of the child, which is expanded by then. The
            // completion is copied here before it is moved below, yet just one copy is called:
            // transitionDidFinish drops its own when it runs the continuation, and drops the
            // continuation after a cancel.
            continuation = [child, target, animated, completion] {
                child->setExpandedTreeNode(target, animated, completion);
            };
        }
        _performOperation(KSTreeNodeOperation::Push, animated, self, _expandedTreeNode(), child, destination,
                          std::move(continuation), std::move(completion));
        return;
    }
    // The controller that holds the destination does the collapsing. Its direct child is the from
    // side, so expansions deeper down go with it in a single pop.
    auto& performer = _nearestExpandedViewController(destination);
    std::function<void()> continuation;
    if (!arrives) {
        // After the pop the move starts afresh from this controller, which the captured pointer
        // keeps alive until then.
        continuation = [self, target, animated, completion] { self->setExpandedTreeNode(target, animated, completion); };
    }
    const auto performerSelf = performer._self();
    performer._performOperation(KSTreeNodeOperation::Pop, animated, performer._expandedViewController(),
                                performer._expandedTreeNode(), performerSelf, destination, std::move(continuation),
                                std::move(completion));
}

// --- Performing one operation

Rect KSTreeNodeViewController::_frameForViewController(const KSTreeNodeViewController& controller,
                                                       const KSTreeNodeViewController& from,
                                                       const KSTreeNodeViewController& to, bool initial) {
    // A controller that takes no part in the transition gets the empty frame, the same value that
    // by default marks a collapsed child.
    if (&controller != &from && &controller != &to) {
        return Rect();
    }
    const auto bounds = view()->bounds();
    if (&controller == this) {
        return bounds;
    }
    // The arriving controller starts collapsed and the leaving one ends collapsed. With the
    // default frames, pushing a child into a 300 by 500 view takes it from Rect() to 300 by 500; a
    // pop runs the other way.
    const bool collapsed = initial ? &controller == &to : &controller == &from;
    auto child = std::const_pointer_cast<KSTreeNodeViewController>(controller.sharedFromThis<KSTreeNodeViewController>());
    return frameForChildTreeNodeViewController(
        child, collapsed ? KSTreeNodeViewControllerState::Collapsed : KSTreeNodeViewControllerState::Expanded,
        bounds.size);
}

void KSTreeNodeViewController::_performOperation(KSTreeNodeOperation operation, bool animated,
                                                 const std::shared_ptr<KSTreeNodeViewController>& from,
                                                 const std::shared_ptr<KSTreeNode>& fromNode,
                                                 const std::shared_ptr<KSTreeNodeViewController>& to,
                                                 const std::shared_ptr<KSTreeNode>& toNode,
                                                 std::function<void()> continuation, Completion completion) {
    KS_PARAMETER_ASSERT(from != nullptr);
    KS_PARAMETER_ASSERT(to != nullptr);
    const auto self = _self();
    const auto animator =
        treeNodeViewControllerAnimationControllerForOperation(self, operation, animated, from, fromNode, to, toNode);
    // An interactor is asked for only when there is an animator for it to drive and the change is
    // animated.
    const auto interactor =
        animator && animated ? treeNodeViewControllerInteractionControllerForAnimationController(self, animator) : nullptr;

    auto context = std::make_shared<KSViewControllerTransitionContext>();
    context->setDelegate(std::static_pointer_cast<KSViewControllerTransitionContextDelegate>(self));
    context->setContainerView(view());
    context->setWantsAnimation(animated);
    context->setAnimator(animator);
    context->setInteractor(interactor);
    // This controller holds the transition, which only refers to it.
    const auto name = [&](const std::shared_ptr<KSTreeNodeViewController>& controller, std::string_view key) {
        if (controller == self) {
            context->setRunningViewControllerForKey(controller, key);
        } else {
            context->setViewControllerForKey(controller, key);
        }
    };
    name(from, TKTransitionContextFromViewControllerKey);
    name(to, TKTransitionContextToViewControllerKey);
    if (operation == KSTreeNodeOperation::Push) {
        context->setViewForKey(to->view(), TKTransitionContextToViewKey);
    } else {
        context->setViewForKey(from->view(), TKTransitionContextFromViewKey);
    }
    // Both ends are recorded before the start, since _finalizeChildState places a child at its
    // initial frame after a cancel and at its final frame otherwise.
    for (const auto& controller : {from, to}) {
        context->setInitialFrameForViewController(_frameForViewController(*controller, *from, *to, true), controller);
        context->setFinalFrameForViewController(_frameForViewController(*controller, *from, *to, false), controller);
    }

    // Checked after the delegate has answered, so an operation that it started meanwhile and that
    // is still running raises here instead of being overwritten.
    if (isTransitioning()) {
        RaiseInternalInconsistency(LogFormat::format(
            "already tracking a transition operation : tracking=%i new=%i -> treeNodeVC=%@",
            {static_cast<std::int64_t>(_currentTransitionOperation), static_cast<std::int64_t>(operation),
             description()}));
    }
    if (_currentTransition) {
        RaiseInternalInconsistency(
            LogFormat::format("already tracking a transition : tracking=%@ new=%@ -> treeNodeVC=%@",
                              {describe(_currentTransition), describe(context), description()}));
    }
    // _updateChildState reads the context and both ends, so these are set before the children are
    // told. The expansion fields keep the old state until further down.
    _currentTransitionOperation = operation;
    _currentTransition = context;
    _transitionFrom = from;
    _transitionTo = to;

    // Judged from the expansion before this operation.
    const auto containing = containingExpandedTreeNode();
    // If the leaving child's node was the expanded one, the child is told this controller's node
    // instead, because that is what will be expanded once it has closed.
    if (from != self) {
        _updateChildState(from);
        from->viewWillTransitionToSize(context->finalFrameForViewController(from).size,
                                       containing == from->_treeNode ? _treeNode : containing, context);
    }
    // An arriving child is linked before it hears of its size, because the check in
    // viewWillTransitionToSize climbs the parent links. If this controller's node was the expanded
    // one, the child is told its own node, which is about to take over.
    if (to != self) {
        _updateChildState(to);
        to->viewWillTransitionToSize(context->finalFrameForViewController(to).size,
                                     containing == _treeNode ? to->_treeNode : containing, context);
    }
    // Told after the children have seen their new size, so what the operation
    // sets up (a folder's remembered page) is not undone by their expansion.
    treeNodeViewControllerWillPerformOperation(self, operation, from, fromNode, to, toNode, context);

    // From here on the getters answer with the new expansion. This controller and its own node are
    // stored as null, which the getters turn back into self and _treeNode; a stored shared pointer
    // to itself would keep the controller alive.
    _fromExpandedViewController = from == self ? nullptr : from;
    _toExpandedViewController = to == self ? nullptr : to;
    _fromExpandedChildTreeNode = fromNode == _treeNode ? nullptr : fromNode;
    _toExpandedChildTreeNode = toNode == _treeNode ? nullptr : toNode;
    _currentTransitionContinuation = std::move(continuation);
    _clientOperationCompletion = std::move(completion);

    // This comes last because an unanimated transition is expected to finish before the call
    // returns, and its callbacks read the fields set above.
    context->startTransition();
}

// --- Child state during a transition

bool KSTreeNodeViewController::_childWillBeAdded(const std::shared_ptr<KSTreeNodeViewController>& child) {
    KS_ASSERT(_currentTransition, "Must be called during a transition");
    // A child arrives if its frame is empty where the present direction starts. For a push that is
    // the initial frame; for a cancelled pop, which brings the old child back, it is the final
    // one.
    const bool initial = !_currentTransition->isCancelled();
    return _frameForViewController(*child, *_transitionFrom.lock(), *_transitionTo.lock(), initial) == Rect();
}

bool KSTreeNodeViewController::_childWillBeRemoved(const std::shared_ptr<KSTreeNodeViewController>& child) {
    KS_ASSERT(_currentTransition, "Must be called during a transition");
    // Mirrors _childWillBeAdded by looking at the end the transition is heading for. A child whose
    // frame is empty at neither end gets false from both and stays contained throughout.
    const bool initial = _currentTransition->isCancelled();
    return _frameForViewController(*child, *_transitionFrom.lock(), *_transitionTo.lock(), initial) == Rect();
}

void KSTreeNodeViewController::_updateChildState(const std::shared_ptr<KSTreeNodeViewController>& child) {
    KS_ASSERT(_currentTransition, "Must be called within a transition");
    const bool animated = _currentTransition->isAnimated();
    // Runs at the start and again after a reversal, so a push that is cancelled and restarted
    // passes through adding, removing and adding. On the removing side the links stay until
    // _finalizeChildState, as the transition may still turn round.
    if (_childWillBeAdded(child)) {
        _beginChildContainment(child);
        child->beginAppearanceTransitionAnimated(true, animated);
        _setChildLinks(child, true);
    } else if (_childWillBeRemoved(child)) {
        child->willMoveToParentViewController(nullptr);
        child->beginAppearanceTransitionAnimated(false, animated);
    }
}

void KSTreeNodeViewController::_finalizeChildState(const std::shared_ptr<KSTreeNodeViewController>& child) {
    KS_ASSERT(_currentTransition, "Must be called within a transition");
    const bool added = _childWillBeAdded(child);
    const bool removed = _childWillBeRemoved(child);
    const auto ownView = view();
    // Closes what _updateChildState opened for an arriving child. The view is added only if it is
    // not in the hierarchy yet, so one placed there during the transition keeps its position among
    // its siblings.
    if (added) {
        if (!child->view()->isDescendantOfView(ownView)) {
            addViewToHierarchyForChildTreeNodeViewController(child);
        }
        child->endAppearanceTransition();
        child->didMoveToParentViewController(_self());
        if (removed) {
            return;
        }
    } else if (removed) {
        // The leaving child lets go in order: view out, appearance ended, containment closed, then
        // delegate and parent links cleared.
        if (child->view()->isDescendantOfView(ownView)) {
            removeViewFromHierarchyForChildTreeNodeViewController(child);
        }
        child->endAppearanceTransition();
        _endChildRemoval(child);
        _setChildLinks(child, false);
        return;
    }
    // Reached by an arriving child and by one that stays contained at both ends. A cancelled
    // transition settles on the frame it began with.
    child->view()->setFrame(_currentTransition->isCancelled() ? _currentTransition->initialFrameForViewController(child)
                                                              : _currentTransition->finalFrameForViewController(child));
}

// --- Containment

void KSTreeNodeViewController::_setChildLinks(const std::shared_ptr<KSTreeNodeViewController>& child, bool linked) {
    if (linked) {
        // The delegate link lets a child's questions climb to this controller, and the parent link
        // lets it find the top of the chain, so the two are set and cleared together.
        const auto self = _self();
        child->setDelegate(std::static_pointer_cast<KSTreeNodeViewControllerDelegate>(self));
        child->_parentTreeNodeViewController = self;
    } else {
        child->setDelegate({});
        child->_parentTreeNodeViewController.reset();
    }
}

void KSTreeNodeViewController::_beginChildContainment(const std::shared_ptr<KSTreeNodeViewController>& child) {
    const auto self = _self();
    // After a reversal the child can still be contained here; it then gets the will-move notice
    // again instead of being added a second time.
    if (child->parentViewController() == self) {
        child->willMoveToParentViewController(self);
    } else {
        addChildViewController(child);
    }
}

void KSTreeNodeViewController::_endChildRemoval(const std::shared_ptr<KSTreeNodeViewController>& child) {
    // A child no longer held here has nothing to be removed from, but still gets the did-move
    // notice that closes its removal.
    if (child->parentViewController().get() == this) {
        child->removeFromParentViewController();
    } else {
        child->didMoveToParentViewController(nullptr);
    }
}

void KSTreeNodeViewController::addChildTreeNodeViewController(const std::shared_ptr<KSTreeNodeViewController>& child) {
    _beginChildContainment(child);
    _setChildLinks(child, true);
}

void KSTreeNodeViewController::removeChildTreeNodeViewController(
    const std::shared_ptr<KSTreeNodeViewController>& child) {
    _setChildLinks(child, false);
    _endChildRemoval(child);
}

void KSTreeNodeViewController::addViewToHierarchyForChildTreeNodeViewController(
    const std::shared_ptr<KSTreeNodeViewController>& child) {
    view()->addSubview(child->view());
}

void KSTreeNodeViewController::removeViewFromHierarchyForChildTreeNodeViewController(
    const std::shared_ptr<KSTreeNodeViewController>& child) {
    child->view()->removeFromSuperview();
}

Rect KSTreeNodeViewController::frameForChildTreeNodeViewController(const std::shared_ptr<KSTreeNodeViewController>&,
                                                                   KSTreeNodeViewControllerState state,
                                                                   const Size& parentSize) {
    // The empty frame is a signal: _childWillBeAdded and _childWillBeRemoved compare with Rect()
    // to decide whether a child comes or goes. An override with another collapsed frame keeps the
    // child contained after a pop.
    if (state == KSTreeNodeViewControllerState::Collapsed) {
        return Rect();
    }
    return Rect{Point(), parentSize};
}

Size KSTreeNodeViewController::sizeForChildContentContainer(const std::shared_ptr<TKViewController>& child,
                                                            const Size& parentSize) {
    const auto treeNodeChild = std::dynamic_pointer_cast<KSTreeNodeViewController>(child);
    if (!treeNodeChild) {
        return parentSize;
    }
    // A tree node child other than the expanded one is measured as collapsed, which by default
    // gives an empty size.
    const auto state = treeNodeChild == _expandedViewController() ? KSTreeNodeViewControllerState::Expanded
                                                                   : KSTreeNodeViewControllerState::Collapsed;
    return frameForChildTreeNodeViewController(treeNodeChild, state, parentSize).size;
}

void KSTreeNodeViewController::viewWillTransitionToSize(
    const Size& size, const std::shared_ptr<KSTreeNode>& containingExpandedTreeNode,
    const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) {
    const auto child = expandedChildViewController();
    if (!child) {
        return;
    }
    const auto childSize = sizeForChildContentContainer(child, size);
    // The notice goes further down only if the child would see a change, in the containing node or
    // in its size. Each child applies the same test to its own, so the walk ends at the first one
    // that sees none.
    if (child->containingExpandedTreeNode() != containingExpandedTreeNode || child->view()->bounds().size != childSize) {
        child->viewWillTransitionToSize(childSize, containingExpandedTreeNode, coordinator);
    }
}

// --- Appearance

void KSTreeNodeViewController::viewWillAppear(bool animated) {
    TKViewController::viewWillAppear(animated);
    // The expanded child's appearance is driven from here: the begin call must be matched by the
    // end call in viewDidAppear.
    if (const auto child = expandedChildViewController()) {
        child->beginAppearanceTransitionAnimated(true, animated);
    }
}

void KSTreeNodeViewController::viewDidAppear(bool animated) {
    TKViewController::viewDidAppear(animated);
    if (const auto child = expandedChildViewController()) {
        child->endAppearanceTransition();
    }
}

void KSTreeNodeViewController::viewWillDisappear(bool animated) {
    TKViewController::viewWillDisappear(animated);
    // Opens the child's disappearance, which viewDidDisappear closes.
    if (const auto child = expandedChildViewController()) {
        child->beginAppearanceTransitionAnimated(false, animated);
    }
}

void KSTreeNodeViewController::viewDidDisappear(bool animated) {
    TKViewController::viewDidDisappear(animated);
    if (const auto child = expandedChildViewController()) {
        child->endAppearanceTransition();
    }
}

// --- The delegate's questions

std::shared_ptr<KSTreeNodeViewController> KSTreeNodeViewController::treeNodeViewControllerViewControllerForChildTreeNode(
    const std::shared_ptr<KSTreeNodeViewController>& viewController, const std::shared_ptr<KSTreeNode>& node) {
    // A child already expanded for the node is reused, so the delegate is not asked for a second
    // controller. This applies to this controller's own question; one that climbed from a child is
    // passed on as it came.
    if (viewController.get() == this) {
        if (const auto child = expandedChildViewController(); child && child->_treeNode == node) {
            return child;
        }
    }
    const auto delegate = _delegate.lock();
    return delegate ? delegate->treeNodeViewControllerViewControllerForChildTreeNode(viewController, node) : nullptr;
}

void KSTreeNodeViewController::treeNodeViewControllerSelectedChildTreeNode(
    const std::shared_ptr<KSTreeNodeViewController>& viewController, const std::shared_ptr<KSTreeNode>& node) {
    // The original sender is passed along unchanged, so an outer delegate can tell which
    // controller in the chain the choice came from.
    if (const auto delegate = _delegate.lock()) {
        delegate->treeNodeViewControllerSelectedChildTreeNode(viewController, node);
    }
}

void KSTreeNodeViewController::treeNodeViewControllerDismissedChildTreeNode(
    const std::shared_ptr<KSTreeNodeViewController>& viewController, const std::shared_ptr<KSTreeNode>& node) {
    if (const auto delegate = _delegate.lock()) {
        delegate->treeNodeViewControllerDismissedChildTreeNode(viewController, node);
    }
}

std::shared_ptr<KSTreeNode> KSTreeNodeViewController::treeNodeViewControllerTargetExpandedTreeNodeForProposedTreeNode(
    const std::shared_ptr<KSTreeNodeViewController>& viewController, const std::shared_ptr<KSTreeNode>& proposed) {
    const auto delegate = _delegate.lock();
    auto answer =
        delegate ? delegate->treeNodeViewControllerTargetExpandedTreeNodeForProposedTreeNode(viewController, proposed)
                 : nullptr;
    return answer ? answer : proposed;
}

std::shared_ptr<KSTreeNode> KSTreeNodeViewController::treeNodeViewControllerDestinationExpandedTreeNodeForTargetTreeNode(
    const std::shared_ptr<KSTreeNodeViewController>& viewController, const std::shared_ptr<KSTreeNode>& target) {
    const auto delegate = _delegate.lock();
    auto answer =
        delegate ? delegate->treeNodeViewControllerDestinationExpandedTreeNodeForTargetTreeNode(viewController, target)
                 : nullptr;
    // The default is worked out for the asking controller, which may sit below this one. In a
    // chain each parent answers for its child, so the fallback comes into play at the outermost
    // controller.
    return answer ? answer : _defaultDestination(*viewController, target);
}

std::shared_ptr<KSViewControllerAnimatedTransitioning>
KSTreeNodeViewController::treeNodeViewControllerAnimationControllerForOperation(
    const std::shared_ptr<KSTreeNodeViewController>& viewController, KSTreeNodeOperation operation, bool animated,
    const std::shared_ptr<KSTreeNodeViewController>& fromViewController, const std::shared_ptr<KSTreeNode>& fromTreeNode,
    const std::shared_ptr<KSTreeNodeViewController>& toViewController, const std::shared_ptr<KSTreeNode>& toTreeNode) {
    const auto delegate = _delegate.lock();
    // Without a delegate there is no animator, and _performOperation then asks for no interactor
    // either.
    return delegate ? delegate->treeNodeViewControllerAnimationControllerForOperation(
                          viewController, operation, animated, fromViewController, fromTreeNode, toViewController,
                          toTreeNode)
                    : nullptr;
}

std::shared_ptr<KSViewControllerInteractiveTransitioning>
KSTreeNodeViewController::treeNodeViewControllerInteractionControllerForAnimationController(
    const std::shared_ptr<KSTreeNodeViewController>& viewController,
    const std::shared_ptr<KSViewControllerAnimatedTransitioning>& animator) {
    const auto delegate = _delegate.lock();
    return delegate ? delegate->treeNodeViewControllerInteractionControllerForAnimationController(viewController, animator)
                    : nullptr;
}

void KSTreeNodeViewController::treeNodeViewControllerWillPerformOperation(
    const std::shared_ptr<KSTreeNodeViewController>& viewController, KSTreeNodeOperation operation,
    const std::shared_ptr<KSTreeNodeViewController>& fromViewController, const std::shared_ptr<KSTreeNode>& fromTreeNode,
    const std::shared_ptr<KSTreeNodeViewController>& toViewController, const std::shared_ptr<KSTreeNode>& toTreeNode,
    const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) {
    // The delegate, which for a child is its parent, is told before this controller's own
    // observers. As the parent does the same, observers further out hear of a nested operation
    // first.
    if (const auto delegate = _delegate.lock()) {
        delegate->treeNodeViewControllerWillPerformOperation(viewController, operation, fromViewController, fromTreeNode,
                                                             toViewController, toTreeNode, coordinator);
    }
    _transitionObservers.notify(&KSTreeNodeViewControllerTransitionObserver::treeNodeViewControllerWillPerformOperation,
                                viewController, operation, fromViewController, fromTreeNode, toViewController,
                                toTreeNode, coordinator);
}

// --- The transition context's phases

void KSTreeNodeViewController::_assertCurrentTransition(
    const std::shared_ptr<KSViewControllerTransitionContext>& context) const {
    // A callback from another context must not touch the fields, which describe the current
    // transition alone.
    if (context != _currentTransition) {
        RaiseInternalInconsistency(LogFormat::format(
            "Received a delegate callback from an unknown transition : expected=%@ actual=%@ -> treeNodeVC=%@",
            {describe(_currentTransition), describe(context), description()}));
    }
}

void KSTreeNodeViewController::transitionWillReverse(const std::shared_ptr<KSViewControllerTransitionContext>& context) {
    _assertCurrentTransition(context);
    if (context->isCancelled()) {
        // A restart: the new phase may be driven by a new interactor.
        context->setInteractor(treeNodeViewControllerInteractionControllerForAnimationController(_self(), context->animator()));
    }
}

void KSTreeNodeViewController::transitionDidReverse(const std::shared_ptr<KSViewControllerTransitionContext>& context) {
    _assertCurrentTransition(context);
    // The cancelled flag now gives the new direction, so a child that was arriving is found to be
    // leaving, and the other way round. This controller is skipped, being no child of its own.
    for (const auto& controller : {_transitionFrom.lock(), _transitionTo.lock()}) {
        if (controller.get() != this) {
            _updateChildState(controller);
        }
    }
}

void KSTreeNodeViewController::transitionWillFinish(const std::shared_ptr<KSViewControllerTransitionContext>& context) {
    _assertCurrentTransition(context);
    // Must run while the context and both ends are still set, since _finalizeChildState works from
    // them; transitionDidFinish clears them.
    for (const auto& controller : {_transitionFrom.lock(), _transitionTo.lock()}) {
        if (controller.get() != this) {
            _finalizeChildState(controller);
        }
    }
}

void KSTreeNodeViewController::transitionDidFinish(const std::shared_ptr<KSViewControllerTransitionContext>& context) {
    _assertCurrentTransition(context);
    const bool cancelled = context->isCancelled();
    // The operation, context and ends are cleared before a continuation or completion runs, so
    // that either can start the next operation without raising in _performOperation.
    _currentTransitionOperation = KSTreeNodeOperation::None;
    context->setDelegate({});
    _currentTransition = nullptr;
    _transitionFrom.reset();
    _transitionTo.reset();
    if (cancelled) {
        // With the context gone the getters read the to side, so after a cancel it must take over
        // the old expansion. The assignment also drops this field's hold on a child that did not
        // stay.
        _toExpandedViewController = _fromExpandedViewController;
        _toExpandedChildTreeNode = _fromExpandedChildTreeNode;
    } else {
        _fromExpandedViewController = _toExpandedViewController;
        _fromExpandedChildTreeNode = _toExpandedChildTreeNode;
        // The continuation is moved out of its field first, because the operation it starts stores
        // its own there.
        if (auto continuation = std::exchange(_currentTransitionContinuation, nullptr)) {
            // The caller's completion now belongs to the continuation's own operation.
            _clientOperationCompletion = nullptr;
            continuation();
            return;
        }
    }
    // After a cancel the remaining steps of a longer move are dropped here.
    _currentTransitionContinuation = nullptr;
    // The field is emptied before the call, as the completion may start an operation that fills it
    // again. A cancelled transition reports false, which makes _changeStack roll its stack back.
    if (auto completion = std::exchange(_clientOperationCompletion, nullptr)) {
        completion(!cancelled);
    }
}
