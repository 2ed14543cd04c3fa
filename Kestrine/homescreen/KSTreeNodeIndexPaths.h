#pragma once

#include "icons/KSIconIndexPath.h"
#include "icons/KSTreeNode.h"

#include <memory>
#include <optional>

// Index paths and ancestry over any graph of KSTreeNode. A path relative to a
// node names the node reached by taking, index by index, the child at that
// position; the empty path names the node itself. Nodes compare by identity.
// Nothing is cached: every call walks the tree as it is now.

// The node's path from the root of its tree (the empty path for the root).
KSIndexPath KSTreeNodeGetIndexPath(const std::shared_ptr<KSTreeNode>& node);
// The descendant's path relative to the ancestor: empty when the two are the
// same node, nullopt when the ancestor is not on the descendant's parent chain.
std::optional<KSIndexPath> KSTreeNodeGetIndexPathForDescendantTreeNode(const std::shared_ptr<KSTreeNode>& ancestor,
                                                                       const std::shared_ptr<KSTreeNode>& descendant);
// Whether every index of the path exists, level by level, below the node.
bool KSTreeNodeHasDescendantAtIndexPath(const std::shared_ptr<KSTreeNode>& node, const KSIndexPath& path);
// The node the path names. An index beyond a node's children raises
// std::out_of_range ("Index 5 out of bounds for children array of length 5");
// test with KSTreeNodeHasDescendantAtIndexPath first when the path is not known good.
std::shared_ptr<KSTreeNode> KSTreeNodeGetDescendantAtIndexPath(const std::shared_ptr<KSTreeNode>& node,
                                                               const KSIndexPath& path);
// Whether `ancestor` is a strict ancestor of `node` (never the node itself).
bool KSTreeNodeIsDescendantOfTreeNode(const std::shared_ptr<KSTreeNode>& node,
                                      const std::shared_ptr<KSTreeNode>& ancestor);
