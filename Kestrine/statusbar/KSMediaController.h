#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class KSSStatusBarStyleOverridesAssertion;

// Posted in process, with the controller, when the external screen was read again.
inline constexpr std::string_view KSScreenSharingStatusChangedNotificationName =
    "KSScreenSharingStatusChangedNotification";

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

    KSMediaController() = default;
    ~KSMediaController() override;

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
    // Media commands for the application that plays, each answering whether
    // it was sent: nothing is sent while the main display's policy refuses
    // media commands, and a directional command with direction 0 sends
    // nothing. A send the now-playing service refuses is logged.
    bool play() { return _sendMediaCommand(0); }
    bool pause() { return _sendMediaCommand(1); }
    bool togglePlayPause() { return _sendMediaCommand(2); }
    bool stop() { return _sendMediaCommand(3); }
    bool toggleShuffle() { return _sendMediaCommand(6); }
    bool toggleRepeat() { return _sendMediaCommand(7); }
    bool beginSeek(std::int32_t direction) { return _sendDirectionalMediaCommand(direction, 8, 10); }
    bool endSeek(std::int32_t direction) { return _sendDirectionalMediaCommand(direction, 9, 11); }
    bool skipFifteenSeconds(std::int32_t direction) { return _sendDirectionalMediaCommand(direction, 17, 18); }
    bool likeTrack() { return _sendMediaCommand(21); }
    bool banTrack() { return _sendMediaCommand(22); }
    bool addTrackToWishList() { return _sendMediaCommand(23); }
    bool changeTrack(std::int32_t direction) { return _sendDirectionalMediaCommand(direction, 109, 110); }
    // 0, 1 or 2, under the same policy.
    bool setPlaybackSpeed(std::int32_t speed);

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
    // The system-wide state of the ringer: 1 while it rings, 0 while muted.
    static constexpr const char* kRingerStateNotification = "com.orvane.kestrine.ringerstate";
    // On a change (and always the first time), publishes the state
    // system-wide, posts "KSRingerChangedNotification" in process and saves
    // it for the next start.
    void setRingerMuted(bool muted);
    // The state saved by the last change, for the next start.
    bool lastSavedRingerMutedState() const;

    // The status-bar band while the screen is shared to a wireless display:
    // it comes on when sharing starts, stays while the device is locked and
    // goes 30 seconds after the last update once unlocked (at once when
    // sharing stops or the status-bar preference suppresses it).
    static constexpr std::uint32_t kScreenSharingStyleOverride = 32;
    static constexpr double kScreenSharingBandDuration = 30;
    // The band for 10 seconds after a wired video adapter was attached.
    static constexpr std::uint32_t kVideoOutStyleOverride = 512;
    static constexpr double kVideoOutBandDuration = 10;
    static constexpr const char* kVideoOutAdapterConnectedNotification = "DisplayPort30PinAdapterConnected";
    void updateScreenSharingStatusBarStyleOverride();
    bool holdsScreenSharingStatusBarStyleOverride() const {
        return _screenSharingStatusBarStyleOverrideAssertion != nullptr;
    }
    bool holdsVideoOutStatusBarStyleOverride() const {
        return _videoOutStatusBarStyleOverrideAssertion != nullptr;
    }

private:
    void _commitPendingVolume();
    static bool _mediaCommandsAllowed();
    bool _sendMediaCommand(std::uint32_t command);
    bool _sendDirectionalMediaCommand(std::int32_t direction, std::uint32_t forward, std::uint32_t backward) {
        return direction != 0 && _sendMediaCommand(direction > 0 ? forward : backward);
    }
    void _startObserving();
    void _updateAVRoutes();
    void _clearScreenSharingStatusBarStyleOverride();
    void _startVideoOutStatusBarStyleOverride();
    void _clearVideoOutStatusBarStyleOverride();
    // Runs `clear` after `duration` unless the band's timer is started again or dropped first.
    void _startBandTimer(std::uint64_t KSMediaController::*timer, double duration,
                         void (KSMediaController::*clear)());
    // A band of this shell's own, cleared again when the service drops it.
    std::shared_ptr<KSSStatusBarStyleOverridesAssertion>
    _acquireBand(std::uint32_t styleOverride, const char* failure, void (KSMediaController::*clear)());

    std::optional<float> _audioVideoVolume;
    std::optional<float> _pendingVolume;
    bool _commitScheduled = false;
    bool _ringerMuted = false;
    // The system-wide ringer state's token; -1 until the first change.
    int _ringerStateToken = -1;
    bool _screenSharing = false;
    std::shared_ptr<KSSStatusBarStyleOverridesAssertion> _screenSharingStatusBarStyleOverrideAssertion;
    std::shared_ptr<KSSStatusBarStyleOverridesAssertion> _videoOutStatusBarStyleOverrideAssertion;
    // A band's timer runs while its number is the one it was started with.
    std::uint64_t _screenSharingTimer = 0;
    std::uint64_t _videoOutTimer = 0;
    bool _videoOutTimerRunning = false;
    int _videoOutAdapterToken = -1;
    bool _playing = false;
    bool _hasNowPlayingInfo = false;
    bool _applicationActivityActive = false;
    std::optional<Date> _lastActivityDate;
};
