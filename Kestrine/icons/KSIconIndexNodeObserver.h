#pragma once

#include "icons/KSNodeIdentifier.h"

#include <memory>

class KSIconIndexNode;

// Hears when node identifiers come or go at or below an icon-tree node.
class KSIconIndexNodeObserver {
public:
    virtual ~KSIconIndexNodeObserver() = default;

    virtual void nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>& node,
                                                    const KSNodeIdentifierSet& identifiers) = 0;
    virtual void nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>& node,
                                                       const KSNodeIdentifierSet& identifiers) = 0;
};
