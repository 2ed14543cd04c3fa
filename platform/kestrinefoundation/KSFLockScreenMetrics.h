#pragma once

#include "graphics/Geometry.h"

// Where the older lock screen puts its texts and buttons, in points. The
// values are the same on every device class except where a tablet's larger
// screen asks for more room.
class KSFLockScreenMetrics {
public:
    static double slideToUnlockFontSize();
    // Around the slide-to-unlock text inside the main page.
    static EdgeInsets slideToUnlockInsets();
    // Extra lift of the text while nothing dims the page behind it.
    static double slideToUnlockOverlayMargin();
    // Baseline of the time, measured from the top of the main page.
    static double dateViewBaselineY();
    // From the bottom trailing corner to the logout button.
    static EdgeInsets logoutInsets();
    // Around the device-information text between the texts and the grabbers.
    static EdgeInsets deviceInformationInsets();
    // Around the notification list inside its view: none on a phone, a margin
    // on each side on a tablet.
    static EdgeInsets notificationListInsets();
    // From the bottom corners to the corner grabbers.
    static double slideUpGrabberInset();
};
