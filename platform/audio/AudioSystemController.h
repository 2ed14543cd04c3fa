#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Posted in process (object: the controller, no user info) when the active
// audio route changes.
inline constexpr std::string_view AudioSystemControllerActiveAudioRouteDidChangeNotification =
    "AudioSystemControllerActiveAudioRouteDidChangeNotification";

// Posted in process (object: the controller) when a process starts or stops
// recording. User info: kAudioSystemControllerIsRecordingKey (bool) and
// kAudioSystemControllerRecordingPIDKey (integer process id, 0 for none).
inline constexpr std::string_view AudioSystemControllerRecordingStateDidChangeNotification =
    "AudioSystemControllerRecordingStateDidChangeNotification";
inline constexpr std::string_view kAudioSystemControllerIsRecordingKey = "IsRecording";
inline constexpr std::string_view kAudioSystemControllerRecordingPIDKey = "RecordingPID";

// Posted in process (object: the controller) when a volume changed or a
// change was refused. User info: kAudioSystemControllerChangeReasonKey (one
// of the reasons below), kAudioSystemControllerAudioCategoryKey (the volume
// category) and kAudioSystemControllerVolumeKey (the volume it now has).
inline constexpr std::string_view AudioSystemControllerVolumeDidChangeNotification =
    "AudioSystemControllerVolumeDidChangeNotification";
inline constexpr std::string_view kAudioSystemControllerChangeReasonKey = "ChangeReason";
inline constexpr std::string_view kAudioSystemControllerAudioCategoryKey = "AudioCategory";
inline constexpr std::string_view kAudioSystemControllerVolumeKey = "Volume";
// Posted in process (object: the controller, no user info) when full mute is
// switched on or off.
inline constexpr std::string_view AudioSystemControllerFullMuteDidChangeNotification =
    "AudioSystemControllerFullMuteDidChangeNotification";
// Posted in process (object: the controller) when soft mute is switched on or
// off. User info: kAudioSystemControllerSoftMuteKey (bool).
inline constexpr std::string_view AudioSystemControllerSoftMuteDidChangeNotification =
    "AudioSystemControllerSoftMuteDidChangeNotification";
inline constexpr std::string_view kAudioSystemControllerSoftMuteKey = "SoftMute";
// Posted in process (object: the controller) when the EU volume limit or
// its enforcement changes. User info: kAudioSystemControllerEUVolumeLimitKey
// (a number; absent for no limit), kAudioSystemControllerEUVolumeLimitEnforcedKey (bool).
inline constexpr std::string_view AudioSystemControllerEUVolumeLimitDidChangeNotification =
    "AudioSystemControllerEUVolumeLimitDidChangeNotification";
inline constexpr std::string_view AudioSystemControllerEUVolumeEnforcementDidChangeNotification =
    "AudioSystemControllerEUVolumeEnforcementDidChangeNotification";
inline constexpr std::string_view kAudioSystemControllerEUVolumeLimitKey = "EUVolumeLimit";
inline constexpr std::string_view kAudioSystemControllerEUVolumeLimitEnforcedKey = "EUVolumeLimitEnforced";
// Posted in process (object: the controller, no user info) when an audio
// category becomes active or the last one goes; a change of the now-playing
// application's playback is the now-playing service's own notification.
inline constexpr std::string_view AudioSystemControllerSomeClientIsPlayingDidChangeNotification =
    "AudioSystemControllerSomeClientIsPlayingDidChangeNotification";
// Posted in process (object: the controller) when the connection to the
// audio server was lost and made again: observers and attributes are to be
// read anew.
inline constexpr std::string_view AudioSystemControllerServerConnectionDiedNotification =
    "AudioSystemControllerServerConnectionDiedNotification";
// Posted in process (object: the controller) when a process plays audio that
// the ringer switch silences, though it would usually be heard. User info:
// kAudioSystemControllerUnusuallyMutedAudioPIDKey (integer process id).
inline constexpr std::string_view AudioSystemControllerUnusuallyMutedAudioIsPlayingNotification =
    "AudioSystemControllerUnusuallyMutedAudioIsPlayingNotification";
inline constexpr std::string_view kAudioSystemControllerUnusuallyMutedAudioPIDKey = "UnusuallyMutedAudioPID";

// The system's audio routing as the shell's process sees it: the route
// sound plays through ("Speaker", "Headphone", ...), the category of the
// audio playing now ("Ringtone", "PhoneCall", ...; empty while none plays),
// the volume of each volume category and the EU volume limit. The route,
// the category, the EU values and the server's death are changed by
// simulation (a headset plugged in or out, a call); volumes change through
// the calls below, and each change is posted later on the main queue, as
// the audio server reports back. A registry singleton; main thread only.
class AudioSystemController final : public Object {
public:
    // The volume category of media playback, and the one volume buttons
    // change while nothing else plays.
    static constexpr const char* kMediaVolumeCategory = "Audio/Video";
    static constexpr const char* kRingtoneCategory = "Ringtone";
    // Every volume category starts at this volume.
    static constexpr float kInitialVolume = 0.5f;
    // Change reasons.
    static constexpr const char* kExplicitVolumeChange = "ExplicitVolumeChange";
    static constexpr const char* kRouteChange = "RouteChange";
    static constexpr const char* kFullMuteChange = "FullMuteChange";
    static constexpr const char* kCannotExceedEUVolumeLimit = "CannotExceedEUVolumeLimit";

    static std::shared_ptr<AudioSystemController> sharedInstance();

    // The volume category that the volume buttons change now: the category
    // of the audio playing, else the media category.
    std::string activeVolumeCategory() const;
    // The volume category of an audio category ("MediaPlayback" plays in
    // the media category).
    static std::string volumeCategoryForAudioCategory(const std::string& audioCategory);
    float volumeForCategory(const std::string& category) const;
    // Sets the category's volume (held to 0...1) and posts the change with
    // the reason "ExplicitVolumeChange"; false for a volume that is not a
    // number. A media volume above an enforced EU limit is refused (posted
    // with "CannotExceedEUVolumeLimit") until the user is allowed past it.
    bool setVolumeForCategory(float volume, const std::string& category);
    // Changes the active category's volume (`fallbackCategory` when there is
    // none) by `delta`, as setVolumeForCategory does; answers whether it
    // changed, with the category and the volume it now has.
    bool changeActiveCategoryVolumeBy(float delta, const std::string& fallbackCategory, std::string& category,
                                      float& newVolume);
    // Whether the route sound plays through now takes volume changes (a
    // line-out adapter does not). Set by simulation.
    bool currentRouteHasVolumeControl() const { return _currentRouteHasVolumeControl; }
    void setCurrentRouteHasVolumeControl(bool hasControl) { _currentRouteHasVolumeControl = hasControl; }
    // Audio plays somewhere: a category is active or the now-playing
    // application plays.
    bool isAudioPlayingSomewhere() const;

    // The EU volume limit (0 to 1; none for no limit) and whether the
    // system enforces it. Set by simulation; each change is posted.
    const std::optional<float>& EUVolumeLimit() const { return _euVolumeLimit; }
    void setEUVolumeLimit(std::optional<float> limit);
    bool isEUVolumeLimitEnforced() const { return _euVolumeLimitEnforced; }
    void setEUVolumeLimitEnforced(bool enforced);
    // The device was made for the EU region. Set by simulation.
    bool isEUDevice() const { return _euDevice; }
    void setEUDevice(bool euDevice) { _euDevice = euDevice; }
    // The user acknowledged the warning: media volumes may pass the limit
    // until enforcement is switched on again.
    void allowUserToExceedEUVolumeLimit() { _userMayExceedEUVolumeLimit = true; }
    // Simulation: the audio server went away and came back.
    void simulateServerConnectionDeath();
    // Simulation: `pid` plays audio that the ringer switch mutes.
    void simulateUnusuallyMutedAudioPlayingForPID(std::int32_t pid);

    const std::string& activeAudioRoute() const { return _activeAudioRoute; }
    // Posts the change, only when there is one.
    void setActiveAudioRoute(std::string route);
    const std::string& activeAudioCategory() const { return _activeAudioCategory; }
    // Posts the some-client-is-playing change when a category comes or goes.
    void setActiveAudioCategory(std::string category);
    // The process recording audio, 0 when none does.
    std::int32_t recordingPID() const { return _recordingPID; }
    // Simulation: `pid` starts recording (0: recording stops). Posts the
    // change, only when there is one.
    void setRecordingPID(std::int32_t pid);
    // Every sound of the device silenced at once (the mute key's), whatever
    // the volumes.
    bool isFullMuted() const { return _fullMuted; }
    // Posts the full-mute change and the media volume's, for the reason
    // "FullMuteChange", only when there is one.
    void setFullMuted(bool muted);
    // The ringer's and alerts' silence set by the audio system itself (while the
    // side switch serves another purpose, it is what silences them).
    bool isSoftMuted() const { return _softMuted; }
    // Posts the soft-mute change, only when there is one.
    void setSoftMuted(bool muted);

private:
    void _postVolumeChange(const std::string& category, const char* reason);

    std::string _activeAudioRoute = "Speaker";
    std::string _activeAudioCategory;
    std::int32_t _recordingPID = 0;
    bool _fullMuted = false;
    bool _softMuted = false;
    std::map<std::string, float> _volumes;
    bool _currentRouteHasVolumeControl = true;
    std::optional<float> _euVolumeLimit;
    bool _euVolumeLimitEnforced = false;
    bool _euDevice = false;
    bool _userMayExceedEUVolumeLimit = false;
};
