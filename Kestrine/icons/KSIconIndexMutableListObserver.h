#pragma once

#include "icons/KSNodeIdentifier.h"

class KSIconIndexMutableList;

// The owner of an index list hears which identifiers the list comes to
// contain or stops containing (the sets may be empty).
class KSIconIndexMutableListObserver {
public:
    virtual ~KSIconIndexMutableListObserver() = default;

    virtual void listDidAddContainedNodeIdentifiers(KSIconIndexMutableList& list,
                                                    const KSNodeIdentifierSet& identifiers) = 0;
    virtual void listDidRemoveContainedNodeIdentifiers(KSIconIndexMutableList& list,
                                                       const KSNodeIdentifierSet& identifiers) = 0;
};
