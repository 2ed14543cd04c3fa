#pragma once

#include "rearward/RWSDeviceOrientationEvent.h"

#include "graphics/InterfaceOrientation.h"

#include <optional>
#include <string>

// The event server's orientation calls (RWSOrientationService), recorded in
// its history (RWSHistory) under the names given. Main thread.

RWSDeviceOrientation RWHIDServicesGetCurrentDeviceOrientation();
RWSDeviceOrientation RWHIDServicesGetNonFlatDeviceOrientation();

// "orientationLock"
void RWSHIDServicesLockOrientation(TKInterfaceOrientation orientation, bool userLocked);
// "orientationUnlock"
void RWSHIDServicesUnlockOrientation();
// Whether the orientation is locked; the locked orientation goes through
// `outOrientation` when given (Unknown while unlocked).
bool RWSHIDServicesIsOrientationLockedWithOrientation(TKInterfaceOrientation* outOrientation);

// "orientationEventsClient": who receives device-orientation events, and whether it wants them.
void RWSHIDServicesSetOrientationEventsClient(const std::optional<std::string>& client, bool enabled);
// "deviceInterfaceOrientation": the interface orientation the shell shows.
void RWSHIDServicesSetDeviceInterfaceOrientation(TKInterfaceOrientation orientation);
