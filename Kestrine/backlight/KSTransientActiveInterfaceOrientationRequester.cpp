/*
 * Builds one orientation entry and raises an internal inconsistency when its reason is empty.
 */
#include "backlight/KSTransientActiveInterfaceOrientationRequester.h"

#include "foundation/InternalInconsistencyException.h"

KSTransientActiveInterfaceOrientationRequester::KSTransientActiveInterfaceOrientationRequester(
    TKInterfaceOrientation orientation, std::string reason)
    : _orientation(orientation), _reason(std::move(reason)) {
    // Tests the member because the parameter has already been moved from.
    if (_reason.empty()) {
        RaiseInternalInconsistency("A reason is required to create a KSTransientActiveInterfaceOrientationRequester.");
    }
}
