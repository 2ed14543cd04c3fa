#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string_view>

// A notification request of the clock is an alarm when its user info holds a
// non-empty string under kClockAlarmIdentifierKey; the others are its timers.
inline constexpr std::string_view kClockAlarmIdentifierKey = "ClockAlarmIdentifier";
// A running countdown timer names itself with a non-empty string under this key.
inline constexpr std::string_view kClockTimerIdentifierKey = "ClockTimerIdentifier";
// An alarm's request that a snooze made holds true under this key.
inline constexpr std::string_view kClockAlarmIsFromSnoozeKey = "ClockAlarmIsFromSnooze";
// The wake alarm of the sleep schedule, and its bedtime reminder, hold true under these.
inline constexpr std::string_view kClockAlarmIsSleepAlarmKey = "ClockAlarmIsSleepAlarm";
inline constexpr std::string_view kClockSleepAlarmIsBedtimeKey = "ClockSleepAlarmIsBedtime";
// What a fired request asks of the device, each true when asked: it may be
// snoozed, media pauses, the device locks.
inline constexpr std::string_view kClockAlarmIsSnoozeableKey = "ClockAlarmIsSnoozeable";
inline constexpr std::string_view kClockShouldPauseMediaKey = "ClockShouldPauseMedia";
inline constexpr std::string_view kClockShouldLockDeviceKey = "ClockShouldLockDevice";
// The tone the request plays (a tone identifier), and its vibration; no tone and no
// media-library item: silent.
inline constexpr std::string_view kClockToneIdentifierKey = "ClockToneIdentifier";
inline constexpr std::string_view kClockVibrationIdentifierKey = "ClockVibrationIdentifier";
// The tone's loudness (a number from 0 to 1; absent: the alert's own volume) and a
// song of the media library chosen as the tone (its item identifier, a number).
inline constexpr std::string_view kClockToneAudioVolumeKey = "ClockToneAudioVolume";
inline constexpr std::string_view kClockToneMediaLibraryItemIdentifierKey = "ClockToneMediaLibraryItemIdentifier";
// Where the clock application opens on its alarms (1), bedtime (2) and timers (4).
inline constexpr std::string_view kClockAlarmsURL = "clock-alarm:";
inline constexpr std::string_view kClockBedtimeURL = "clock-sleep-alarm:";
inline constexpr std::string_view kClockTimersURL = "clock-timer:";

// The clock's timer manager: it keeps the timer shortcut item of the clock's
// icon in step with the running timer when asked. While the program installs
// none there is no shortcut item to keep. Main thread.
class ClockTimerManager : public Object {
public:
    static void install(std::shared_ptr<ClockTimerManager> manager);

    // Asks the installed manager to bring the shortcut item up to date.
    static void updateTimerShortcutItem();

    virtual void timerShortcutItemNeedsUpdate() = 0;
};
