#pragma once

#include "graphics/InterfaceOrientation.h"

// The event server's display calls (RWSDisplayState), recorded in its
// history (RWSHistory) under the names given. Main thread.

// "screenBlanked"
void RWSDisplayServicesSetScreenBlanked(bool blanked);
// "screenWillUnblank"
void RWSDisplayServicesWillUnblank();

bool RWSDisplayServicesDisplayIsTethered();
// Whether the shell must set its tether preferences now, before any
// notification: the display is tethered already.
bool RWSDisplayServicesTetherPrefsNeedImmediateUpdate();
// "displayTetheredOrientationNotificationsDisabled"
void RWSDisplayServicesSetTetheredOrientationNotificationsDisabled(bool disabled);
// "displayTetheredOrientation": only a change is recorded.
void RWSDisplayServicesUpdateTetheredDisplayOrientationIfNecessary(TKInterfaceOrientation orientation);
// "displayMirroredOrientation"
void RWSDisplayServicesSetMirroredDisplayOrientation(TKInterfaceOrientation orientation);
