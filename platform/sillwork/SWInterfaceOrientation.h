#pragma once

#include "graphics/InterfaceOrientation.h"

// True for the four orientations 1 to 4; values read from elsewhere (a
// client's settings, a request) may hold anything.
bool SWInterfaceOrientationIsValid(TKInterfaceOrientation orientation);
