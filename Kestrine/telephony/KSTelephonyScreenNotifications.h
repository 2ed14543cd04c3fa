#pragma once

#include <string_view>

// The telephony notices on which the backlight lights the screen and restarts
// its idle timer, all posted in process without an object: the call or video
// call on screen, or the call's audio, changed (lit as for a full-screen
// alert); the modem reports a change of the emergency call-back mode, posted
// before the report is read (lit as for the shell's own request).
inline constexpr std::string_view KSTelephonyCallUIDidChangeNotification = "KSTelephonyCallUIDidChangeNotification";
inline constexpr std::string_view KSTelephonyEmergencyCallbackModeReportedNotification =
    "KSTelephonyEmergencyCallbackModeReportedNotification";
