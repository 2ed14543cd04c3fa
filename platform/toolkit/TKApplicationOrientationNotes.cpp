#include "toolkit/TKApplicationOrientationNotes.h"

#include "foundation/SingletonRegistry.h"
#include "toolkit/TKSoftwareKeyboard.h"

std::shared_ptr<TKApplicationOrientationNotes> TKApplicationOrientationNotes::sharedInstance() {
    return SharedInstance<TKApplicationOrientationNotes>::get(
        [] { return std::make_shared<TKApplicationOrientationNotes>(); });
}

void TKApplicationOrientationNotes::noteActiveInterfaceOrientationWillChangeToOrientation(
    TKInterfaceOrientation orientation) {
    _changing = true;
    _pendingOrientation = orientation;
}

void TKApplicationOrientationNotes::noteActiveInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
    TKInterfaceOrientation orientation, double duration, TKInterfaceOrientation fromOrientation) {
    _changing = false;
    _activeInterfaceOrientation = orientation;
    _lastFromOrientation = fromOrientation;
    _lastRotationDuration = duration;
    TKSoftwareKeyboard::sharedInstance()->setInterfaceOrientation(orientation);
}
