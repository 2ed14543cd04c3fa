/*
 * Keeps a car display's gesture manager to one gesture type, turning every other type down, and
 * raises when it is given no display or one that is not a car's.
 */
#include "car/KSCorvidSystemGestureManager.h"

#include "hardware/KSSystemGestureType.h"

#include "foundation/InternalInconsistencyException.h"
#include "welkin/WKSDisplay.h"

namespace {

// Runs before the base constructor, which so gets a checked display.
std::shared_ptr<WKSDisplay> requiredCarDisplay(std::shared_ptr<WKSDisplay> display) {
    if (!display || !display->isCarDisplay()) {
        RaiseInternalInconsistency("Creating this class requires a car display");
    }
    return display;
}

} // namespace

KSCorvidSystemGestureManager::KSCorvidSystemGestureManager(std::shared_ptr<WKSDisplay> display)
    : KSSystemGestureManager(requiredCarDisplay(std::move(display))) {}

bool KSCorvidSystemGestureManager::_shouldEnableSystemGestureWithType(KSSystemGestureType type) const {
    return type == KSSystemGestureTypeRoadlinkBannerDismiss;
}
