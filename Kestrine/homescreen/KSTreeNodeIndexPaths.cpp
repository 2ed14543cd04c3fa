/*
 * Converts between tree nodes and index paths by walking parents upwards or children downwards.
 * The path builders share climb, which gathers positions from the node up, so the list comes out
 * deepest first and is reversed before it is returned. The downward walks take a fresh children
 * list at each level and check the index against it before stepping. A node missing from its
 * parent's children trips an assertion instead of yielding a wrong path.
 */
#include "homescreen/KSTreeNodeIndexPaths.h"

#include "foundation/InternalInconsistencyException.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace {

// The position of `child` among its parent's children; a parent that does not
// list its child is a broken tree.
std::size_t positionInParent(const KSTreeNode& parent, const std::shared_ptr<KSTreeNode>& child) {
    const auto children = parent.children();
    const auto found = std::find(children.begin(), children.end(), child);
    KS_ASSERT(found != children.end(), "child must be present in the children array");
    return static_cast<std::size_t>(found - children.begin());
}

// Climbs from `node` collecting positions until `stop` answers true for the
// parent just used (or the root is reached); answers whether it stopped.
template <class Stop> bool climb(std::shared_ptr<KSTreeNode> node, KSIndexPath& reversed, Stop stop) {
    // The position is taken before the stop test, so the step just below the stopping parent is
    // part of the path. For a node that is child 2 of child 1 of the root, reversed ends as {2,
    // 1}.
    while (auto parent = node->parent()) {
        reversed.push_back(positionInParent(*parent, node));
        if (stop(parent)) {
            return true;
        }
        node = std::move(parent);
    }
    return false;
}

} // namespace

KSIndexPath KSTreeNodeGetIndexPath(const std::shared_ptr<KSTreeNode>& node) {
    KS_PARAMETER_ASSERT(node != nullptr);
    KSIndexPath path;
    climb(node, path, [](const auto&) { return false; });
    std::reverse(path.begin(), path.end());
    return path;
}

std::optional<KSIndexPath> KSTreeNodeGetIndexPathForDescendantTreeNode(const std::shared_ptr<KSTreeNode>& ancestor,
                                                                       const std::shared_ptr<KSTreeNode>& descendant) {
    KS_PARAMETER_ASSERT(descendant != nullptr);
    if (ancestor == descendant) {
        return KSIndexPath{};
    }
    KSIndexPath path;
    // climb answers false when it runs out of parents; the positions gathered so far lead from the
    // root, not the ancestor, and are dropped.
    if (!climb(descendant, path, [&](const auto& parent) { return parent == ancestor; })) {
        return std::nullopt;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

bool KSTreeNodeHasDescendantAtIndexPath(const std::shared_ptr<KSTreeNode>& node, const KSIndexPath& path) {
    auto current = node;
    // An empty path skips the loop and answers true, since it names the node itself.
    for (const auto index : path) {
        const auto children = current->children();
        if (index >= children.size()) {
            return false;
        }
        current = children[index];
    }
    return true;
}

std::shared_ptr<KSTreeNode> KSTreeNodeGetDescendantAtIndexPath(const std::shared_ptr<KSTreeNode>& node,
                                                               const KSIndexPath& path) {
    auto current = node;
    for (const auto index : path) {
        const auto children = current->children();
        if (index >= children.size()) {
            throw std::out_of_range(
                fmt::format("Index {} out of bounds for children array of length {}", index, children.size()));
        }
        current = children[index];
    }
    return current;
}

bool KSTreeNodeIsDescendantOfTreeNode(const std::shared_ptr<KSTreeNode>& node,
                                      const std::shared_ptr<KSTreeNode>& ancestor) {
    for (auto parent = node->parent(); parent; parent = parent->parent()) {
        if (parent == ancestor) {
            return true;
        }
    }
    return false;
}
