#pragma once

#include <optional>
#include <string>

// The ringer-related sound preferences: the sound group of the shell's local
// defaults and the device's tones. Class-level only; main thread.
class KSSoundPreferences final {
public:
    KSSoundPreferences() = delete;

    static std::optional<std::string> calendarAlarmPath();
    // The current ringtone's identifier, and its file.
    static std::optional<std::string> ringtoneIdentifier();
    static std::optional<std::string> ringtonePath();
    static bool vibrateWhenRinging();
    static bool vibrateWhenSilent();
    static bool shouldVibrateForCurrentRingerState();
    // An emergency alert always vibrates; otherwise the preference of the
    // ringer's state (silent or ringing) decides.
    static bool
    shouldVibrateForCurrentRingerStateWithAudioCategory(const std::optional<std::string>& category);
};
