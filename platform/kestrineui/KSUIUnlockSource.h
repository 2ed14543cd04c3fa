#pragma once

#include <cstdint>
#include <string>

// Unlock sources and intents: who asks for an unlock, and what for.

// "LockButton", "Keyboard", ... "DeviceUnlockRequest"; "Unknown (<n>)" for any other value.
inline std::string StringFromUnlockSource(std::int32_t source) {
    static const char* const names[] = {
        "None",          "LockButton",        "Keyboard",         "SmartCover",    "NotificationCenter",
        "LiftToWake",    "ResetRestore",      "Corvid",           "Plugin",        "Workspace",
        "Notification",  "HomeButton",        "VolumeButton",     "HUD",           "Passcode",
        "Assistant",     "AppUnlock",         "DaemonUndim",      "Unknown (18)",  "Unknown (19)",
        "ChargingAccessory", "Unknown (21)",  "Tessel",           "DeviceUnlockRequest",
    };
    if (source >= 0 && source < static_cast<std::int32_t>(sizeof(names) / sizeof(names[0]))) {
        return names[source];
    }
    return "Unknown (" + std::to_string(source) + ")";
}

// "None", "DismissOnly", "AuthenticateOnly", "AuthenticateAndDismiss"; "Unknown (<n>)" otherwise.
inline std::string StringFromUnlockIntent(std::int32_t intent) {
    switch (intent) {
    case 0: return "None";
    case 1: return "DismissOnly";
    case 2: return "AuthenticateOnly";
    case 3: return "AuthenticateAndDismiss";
    default: return "Unknown (" + std::to_string(intent) + ")";
    }
}

// The backlight change source (the backlight controller's numbering) that
// stands for an unlock source: the buttons, keyboard, cover, lift to wake,
// car, plug-in, notifications and charging accessory have their own; every
// other source is a request of the shell (19).
inline std::int64_t KSUIConvertUnlockSourceToBacklightChangeSource(std::int32_t source) {
    switch (source) {
    case 1: return 3;   // lock button
    case 2: return 6;   // keyboard
    case 3: return 7;   // cover accessory
    case 4: return 22;  // notification centre
    case 5: return 20;  // lift to wake
    case 7: return 11;  // car
    case 8: return 10;  // plug-in
    case 10: return 12; // notification
    case 11: return 2;  // home button
    case 12: return 4;  // volume buttons
    case 17: return 17; // a daemon's undim request
    case 20: return 24; // charging accessory
    default: return 19;
    }
}
