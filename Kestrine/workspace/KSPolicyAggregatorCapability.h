#pragma once

#include <cstdint>

// The features the shell asks about before it lets them act: the questions a
// display's capability policy (assistant/KSPolicyAggregator) answers, and
// that the main workspace's assistant provider relays for the main display.
enum class KSPolicyAggregatorCapability : std::int64_t {
    SuggestedApplication = 1,
    LockScreenBulletin = 2,
    UnlockToPluginSpecifiedApplication = 3,
    AssistantEnabled = 4,
    Assistant = 5,
    SendMediaCommand = 6,
    SystemGesture = 7,
    VoiceControl = 8,
    Quesa = 9,
    LockScreenCameraSupported = 10,
    LockScreenCamera = 11,
    NotificationCenter = 12,
    ControlCenter = 13,
    Logout = 14,
    LoginWindow = 15,
    HomeScreenEditing = 16,
    Screenshot = 17,
    CommandTab = 18,
    LockScreenControlCenter = 19,
    LockScreenNotificationCenter = 20,
    LockScreenTodayView = 21,
    TodayView = 22,
    LiftToWake = 23,
};
