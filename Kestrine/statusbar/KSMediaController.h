#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>

// The shell's side of media playback and the ringer. So far it carries the
// media volume and the ringer's mute state. The platform has no audio system
// yet, so the controller keeps the volume of the "Audio/Video" category
// itself until one exists. A registry singleton; main thread only.
class KSMediaController final : public Object {
public:
    // How long a volume change waits, so that a burst of changes (a slider
    // being dragged) reaches the audio system as one.
    static constexpr double kVolumeCommitDelay = 0.07;
    // The volume while the audio system has reported none.
    static constexpr float kDefaultVolume = 0.5f;

    static std::shared_ptr<KSMediaController> sharedInstance();
    static std::shared_ptr<KSMediaController> sharedInstanceIfExists();

    // 0 while the ringer is muted, else the "Audio/Video" volume (0 to 1).
    float volume() const;
    // The same, counting a change that waits for its commit.
    float volumeIncludingPendingChange() const {
        return _ringerMuted ? 0.0f : _pendingVolume.value_or(volume());
    }
    // Remembers `volume` (held to 0...1; one that is not a number is logged
    // and ignored) as the pending change and, unless a commit is
    // already waiting, commits the pending change after kVolumeCommitDelay.
    void setVolume(float volume);

    // Whether media is playing now; a change posts
    // "KSMediaNowPlayingChangedNotification" in process and is the latest
    // media activity. Once something has played, the now-playing
    // information stays and a stop leaves the media paused.
    bool isPlaying() const { return _playing; }
    void setPlaying(bool playing);
    bool isPaused() const { return !_playing && _hasNowPlayingInfo; }
    const std::optional<Date>& lastActivityDate() const { return _lastActivityDate; }
    // Whether the now-playing application's activity is active; a change posts
    // "KSMediaApplicationActivityDidBeginNotification" or "...DidEndNotification".
    bool isApplicationActivityActive() const { return _applicationActivityActive; }
    void setApplicationActivityActive(bool active);
    // The screen is shared to a wireless display (from the device's external screen).
    bool isScreenSharing() const;
    // No route is picked: the device's own receiver and speaker play.
    bool handsetRouteIsSelected() const;
    // The identifier of the route audio goes along now; empty for the device's own.
    std::string nameOfPickedRoute() const;
    bool wirelessDisplayRouteIsPicked() const { return isScreenSharing(); }
    bool isRingerMuted() const { return _ringerMuted; }
    // Posts "KSRingerChangedNotification" in process when the state changes.
    void setRingerMuted(bool muted);

private:
    void _commitPendingVolume();

    std::optional<float> _audioVideoVolume;
    std::optional<float> _pendingVolume;
    bool _commitScheduled = false;
    bool _ringerMuted = false;
    bool _playing = false;
    bool _hasNowPlayingInfo = false;
    bool _applicationActivityActive = false;
    std::optional<Date> _lastActivityDate;
};
