/*
 * Turns the number of an unlock request into a checked KSUnlockSource, and a checked source into
 * the backlight change source the UI library pairs with it.
 */
#include "workspace/KSLockSource.h"

#include "base/KSLog.h"
#include "kestrineui/KSUIUnlockSource.h"

std::optional<KSUnlockSource> KSUnlockSourceFromValue(std::int32_t value) {
    // Every enumerator is listed, so that a new one cannot be refused by mistake.
    const auto source = static_cast<KSUnlockSource>(value);
    switch (source) {
    case KSUnlockSource::None:
    case KSUnlockSource::LockButton:
    case KSUnlockSource::Keyboard:
    case KSUnlockSource::Cover:
    case KSUnlockSource::NotificationCenter:
    case KSUnlockSource::LiftToWake:
    case KSUnlockSource::ResetOrRestore:
    case KSUnlockSource::Corvid:
    case KSUnlockSource::Plugin:
    case KSUnlockSource::Workspace:
    case KSUnlockSource::Notification:
    case KSUnlockSource::HomeButton:
    case KSUnlockSource::VolumeButtons:
    case KSUnlockSource::SideSwitch:
    case KSUnlockSource::Passcode:
    case KSUnlockSource::Assistant:
    case KSUnlockSource::AppUnlock:
    case KSUnlockSource::DaemonRequest:
    case KSUnlockSource::DaemonRequestWithPasscode:
    case KSUnlockSource::ChargingAccessory:
    case KSUnlockSource::ExternalChargingAccessory:
    case KSUnlockSource::Tessel:
    case KSUnlockSource::DeviceUnlockRequest:
        return source;
    }
    KSLogCommon().error("Refusing unknown unlock source %d", value);
    return std::nullopt;
}

std::int64_t KSBacklightChangeSourceForUnlockSource(KSUnlockSource source) {
    // The conversion takes the raw number, so the enumerator values must stay those the UI library
    // knows.
    return KSUIConvertUnlockSourceToBacklightChangeSource(KSUnlockSourceValue(source));
}
