#pragma once

#include "graphics/Geometry.h"

// An icon image format names one size variant of icon artwork. Formats 0 to
// 16 are valid; any other value has a zero image size and a zero visible
// rectangle. Format 2 is every main-screen location's (the icon view's
// default), 0 and 1 the application switcher's on a phone and a tablet, 8 the
// car display's. The sizes come from the icon artwork
// (KSIconImageFormatMetrics), asked once per format.

inline constexpr int KSIconImageFormatCount = 17;

bool KSIconImageFormatIsValid(int format);

// The image size of the format, in points.
Size KSIconImageSizeForFormat(int format);
// The visible part of the format's image, in the image's own coordinates.
Rect KSIconImageVisibleBoundsForFormat(int format);
// The size of KSIconImageVisibleBoundsForFormat.
Size KSIconImageVisibleSizeForFormat(int format);

// The scale a format is drawn at: the main screen's. The car formats (8 and
// 9) are meant for the car screen's scale, which the platform does not
// describe yet, so they share the main screen's.
double KSScaleForIconImageFormat(int format);

// A tablet whose main screen is more than 1024 points high: its icon artwork
// and accessories have sizes of their own.
bool KSIconDeviceIsLargeTablet();
