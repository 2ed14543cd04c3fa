#pragma once

#include "base/KSVolumeButtonRepeater.h"
#include "base/KSVolumeEventHandling.h"

#include "audio/AudioSystemController.h"
#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class SystemNotificationCenter;
class KSApplication;
class KSSStatusBarStyleOverridesAssertion;
struct NowPlayingState;

class RWSHIDEvent;

// Posted in process, with the controller, when the external screen was read again.
inline constexpr std::string_view KSScreenSharingStatusChangedNotificationName =
    "KSScreenSharingStatusChangedNotification";

// The shell's side of media playback and the ringer: it follows the
// platform's now-playing service (which application plays, its queue, its
// activity), sends media commands to the now-playing application, carries the
// media volume and the ringer's mute state, answers questions about audio
// routes and shows the screen-sharing and video-out status-bar bands. The
// media volume is the audio system's "Audio/Video" volume; the controller's
// own changes reach it coalesced and do not echo back as its change notice.
// A registry singleton; main thread only.
class KSMediaController final : public Object, public KSVolumeEventHandling {
public:
    // How long a volume change waits, so that a burst of changes (a slider
    // being dragged) reaches the audio system as one.
    static constexpr double kVolumeCommitDelay = 0.07;
    // The media volume before anyone changed it.
    static constexpr float kDefaultVolume = AudioSystemController::kInitialVolume;

    // Over the device's audio system and system-wide notification centre.
    static std::shared_ptr<KSMediaController> create();

    KSMediaController(std::weak_ptr<AudioSystemController> audio,
                      std::weak_ptr<SystemNotificationCenter> systemCenter)
        : _audio(std::move(audio)), _systemCenter(std::move(systemCenter)) {}
    ~KSMediaController() override;

    // The audio system's "Audio/Video" volume (0 to 1), 0 while every sound
    // is muted. The ringer switch leaves it alone:
    // a silenced ringer mutes rings and alerts, not the media playing.
    float volume() const;
    // The same, counting a change that waits for its commit.
    float volumeIncludingPendingChange() const {
        return _pendingVolume.value_or(volume());
    }
    // Remembers `volume` (held to 0...1; one that is not a number is logged
    // and ignored) as the pending change and, unless a commit is
    // already waiting, commits the pending change after kVolumeCommitDelay.
    void setVolume(float volume);
    // The volume buttons as media-volume steps with their repeat, while the
    // lock screen's media controls take them; a volume-up press first
    // acknowledges the EU volume limit's warning when it shows.
    void handleVolumeEvent(const std::shared_ptr<const RWSHIDEvent>& event) override;
    void increaseVolume() { _volumeButtons.increaseVolume(); }
    void decreaseVolume() { _volumeButtons.decreaseVolume(); }
    void cancelVolumeEvent() override { _volumeButtons.cancelVolumeEvent(); }

    // Whether the now-playing application plays; a change posts
    // "KSMediaNowPlayingChangedNotification" in process and is the latest
    // media activity. Once something has played, the now-playing
    // information stays and a stop leaves the media paused. The now-playing
    // service's reports come this way; so does a pause the shell makes itself.
    bool isPlaying() const { return _playing; }
    void setPlaying(bool playing);
    bool isPaused() const { return !_playing && (_hasNowPlayingInfo || hasTrack()); }

    // Whether `application` may count as the one playing: it is in front
    // (states 8 and 32), or it plays audio in the background (states 4 and 2).
    static bool applicationCanBeConsideredNowPlaying(const KSApplication& application);
    // The running application whose process the now-playing service names, or none.
    std::shared_ptr<KSApplication> nowPlayingApplication() const;
    std::int32_t nowPlayingProcessPID() const { return _nowPlayingProcessPID; }
    void setNowPlayingProcessPID(std::int32_t pid) { _nowPlayingProcessPID = pid; }
    // The now-playing info ("isFirstTrack", "isLastTrack") while the shell's
    // now-playing process is this controller's; none otherwise.
    std::optional<Value::Dictionary> nowPlayingInfo() const;
    // Stores `info` and posts "KSMediaNowPlayingChangedNotification" unless
    // it equals the stored one (none never equals none).
    void setNowPlayingInfo(std::optional<Value::Dictionary> info);
    bool hasTrack() const { return nowPlayingInfo().has_value(); }
    bool isFirstTrack() const { return _trackFlag("isFirstTrack"); }
    bool isLastTrack() const { return _trackFlag("isLastTrack"); }

    // Media commands to the now-playing application; each answers whether
    // the command was sent. None is sent while the main display's policy
    // refuses media commands, or for a direction of 0.
    bool play() { return _sendMediaCommand(0); }
    bool pause() { return _sendMediaCommand(1); }
    bool togglePlayPause() { return _sendMediaCommand(2); }
    bool stop() { return _sendMediaCommand(3); }
    bool toggleShuffle() { return _sendMediaCommand(6); }
    bool toggleRepeat() { return _sendMediaCommand(7); }
    bool beginSeek(std::int32_t direction) { return _sendDirectionalCommand(direction, 8, 10); }
    bool endSeek(std::int32_t direction) { return _sendDirectionalCommand(direction, 9, 11); }
    bool skipFifteenSeconds(std::int32_t direction) { return _sendDirectionalCommand(direction, 17, 18); }
    bool likeTrack() { return _sendMediaCommand(21); }
    bool banTrack() { return _sendMediaCommand(22); }
    bool addTrackToWishList() { return _sendMediaCommand(23); }
    bool changeTrack(std::int32_t direction) { return _sendDirectionalCommand(direction, 109, 110); }
    bool setPlaybackSpeed(std::int32_t speed);
    // Tells the music application, when it runs, to restart its playback timeout.
    static void sendResetPlaybackTimeoutCommand();

    // While set, the volume HUD never shows for the media category.
    bool suppressHUD() const { return _suppressHUD; }
    void setSuppressHUD(bool suppress);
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
    // The route sound plays through takes volume changes.
    bool volumeControlIsAvailable() const {
        return AudioSystemController::sharedInstance()->currentRouteHasVolumeControl();
    }
    // A route can be picked besides the device's own receiver and speaker.
    bool routeOtherThanHandsetIsAvailable() const;
    bool isRingerMuted() const { return _ringerMuted; }
    // The system-wide state of the ringer: 1 while it rings, 0 while muted.
    static constexpr const char* kRingerStateNotification = "com.orvane.kestrine.ringerstate";
    // Posted in process when the ringer is muted or unmuted.
    static constexpr std::string_view kRingerChangedNotification = "KSRingerChangedNotification";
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
    bool _sendMediaCommand(std::uint32_t command);
    bool _sendDirectionalCommand(std::int32_t direction, std::uint32_t forward, std::uint32_t backward) {
        return direction > 0 ? _sendMediaCommand(forward) : direction < 0 && _sendMediaCommand(backward);
    }
    bool _trackFlag(const char* key) const;
    // The now-playing service's report, handed out by what changed.
    void _nowPlayingServiceChanged();
    void _nowPlayingInfoChanged(const NowPlayingState& state);
    void _nowPlayingPIDChanged(const NowPlayingState& state);
    void _nowPlayingAppIsPlayingDidChange(const NowPlayingState& state);
    void _applicationActivityStatusDidChange(const NowPlayingState& state);
    // The application object's rule for taking the info of a process.
    void _offerNowPlayingInfoForProcess(std::optional<Value::Dictionary> info, std::int32_t pid);
    void _commitVolumeChange();
    void _cancelPendingVolumeChange();
    void _changeVolumeBy(float delta);
    // The audio system's report of a volume change: a change of the media
    // volume from outside is announced; the controller's own are not.
    void _systemVolumeChanged(const Value& info);
    // The audio system's soft mute, the ringer's while the side switch locks rotation.
    void _softMuteChanged(const Value& userInfo);
    void _registerForAudioSystemNotifications();
    KSVolumeButtonRepeater::Steps _volumeButtonSteps();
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

    // Commits of this controller whose notices are still to be ignored.
    std::int32_t _manualVolumeChangeCount = 0;
    std::optional<float> _pendingVolume;
    KSVolumeButtonRepeater _volumeButtons{"KSMediaController", _volumeButtonSteps()};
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
    std::optional<Value::Dictionary> _nowPlayingInfo;
    std::int32_t _nowPlayingProcessPID = 0;
    std::int32_t _lastNowPlayingAppPID = 0;
    bool _suppressHUD = false;
    // What the now-playing service reported last.
    std::shared_ptr<const NowPlayingState> _lastNowPlayingState;
    // The device's: either may go first at the end of a run.
    std::weak_ptr<AudioSystemController> _audio;
    std::weak_ptr<SystemNotificationCenter> _systemCenter;
};
