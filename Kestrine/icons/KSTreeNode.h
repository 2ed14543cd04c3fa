#pragma once

#include <memory>
#include <vector>

// A node of the home screen's content tree: folders hold lists, lists hold
// icons, and a folder icon stands for its folder.
class KSTreeNode {
public:
    virtual ~KSTreeNode() = default;

    // The child nodes in order; empty for a node without children.
    virtual std::vector<std::shared_ptr<KSTreeNode>> children() const = 0;
    // The containing node, or nullptr.
    virtual std::shared_ptr<KSTreeNode> parent() const = 0;
};
