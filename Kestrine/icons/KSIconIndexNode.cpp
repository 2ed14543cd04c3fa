/*
 * Turns an icon-tree node into the object behind it and raises when an observer is missing.
 */
#include "icons/KSIconIndexNode.h"

#include "foundation/InternalInconsistencyException.h"

const Object& KSIconIndexNodeObject(const KSIconIndexNode& node) {
    // Throws std::bad_cast for a node that is not an Object.
    return dynamic_cast<const Object&>(node);
}

void KSAssertObserverGiven(const void* observer, const Object& observed) {
    if (!observer) {
        RaiseInternalInconsistency(observed.className() + " cannot be observed by a nil object");
    }
}
