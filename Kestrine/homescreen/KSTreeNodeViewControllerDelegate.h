#pragma once

#include <cstdint>
#include <memory>

class KSTreeNode;
class KSTreeNodeViewController;
class KSViewControllerAnimatedTransitioning;
class KSViewControllerInteractiveTransitioning;
class KSViewControllerTransitionContext;

// What a tree-node transition does to the expansion.
enum class KSTreeNodeOperation : std::int64_t {
    None = 0,
    Push = 1, // expand one step further
    Pop = 2,  // collapse toward an ancestor
};

// Told before every push or pop a tree-node controller performs, with the
// transition context as coordinator.
class KSTreeNodeViewControllerTransitionObserver {
public:
    virtual ~KSTreeNodeViewControllerTransitionObserver() = default;

    virtual void treeNodeViewControllerWillPerformOperation(
        const std::shared_ptr<KSTreeNodeViewController>& /*viewController*/, KSTreeNodeOperation /*operation*/,
        const std::shared_ptr<KSTreeNodeViewController>& /*fromViewController*/,
        const std::shared_ptr<KSTreeNode>& /*fromTreeNode*/,
        const std::shared_ptr<KSTreeNodeViewController>& /*toViewController*/,
        const std::shared_ptr<KSTreeNode>& /*toTreeNode*/,
        const std::shared_ptr<KSViewControllerTransitionContext>& /*coordinator*/) {}
};

// The questions a tree-node controller asks about its navigation. The first
// argument is always the controller that asks; a child controller's delegate
// is its parent, so questions climb to the root's delegate. Every operation but
// the first is optional: nullptr is "no answer".
class KSTreeNodeViewControllerDelegate : public KSTreeNodeViewControllerTransitionObserver {
public:
    // The controller that shows `node` (may be the asking controller itself).
    virtual std::shared_ptr<KSTreeNodeViewController>
    treeNodeViewControllerViewControllerForChildTreeNode(const std::shared_ptr<KSTreeNodeViewController>& viewController,
                                                         const std::shared_ptr<KSTreeNode>& node) = 0;
    virtual void treeNodeViewControllerSelectedChildTreeNode(const std::shared_ptr<KSTreeNodeViewController>&,
                                                             const std::shared_ptr<KSTreeNode>&) {}
    virtual void treeNodeViewControllerDismissedChildTreeNode(const std::shared_ptr<KSTreeNodeViewController>&,
                                                              const std::shared_ptr<KSTreeNode>&) {}
    // An adjusted request: the proposed node or one of its descendants.
    virtual std::shared_ptr<KSTreeNode>
    treeNodeViewControllerTargetExpandedTreeNodeForProposedTreeNode(const std::shared_ptr<KSTreeNodeViewController>&,
                                                                    const std::shared_ptr<KSTreeNode>&) {
        return nullptr;
    }
    // The next node to transition to on the way to `target`.
    virtual std::shared_ptr<KSTreeNode>
    treeNodeViewControllerDestinationExpandedTreeNodeForTargetTreeNode(const std::shared_ptr<KSTreeNodeViewController>&,
                                                                       const std::shared_ptr<KSTreeNode>&) {
        return nullptr;
    }
    virtual std::shared_ptr<KSViewControllerAnimatedTransitioning> treeNodeViewControllerAnimationControllerForOperation(
        const std::shared_ptr<KSTreeNodeViewController>& /*viewController*/, KSTreeNodeOperation /*operation*/,
        bool /*animated*/, const std::shared_ptr<KSTreeNodeViewController>& /*fromViewController*/,
        const std::shared_ptr<KSTreeNode>& /*fromTreeNode*/,
        const std::shared_ptr<KSTreeNodeViewController>& /*toViewController*/,
        const std::shared_ptr<KSTreeNode>& /*toTreeNode*/) {
        return nullptr;
    }
    virtual std::shared_ptr<KSViewControllerInteractiveTransitioning>
    treeNodeViewControllerInteractionControllerForAnimationController(
        const std::shared_ptr<KSTreeNodeViewController>& /*viewController*/,
        const std::shared_ptr<KSViewControllerAnimatedTransitioning>& /*animator*/) {
        return nullptr;
    }
};
