#pragma once

#include "homescreen/KSTreeNodeViewControllerDelegate.h"
#include "workspace/KSViewControllerTransitionContextDelegate.h"

#include "foundation/ObserverList.h"
#include "graphics/Geometry.h"
#include "icons/KSIconIndexPath.h"
#include "toolkit/TKViewController.h"

#include <functional>
#include <memory>
#include <vector>

class KSTreeNode;
class KSViewControllerTransitionContext;

// How a child controller is laid out in its parent.
enum class KSTreeNodeViewControllerState : std::int64_t {
    Collapsed = 0,
    Expanded = 1,
};

// A navigation controller of the home screen that shows one node of the icon
// tree and may be expanded into a node below it. The expansion is shown by the
// controller itself (a folder controller showing one of its lists) or by an
// expanded child controller that it contains. The controller keeps a stack of
// the nodes it was asked to expand to; changing it runs a push or pop through
// a KSViewControllerTransitionContext, with the animator and interactor its
// delegate chooses.
//
// Requests are refused (completion false) while this controller or any
// controller on its expanded chain is transitioning; they are not queued. A
// cancelled transition also completes false, and the stack change is rolled
// back. Misuse (popping an empty stack, a delegate answering outside the
// tree, a second transition while one is tracked) is a programming error.
// Main thread only; unanimated operations complete before they return when
// the delegate supplies no animator for them.
class KSTreeNodeViewController : public TKViewController,
                                 public KSViewControllerTransitionContextDelegate,
                                 public KSTreeNodeViewControllerDelegate {
public:
    using Completion = std::function<void(bool finished)>;

    KSTreeNodeViewController();
    ~KSTreeNodeViewController() override;

    const std::shared_ptr<KSTreeNode>& treeNode() const { return _treeNode; }
    // A different node drops the expanded child and empties the stack.
    void setTreeNode(std::shared_ptr<KSTreeNode> treeNode);

    std::shared_ptr<KSTreeNodeViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<KSTreeNodeViewControllerDelegate> delegate) { _delegate = std::move(delegate); }
    std::shared_ptr<KSTreeNodeViewController> parentTreeNodeViewController() const {
        return _parentTreeNodeViewController.lock();
    }

    // --- The expansion stack; each completion is called exactly once.
    // Replaces the top (pushes onto an empty stack) and goes there.
    void setExpandedTreeNode(const std::shared_ptr<KSTreeNode>& node, bool animated, Completion completion);
    void pushExpandedTreeNode(const std::shared_ptr<KSTreeNode>& node, bool animated, Completion completion);
    // Back to the previous entry, or to the own node when the stack empties.
    void popExpandedTreeNode(bool animated, Completion completion);
    // Makes the stack equal to `nodes`, without animation.
    void setExpandedTreeNodes(const std::vector<std::shared_ptr<KSTreeNode>>& nodes, Completion completion);
    // Replaces the top without any transition.
    void setTopExpandedTreeNode(const std::shared_ptr<KSTreeNode>& node);
    std::vector<std::shared_ptr<KSTreeNode>> expandedTreeNodes() const { return _expandedTreeNodes; }

    // --- Queries
    KSIndexPath indexPath() const;
    // The deepest expanded node of the whole hierarchy.
    std::shared_ptr<KSTreeNode> containingExpandedTreeNode() const;
    // The deepest expanded node below this controller.
    std::shared_ptr<KSTreeNode> effectiveExpandedTreeNode() const;
    bool isExpanded() const { return isExpandedForContainingExpandedTreeNode(containingExpandedTreeNode()); }
    bool isExpandedForContainingExpandedTreeNode(const std::shared_ptr<KSTreeNode>& node) const;
    // nullptr when this controller shows its expansion itself.
    std::shared_ptr<KSTreeNodeViewController> expandedChildViewController() const;
    std::shared_ptr<KSTreeNodeViewController> deepestExpandedDescendantViewController();
    bool isTransitioning() const { return _currentTransitionOperation != KSTreeNodeOperation::None; }
    // The transition in flight, nullptr otherwise.
    std::shared_ptr<KSViewControllerTransitionContext> transitionCoordinator() const;

    void addTransitionObserver(const std::shared_ptr<KSTreeNodeViewControllerTransitionObserver>& observer);
    void removeTransitionObserver(const std::shared_ptr<KSTreeNodeViewControllerTransitionObserver>& observer);

    // --- Containment
    void addChildTreeNodeViewController(const std::shared_ptr<KSTreeNodeViewController>& child);
    void removeChildTreeNodeViewController(const std::shared_ptr<KSTreeNodeViewController>& child);
    virtual void addViewToHierarchyForChildTreeNodeViewController(const std::shared_ptr<KSTreeNodeViewController>& child);
    virtual void
    removeViewFromHierarchyForChildTreeNodeViewController(const std::shared_ptr<KSTreeNodeViewController>& child);
    // Overrides call the base, which passes the change on to the expanded child.
    virtual void viewWillTransitionToSize(const Size& size, const std::shared_ptr<KSTreeNode>& containingExpandedTreeNode,
                                          const std::shared_ptr<KSViewControllerTransitionContext>& coordinator);
    virtual Rect frameForChildTreeNodeViewController(const std::shared_ptr<KSTreeNodeViewController>& child,
                                                     KSTreeNodeViewControllerState state, const Size& parentSize);
    Size sizeForChildContentContainer(const std::shared_ptr<TKViewController>& child, const Size& parentSize);

    // --- Appearance reaches the expanded child only.
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // --- The delegate's questions, answered by every controller: sent to
    // itself first (so subclasses take part), then climbing to the delegate.
    std::shared_ptr<KSTreeNodeViewController>
    treeNodeViewControllerViewControllerForChildTreeNode(const std::shared_ptr<KSTreeNodeViewController>& viewController,
                                                         const std::shared_ptr<KSTreeNode>& node) override;
    void treeNodeViewControllerSelectedChildTreeNode(const std::shared_ptr<KSTreeNodeViewController>& viewController,
                                                     const std::shared_ptr<KSTreeNode>& node) override;
    void treeNodeViewControllerDismissedChildTreeNode(const std::shared_ptr<KSTreeNodeViewController>& viewController,
                                                      const std::shared_ptr<KSTreeNode>& node) override;
    std::shared_ptr<KSTreeNode> treeNodeViewControllerTargetExpandedTreeNodeForProposedTreeNode(
        const std::shared_ptr<KSTreeNodeViewController>& viewController,
        const std::shared_ptr<KSTreeNode>& proposed) override;
    std::shared_ptr<KSTreeNode> treeNodeViewControllerDestinationExpandedTreeNodeForTargetTreeNode(
        const std::shared_ptr<KSTreeNodeViewController>& viewController,
        const std::shared_ptr<KSTreeNode>& target) override;
    std::shared_ptr<KSViewControllerAnimatedTransitioning> treeNodeViewControllerAnimationControllerForOperation(
        const std::shared_ptr<KSTreeNodeViewController>& viewController, KSTreeNodeOperation operation, bool animated,
        const std::shared_ptr<KSTreeNodeViewController>& fromViewController,
        const std::shared_ptr<KSTreeNode>& fromTreeNode,
        const std::shared_ptr<KSTreeNodeViewController>& toViewController,
        const std::shared_ptr<KSTreeNode>& toTreeNode) override;
    std::shared_ptr<KSViewControllerInteractiveTransitioning> treeNodeViewControllerInteractionControllerForAnimationController(
        const std::shared_ptr<KSTreeNodeViewController>& viewController,
        const std::shared_ptr<KSViewControllerAnimatedTransitioning>& animator) override;
    void treeNodeViewControllerWillPerformOperation(const std::shared_ptr<KSTreeNodeViewController>& viewController,
                                                    KSTreeNodeOperation operation,
                                                    const std::shared_ptr<KSTreeNodeViewController>& fromViewController,
                                                    const std::shared_ptr<KSTreeNode>& fromTreeNode,
                                                    const std::shared_ptr<KSTreeNodeViewController>& toViewController,
                                                    const std::shared_ptr<KSTreeNode>& toTreeNode,
                                                    const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) override;

    // --- The transition context's phases
    void transitionWillReverse(const std::shared_ptr<KSViewControllerTransitionContext>& context) override;
    void transitionDidReverse(const std::shared_ptr<KSViewControllerTransitionContext>& context) override;
    void transitionWillFinish(const std::shared_ptr<KSViewControllerTransitionContext>& context) override;
    void transitionDidFinish(const std::shared_ptr<KSViewControllerTransitionContext>& context) override;

private:
    std::shared_ptr<KSTreeNodeViewController> _self();
    // The expanded controller and node as they stand (the from side while a
    // cancelled transition runs back); this controller and its own node for nil.
    std::shared_ptr<KSTreeNodeViewController> _expandedViewController() const;
    std::shared_ptr<KSTreeNode> _expandedTreeNode() const;
    std::shared_ptr<const KSTreeNodeViewController> _rootParent() const;
    void _changeStack(const std::function<void()>& change, const std::function<void()>& rollBack,
                      const std::shared_ptr<KSTreeNode>& node, bool animated, Completion completion);
    void _setExpandedTreeNode(const std::shared_ptr<KSTreeNode>& node, bool animated, Completion completion);
    KSTreeNodeViewController& _nearestExpandedViewController(const std::shared_ptr<KSTreeNode>& node);
    std::shared_ptr<KSTreeNode> _defaultDestination(const KSTreeNodeViewController& asking,
                                                    const std::shared_ptr<KSTreeNode>& target) const;
    void _transitionToExpandedTreeNode(const std::shared_ptr<KSTreeNode>& target, bool animated, Completion completion);
    void _performOperation(KSTreeNodeOperation operation, bool animated,
                           const std::shared_ptr<KSTreeNodeViewController>& from,
                           const std::shared_ptr<KSTreeNode>& fromNode,
                           const std::shared_ptr<KSTreeNodeViewController>& to,
                           const std::shared_ptr<KSTreeNode>& toNode, std::function<void()> continuation,
                           Completion completion);
    Rect _frameForViewController(const KSTreeNodeViewController& controller, const KSTreeNodeViewController& from,
                                 const KSTreeNodeViewController& to, bool initial);
    bool _childWillBeAdded(const std::shared_ptr<KSTreeNodeViewController>& child);
    bool _childWillBeRemoved(const std::shared_ptr<KSTreeNodeViewController>& child);
    void _updateChildState(const std::shared_ptr<KSTreeNodeViewController>& child);
    void _finalizeChildState(const std::shared_ptr<KSTreeNodeViewController>& child);
    void _assertCurrentTransition(const std::shared_ptr<KSViewControllerTransitionContext>& context) const;
    void _setChildLinks(const std::shared_ptr<KSTreeNodeViewController>& child, bool linked);
    void _beginChildContainment(const std::shared_ptr<KSTreeNodeViewController>& child);
    void _endChildRemoval(const std::shared_ptr<KSTreeNodeViewController>& child);

    std::shared_ptr<KSTreeNode> _treeNode;
    std::vector<std::shared_ptr<KSTreeNode>> _expandedTreeNodes;
    // nullptr stands for this controller (or its own node).
    std::shared_ptr<KSTreeNodeViewController> _fromExpandedViewController;
    std::shared_ptr<KSTreeNodeViewController> _toExpandedViewController;
    std::shared_ptr<KSTreeNode> _fromExpandedChildTreeNode;
    std::shared_ptr<KSTreeNode> _toExpandedChildTreeNode;
    KSTreeNodeOperation _currentTransitionOperation = KSTreeNodeOperation::None;
    std::shared_ptr<KSViewControllerTransitionContext> _currentTransition;
    // The from and to controllers of the transition in flight, as given. One
    // is this controller and the transition holds the other, so both are only
    // referred to.
    std::weak_ptr<KSTreeNodeViewController> _transitionFrom;
    std::weak_ptr<KSTreeNodeViewController> _transitionTo;
    std::function<void()> _currentTransitionContinuation;
    Completion _clientOperationCompletion;
    ObserverList<KSTreeNodeViewControllerTransitionObserver> _transitionObservers;
    std::weak_ptr<KSTreeNodeViewControllerDelegate> _delegate;
    std::weak_ptr<KSTreeNodeViewController> _parentTreeNodeViewController;
};
