/*
 * Answers questions about icon formats, taking sizes from the shared metrics object and scale and
 * device class from the main screen.
 */
#include "icons/KSIconImageFormat.h"

#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "icons/KSIconImageFormatMetrics.h"
#include "toolkit/TKScreen.h"

// One comparison covers both ends: -1 converts to the largest unsigned value and fails just as 17
// does.
bool KSIconImageFormatIsValid(int format) {
    // Compared as unsigned so that negative formats are out of range too.
    return static_cast<unsigned>(format) < static_cast<unsigned>(KSIconImageFormatCount);
}

Size KSIconImageSizeForFormat(int format) {
    return KSShellServices::current().icons().iconImageFormatMetrics()->imageSizeForFormat(format);
}

Rect KSIconImageVisibleBoundsForFormat(int format) {
    return KSShellServices::current().icons().iconImageFormatMetrics()->visibleBoundsForFormat(format);
}

Size KSIconImageVisibleSizeForFormat(int format) {
    return KSIconImageVisibleBoundsForFormat(format).size;
}

double KSScaleForIconImageFormat(int) {
    return TKScreen::mainScreen()->scale();
}

// A screen exactly 1024 points high does not count as large.
bool KSIconDeviceIsLargeTablet() { return KSDeviceIsTablet() && TKScreen::mainScreen()->bounds().height() > 1024; }
