#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Why the backlight changes: every request to light, dim or darken the main
// display names one, and the controller decides by it. Values 0-28.
using KSBacklightChangeSource = std::int64_t;

enum : KSBacklightChangeSource {
    KSBacklightChangeSourceInvalid = 0,
    KSBacklightChangeSourceProgrammatic = 1,
    KSBacklightChangeSourceHomeButton = 2,
    KSBacklightChangeSourceLockButton = 3,
    KSBacklightChangeSourceVolumeButton = 4,
    KSBacklightChangeSourceOtherButton = 5,
    KSBacklightChangeSourceKeyboard = 6,
    KSBacklightChangeSourceFennickCover = 7,
    KSBacklightChangeSourceIdleTimer = 8,
    KSBacklightChangeSourceTouch = 9,
    KSBacklightChangeSourcePlugin = 10,
    KSBacklightChangeSourceCar = 11,
    KSBacklightChangeSourceNotification = 12,
    KSBacklightChangeSourceProx = 13,
    KSBacklightChangeSourceVeska = 14,
    KSBacklightChangeSourceBoot = 15,
    KSBacklightChangeSourcePocketState = 16,
    KSBacklightChangeSourceExternalRequest = 17,
    KSBacklightChangeSourceExternalAppRequest = 18,
    KSBacklightChangeSourceKestrineRequest = 19,
    KSBacklightChangeSourceLiftToWake = 20,
    KSBacklightChangeSourceLogout = 21,
    KSBacklightChangeSourceNotificationCenter = 22,
    KSBacklightChangeSourceACPowerChange = 23,
    KSBacklightChangeSourceChargingAccessoryChange = 24,
    KSBacklightChangeSourceRestoring = 25,
    KSBacklightChangeSourceFullScreenAlert = 26,
    KSBacklightChangeSourceLanguageChange = 27,
    KSBacklightChangeSourceUnknownUserEvent = 28,
};

// "invalid", "programmatic", "home button", ... "unknown user event"; nothing
// for a value outside 0-28.
std::optional<std::string> KSBacklightChangeSourceDescription(KSBacklightChangeSource source);

// Whether the source is the user's own hand or a sensor (buttons, keyboard,
// cover, touch, car, prox, pocket state, lift to wake), which may light the
// screen even while a spurious-undimming assertion is held.
bool KSBacklightChangeSourceIsPhysical(KSBacklightChangeSource source);
