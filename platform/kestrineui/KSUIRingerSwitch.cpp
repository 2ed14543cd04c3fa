/*
 * Answers whether the device has a side switch and whether it serves as the rotation lock, from a
 * device capability and a preference.
 */
#include "kestrineui/KSUIRingerSwitch.h"

#include "deviceinfo/DeviceInfo.h"
#include "foundation/UserDefaults.h"

namespace {

constexpr std::string_view kRingerSwitchCapability = "ringer-switch";
constexpr std::string_view kShellDomain = "com.orvane.kestrine";
constexpr std::string_view kUseSwitchAsOrientationLockKey = "useHardwareSwitchAsOrientationLock";

} // namespace

bool KSUIHasHIDRingerSwitch() {
    // A missing or non-boolean answer counts as no switch.
    return DeviceInfo::capabilityAnswer(kRingerSwitchCapability).asBool().value_or(false);
}

bool KSUIUseHIDRingerAsOrientationLock() {
    // The preference is read only when the switch exists.
    return KSUIHasHIDRingerSwitch() &&
           UserDefaults::forDomain(kShellDomain)->boolForKey(kUseSwitchAsOrientationLockKey);
}
