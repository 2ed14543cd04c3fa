/*
 * Builds trees of a given shape whose nodes are named by their path, so that a test can tell from
 * a name where a node sits. Parents own their children and children refer back weakly, so whoever
 * holds the root keeps the whole tree alive.
 */
#pragma once

#include "icons/KSTreeNode.h"

#include <memory>
#include <string>
#include <vector>

// A small tree of named nodes for navigation tests.
class TestTreeNode : public KSTreeNode, public std::enable_shared_from_this<TestTreeNode> {
public:
    explicit TestTreeNode(std::string name) : name(std::move(name)) {}

    std::vector<std::shared_ptr<KSTreeNode>> children() const override {
        return std::vector<std::shared_ptr<KSTreeNode>>(_children.begin(), _children.end());
    }
    std::shared_ptr<KSTreeNode> parent() const override { return _parent.lock(); }
    // Sets only the upward link; the parent's child list is left alone. This lets a test make a
    // tree whose two directions disagree.
    void setParent(const std::shared_ptr<KSTreeNode>& parent) { _parent = parent; }

    const std::shared_ptr<TestTreeNode>& child(std::size_t index) const { return _children.at(index); }
    std::shared_ptr<TestTreeNode> addChild(std::string childName) {
        auto node = std::make_shared<TestTreeNode>(std::move(childName));
        // Needs this node to be owned by a shared_ptr already, otherwise shared_from_this throws.
        node->_parent = shared_from_this();
        _children.push_back(node);
        return node;
    }

    struct Tree {
        std::shared_ptr<TestTreeNode> root;
    };
    // A tree whose every node at depth d has widths[d] children, named by path ("root", "0", "0.1", ...).
    static Tree makeTree(const std::vector<std::size_t>& widths) {
        Tree tree{std::make_shared<TestTreeNode>("root")};
        fill(*tree.root, widths, 0, "");
        return tree;
    }

    const std::string name;

private:
    static void fill(TestTreeNode& node, const std::vector<std::size_t>& widths, std::size_t depth,
                     const std::string& prefix) {
        if (depth == widths.size()) {
            return;
        }
        for (std::size_t index = 0; index < widths[depth]; ++index) {
            const auto name = prefix + std::to_string(index);
            // The dot goes only into the prefix for the next level: child 1 of "0" is named "0.1".
            fill(*node.addChild(name), widths, depth + 1, name + ".");
        }
    }

    std::vector<std::shared_ptr<TestTreeNode>> _children;
    std::weak_ptr<KSTreeNode> _parent;
};
