#pragma once

#include "foundation/Object.h"
#include "icons/KSIconIndexMutableListObserver.h"
#include "icons/KSIconIndexNode.h"
#include "icons/KSIconIndexNodeObserver.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The ordered nodes inside an icon list (its icons) or a folder (its lists),
// with an index from every node identifier at or below them to the nodes
// that contain it, so that whether and where something is in a folder is
// answered without walking the tree. It observes its nodes to keep the index
// current and reports every change of the identifiers it contains to its
// owner. A node may occupy several positions (the shared empty placeholder
// fills every hole); it stays observed and indexed while any occurrence is
// left. Main thread only.
class KSIconIndexMutableList final : public Object, public KSIconIndexNodeObserver {
public:
    using Node = std::shared_ptr<KSIconIndexNode>;
    // True when the first node sorts before the second.
    using Comparator = std::function<bool(const Node&, const Node&)>;

    // A copy of the nodes in order.
    std::vector<Node> nodes() const { return _nodes; }
    std::size_t count() const { return _nodes.size(); }
    // The index must be below count().
    const Node& nodeAtIndex(std::size_t index) const;
    // The first node equal to `node` (isEqual), KSNotFound when there is none.
    std::size_t indexOfNode(const KSIconIndexNode& node) const;
    bool containsNodeIdentifier(const KSNodeIdentifier& identifier) const;
    // True also when the node lies deeper inside one of the nodes.
    bool containsNode(const KSIconIndexNode& node) const;
    KSNodeIdentifierSet containedNodeIdentifiers() const;
    // For every position holding a node that contains the identifier, that
    // node's paths under the prefix extended by the position.
    KSIndexPathSet indexPathsForContainedNodeIdentifierPrefixPath(const KSNodeIdentifier& identifier,
                                                                  const KSIndexPath& prefixPath) const;
    // The nodes along the path from the node at position `consumedIndexes`
    // of the path; empty when that index is missing or out of range. The
    // list itself is never part of the answer: its owner puts itself in front.
    std::vector<Node> nodesAlongIndexPathConsumedIndexes(const KSIndexPath& path,
                                                         std::size_t consumedIndexes) const;
    // Calls `block` with each node and its position until it sets the stop flag.
    void enumerateNodesUsingBlock(const std::function<void(const Node&, std::size_t, bool&)>& block) const;
    std::vector<Node>::const_iterator begin() const { return _nodes.begin(); }
    std::vector<Node>::const_iterator end() const { return _nodes.end(); }
    // A listing of the index in columns, for debug descriptions.
    std::string indexDescriptionWithPrefix(const std::string& prefix) const;

    // Changes keep the index and the node observations in step and report to the owner.
    // The index must be at most count().
    void insertNodeAtIndex(Node node, std::size_t index);
    void addNode(Node node) { insertNodeAtIndex(std::move(node), _nodes.size()); }
    // Additions are reported before removals. The index must be below count().
    void replaceNodeAtIndexWithNode(std::size_t index, Node node);
    // Takes out every occurrence of the node; nothing for a node not held.
    void removeNode(const Node& node);
    void removeNodeAtIndex(std::size_t index) { removeNodesAtIndexes({index}); }
    // For nodes that occur once (the lists of a folder). The indexes must be below count().
    void removeNodesAtIndexes(const std::set<std::size_t>& indexes);
    // Reports every identifier removed in one call, even when there were none.
    void removeAllNodes();
    // Reorders the nodes; the index stays and nobody is told.
    void sortUsingComparator(const Comparator& comparator);

    std::shared_ptr<KSIconIndexMutableListObserver> observer() const { return _observer.lock(); }
    void setObserver(std::weak_ptr<KSIconIndexMutableListObserver> observer) {
        _observer = std::move(observer);
    }

    // From the nodes (and from the list itself as nodes come and go).
    void nodeDidAddContainedNodeIdentifiers(const Node& node,
                                            const KSNodeIdentifierSet& identifiers) override;
    void nodeDidRemoveContainedNodeIdentifiers(const Node& node,
                                               const KSNodeIdentifierSet& identifiers) override;

private:
    bool isMember(const Node& node) const;
    void startObserving(const Node& node);
    void stopObserving(const Node& node);
    // The text that opens the index's assertions: the owner, or the list when it has none.
    std::string ownerDescription() const;

    std::vector<Node> _nodes;
    std::unordered_map<KSNodeIdentifier, std::unordered_set<Node>, KSNodeIdentifierHash> _index;
    std::weak_ptr<KSIconIndexMutableListObserver> _observer;
};
