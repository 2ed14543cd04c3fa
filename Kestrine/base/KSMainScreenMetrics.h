#pragma once

#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"

// The main screen's bounds and pixel density.

// The main screen's bounds turned into the interface orientation (the
// bounding box of the turned rect; orientations that are not valid do not turn).
Rect KSMainScreenBoundsForOrientation(TKInterfaceOrientation orientation);
// The main screen's height in points, portrait (0 without a main screen).
double KSMainScreenHeight();
// The device's own screen pitch in pixels per inch (0 when the device does not say).
unsigned long KSMainScreenPitch();
// A pitch from the scale alone: 132 points per inch on a tablet, 163 on a phone.
unsigned long KSEstimatedMainScreenPitch();
