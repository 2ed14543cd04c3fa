#pragma once

#include "foundation/Object.h"

#include <atomic>
#include <cstdint>
#include <memory>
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

// Posted in process (object: the controller, no user info) when audio starts
// playing somewhere on the device, or the last of it stops.
inline constexpr std::string_view AudioSystemControllerSomeClientIsPlayingDidChangeNotification =
    "AudioSystemControllerSomeClientIsPlayingDidChangeNotification";
// Posted in process (object: the controller) when the connection to the audio
// server was lost; observers register again.
inline constexpr std::string_view AudioSystemControllerServerConnectionDiedNotification =
    "AudioSystemControllerServerConnectionDiedNotification";

// The system's audio routing as the shell's process sees it: the route
// sound plays through ("Speaker", "Headphone", ...) and the category of the
// audio playing now ("Ringtone", "PhoneCall", ...; empty while none plays).
// Both are changed by simulation (a headset plugged in or out, a call). A registry singleton; main
// thread only.
class AudioSystemController final : public Object {
public:
    static std::shared_ptr<AudioSystemController> sharedInstance();

    const std::string& activeAudioRoute() const { return _activeAudioRoute; }
    // Posts the change, only when there is one.
    void setActiveAudioRoute(std::string route);
    const std::string& activeAudioCategory() const { return _activeAudioCategory; }
    void setActiveAudioCategory(std::string category);
    // The process recording audio, 0 when none does.
    std::int32_t recordingPID() const { return _recordingPID; }
    // Simulation: `pid` starts recording (0: recording stops). Posts the
    // change, only when there is one.
    void setRecordingPID(std::int32_t pid);
    // Every sound of the device silenced at once (the mute key's), whatever
    // the volumes.
    bool isFullMuted() const { return _fullMuted; }
    void setFullMuted(bool muted) { _fullMuted = muted; }
    // Some process plays audio now. Safe from any thread.
    bool isSomeClientPlaying() const { return _someClientPlaying.load(); }
    // Simulation: posts the change, only when there is one.
    void setSomeClientPlaying(bool playing);
    // Simulation: the audio server went away and came back.
    void _serverConnectionDied();

private:
    std::string _activeAudioRoute = "Speaker";
    std::string _activeAudioCategory;
    std::int32_t _recordingPID = 0;
    bool _fullMuted = false;
    std::atomic<bool> _someClientPlaying{false};
};
