#pragma once

#include "graphics/InterfaceOrientation.h"

// The frame of reference of interactive system gestures: a gesture locks the
// interface orientation as it starts, refreshes the hold while it moves and
// clears it when it ends; a hold not refreshed for 3 s stops counting but is
// not cleared. Main thread only.

// The locked orientation while its hold lasts, else the active interface orientation.
TKInterfaceOrientation KSSystemGestureInterfaceOrientation();
// Locks only when none is locked (expired or not).
void KSSystemGestureLockOrientation(TKInterfaceOrientation orientation);
// Locks, replacing any locked orientation.
void KSSystemGestureSetLockedOrientation(TKInterfaceOrientation orientation);
void KSSystemGestureRefreshOrientationLock();
void KSSystemGestureUnlockOrientation();
// Whether an orientation is locked, whether or not its hold has expired.
bool KSSystemGestureIsOrientationLocked();
