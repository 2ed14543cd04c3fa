#pragma once

#include "icons/KSIconIndexPath.h"
#include "icons/KSNodeIdentifier.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class KSIconIndexNodeObserver;

// What every icon, icon list and folder answers about the node identifiers at
// and below it, so that any node can say what it holds and where.
class KSIconIndexNode {
public:
    virtual ~KSIconIndexNode() = default;

    // The node's own identifier (none for the root folder).
    virtual KSNodeIdentifier nodeIdentifier() const = 0;
    // True when `identifier` is the node's own or that of a node below it.
    virtual bool containsNodeIdentifier(const KSNodeIdentifier& identifier) const = 0;
    // The node's own identifier and every identifier below it.
    virtual KSNodeIdentifierSet containedNodeIdentifiers() const = 0;
    // The paths, each beginning with `prefixPath`, at which `identifier`
    // occurs at or below this node; empty when it does not occur.
    virtual KSIndexPathSet
    indexPathsForContainedNodeIdentifierPrefixPath(const KSNodeIdentifier& identifier,
                                                   const KSIndexPath& prefixPath) const = 0;
    // The nodes from this one down to the node `path` names, this node first,
    // reading the path from position `consumedIndexes` on.
    virtual std::vector<std::shared_ptr<KSIconIndexNode>>
    nodesAlongIndexPathConsumedIndexes(const KSIndexPath& path, std::size_t consumedIndexes) = 0;
    // Observers are held weakly, each once; adding none is a programming error.
    virtual void addNodeObserver(const std::shared_ptr<KSIconIndexNodeObserver>& observer) = 0;
    virtual void removeNodeObserver(const KSIconIndexNodeObserver* observer) = 0;
    // A debug text of the node and what lies below it, each line starting with `prefix`.
    virtual std::string nodeDescriptionWithPrefix(const std::string& prefix) const = 0;
};

// The object behind a node: every node of the tree is one.
const Object& KSIconIndexNodeObject(const KSIconIndexNode& node);

// Raises "<class> cannot be observed by a nil object" when `observer` is
// nullptr: the rule of every observer table of the icon tree.
void KSAssertObserverGiven(const void* observer, const Object& observed);
