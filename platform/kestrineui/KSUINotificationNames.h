#pragma once

#include <string_view>

// In-process notifications shared across the shell and the libraries beside it.

// The proximity sensor's state changed; the user info holds the state under
// kKSNotificationKeyState (non-zero: an object is near). No object.
inline constexpr std::string_view KSProximityDidChangeNotification = "KSProximityDidChangeNotification";

// The user-info key of a notification's state.
inline constexpr std::string_view kKSNotificationKeyState = "KSNotificationKeyState";
