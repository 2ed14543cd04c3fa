#pragma once

#include "graphics/Geometry.h"

// The layouts the shell's applications launch into, for what is drawn ahead
// of a launch. Safe from any thread.

// Whether the device lays a narrow side application out beside the primary
// one: it answers the side-application capability.
bool KSLayoutSupportsSideLayoutRole();
// The width of a narrow side element, in points.
double KSLayoutDefaultSideLayoutElementWidth();
// The size a phone-only application launches at on a tablet: the base phone screen.
Size KSPhoneOnPadFallbackLaunchSize();
