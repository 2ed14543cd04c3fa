/*
 * Tests a snapshot against the criteria one after another; the first that refuses it ends the
 * test, and passing them all admits it.
 */
#include "vistage/VGApplicationSnapshotPredicate.h"

#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGVersion.h"

#include "sillwork/SWFloat.h"

bool VGApplicationSnapshotPredicate::evaluateWithSnapshot(const VGApplicationSnapshot& snapshot) const {
    if (_name && snapshot.name() != _name) {
        return false;
    }
    if ((snapshot.contentTypeMask() & _contentTypeMask) == 0) {
        return false;
    }
    if (!VGStatusBarStateMaskMatchesSettings(_statusBarStateMask, snapshot.statusBarSettings())) {
        return false;
    }
    if (_imageScale && !SWFloatEqualToFloat(snapshot.imageScale(), *_imageScale)) {
        return false;
    }
    if (_referenceSize != Size{} && snapshot.referenceSize() != _referenceSize) {
        return false;
    }
    // A missing version on either side admits the image. On a "9.3" system, one requiring "10.0"
    // compares as 1 and is refused.
    return !_requiredOSVersion || !snapshot.requiredOSVersion() ||
           VGCompareVersions(*snapshot.requiredOSVersion(), *_requiredOSVersion) <= 0;
}
