/*
 * Answers from three sources: the main screen object for bounds and height, the device's
 * capabilities for its own pitch, and the screen scale for an estimated one. Nothing is kept here,
 * so each call asks again.
 */
#include "base/KSMainScreenMetrics.h"

#include "base/KSDeviceClass.h"
#include "base/KSScreenScale.h"
#include "deviceinfo/DeviceInfo.h"
#include "toolkit/TKScreen.h"

Rect KSMainScreenBoundsForOrientation(TKInterfaceOrientation orientation) {
    return TKInterfaceOrientationTransform(orientation).applyToRect(TKScreen::mainScreen()->bounds());
}

double KSMainScreenHeight() {
    const std::shared_ptr<TKScreen> screen = TKScreen::mainScreen();
    return screen ? screen->bounds().size.height : 0;
}

unsigned long KSMainScreenPitch() {
    return DeviceInfo::capabilityAnswer("main-screen-pitch").unsignedIntegerValue();
}

unsigned long KSEstimatedMainScreenPitch() {
    constexpr double kTabletPointsPerInch = 132.0;
    constexpr double kPhonePointsPerInch = 163.0;
    const double pointsPerInch = KSDeviceIsTablet() ? kTabletPointsPerInch : kPhonePointsPerInch;
    // The product is cut to a whole number: at scale 2 a phone gives 326 and a tablet 264.
    return static_cast<unsigned long>(KSScreenScale() * pointsPerInch);
}
