/*
 * Answers questions about ringtones, the calendar alarm and vibration by asking the source afresh
 * on each call, since nothing is cached here. Stored settings come from the shell's local sound
 * defaults, tones from the tones service, and the mute state from the media controller.
 */
#include "backlight/KSSoundPreferences.h"

#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "statusbar/KSMediaController.h"

#include "audio/TonesAndVibrationsService.h"

namespace {

std::shared_ptr<KSSoundDefaults> soundDefaults() {
    return KSShellServices::current().base().localDefaults()->soundDefaults();
}

// With no media controller yet, the ringer counts as not muted, so vibrateWhenRinging decides.
bool ringerIsMuted() {
    auto mediaController = KSShellServices::current().statusBar().mediaControllerIfExists();
    return mediaController && mediaController->isRingerMuted();
}

} // namespace

std::optional<std::string> KSSoundPreferences::calendarAlarmPath() {
    return soundDefaults()->calendarAlarmPath();
}

std::optional<std::string> KSSoundPreferences::ringtoneIdentifier() {
    return TonesAndVibrationsService::sharedInstance()->currentToneIdentifierForAlertType(
        TonesAndVibrationsService::kAlertTypeRingtone);
}

std::optional<std::string> KSSoundPreferences::ringtonePath() {
    const std::optional<std::string> identifier = ringtoneIdentifier();
    // Without an identifier the service is not asked for a path, and the caller gets nullopt.
    return identifier
               ? TonesAndVibrationsService::sharedInstance()->filePathForToneIdentifier(*identifier, nullptr)
               : std::nullopt;
}

bool KSSoundPreferences::vibrateWhenRinging() {
    return soundDefaults()->vibrateWhenRinging();
}

bool KSSoundPreferences::vibrateWhenSilent() {
    return soundDefaults()->vibrateWhenSilent();
}

bool KSSoundPreferences::shouldVibrateForCurrentRingerState() {
    return shouldVibrateForCurrentRingerStateWithAudioCategory(std::nullopt);
}

bool KSSoundPreferences::shouldVibrateForCurrentRingerStateWithAudioCategory(
    const std::optional<std::string>& category) {
    // An empty optional never equals a string, so the nullopt passed by
    // shouldVibrateForCurrentRingerState falls through to the ringer's state.
    if (category == "EmergencyAlert") {
        return true;
    }
    return ringerIsMuted() ? vibrateWhenSilent() : vibrateWhenRinging();
}
