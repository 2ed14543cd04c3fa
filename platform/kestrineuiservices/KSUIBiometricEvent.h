#pragma once

#include <cstdint>
#include <string>

// The events of the fingerprint sensor, as the UI services library numbers them.
using KSUIBiometricEvent = std::uint64_t;

constexpr KSUIBiometricEvent KSUIBiometricEventFingerOff = 0;
constexpr KSUIBiometricEvent KSUIBiometricEventFingerOn = 1;
constexpr KSUIBiometricEvent KSUIBiometricEventFingerDetectStart = 2;
constexpr KSUIBiometricEvent KSUIBiometricEventFingerDetectEnd = 3;
constexpr KSUIBiometricEvent KSUIBiometricEventMatch = 4;
constexpr KSUIBiometricEvent KSUIBiometricEventPasscodeRequiredAfterTimeout = 5;
constexpr KSUIBiometricEvent KSUIBiometricEventPasscodeRequiredAfterReboot = 6;
constexpr KSUIBiometricEvent KSUIBiometricEventPasscodeRequiredByPolicy = 7;
constexpr KSUIBiometricEvent KSUIBiometricEventPasscodeRequiredAfterLockout = 8;
constexpr KSUIBiometricEvent KSUIBiometricEventMatchFailed = 9;
constexpr KSUIBiometricEvent KSUIBiometricEventMatchFailedRepeatedly = 10;
constexpr KSUIBiometricEvent KSUIBiometricEventPasscodeRequiredRemotely = 11;

// The events after which only the passcode unlocks.
bool KSUIBiometricEventRequiresPasscode(KSUIBiometricEvent event);
bool KSUIBiometricEventIsMatchFailure(KSUIBiometricEvent event);
// "FingerOff", "FingerOn", ...; "Unknown(<number>)" for any other number.
std::string KSUIBiometricEventDescription(KSUIBiometricEvent event);
