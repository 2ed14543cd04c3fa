/*
 * Answers layout questions from one device capability and two fixed sizes. The side element's
 * width is returned whether or not the device supports the side role.
 */
#include "kestrineuiservices/KSLayoutFunctions.h"

#include "deviceinfo/DeviceInfo.h"

namespace {

constexpr const char* kSideApplicationCapability = "trellis-side-app";
constexpr double kSideLayoutElementWidth = 320;
constexpr Size kBasePhoneScreenSize{320, 480};

} // namespace

bool KSLayoutSupportsSideLayoutRole() {
    // A missing or non-boolean answer means no support.
    return DeviceInfo::capabilityAnswer(kSideApplicationCapability).asBool().value_or(false);
}

double KSLayoutDefaultSideLayoutElementWidth() {
    return kSideLayoutElementWidth;
}

Size KSPhoneOnPadFallbackLaunchSize() {
    return kBasePhoneScreenSize;
}
