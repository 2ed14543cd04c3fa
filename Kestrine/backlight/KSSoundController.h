#pragma once

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "kestrineui/KSUISound.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class AudioPlayerController;
class AudioPlayerItem;
class RunLoopTimer;
class ToneAlert;

// Sound environments: the device's own, and a car screen's.
inline constexpr std::int64_t KSSoundEnvironmentDevice = 1;
inline constexpr std::int64_t KSSoundEnvironmentCar = 2;

// Told when a sound begins and ends; both optional.
class KSSoundControllerObserver {
public:
    virtual ~KSSoundControllerObserver() = default;
    virtual void soundDidBeginPlaying(const std::shared_ptr<KSUISound>&) {}
    virtual void soundDidFinishPlaying(const std::shared_ptr<KSUISound>&) {}
};

// The shell's one player of system sounds, ringtones, alert tones, songs and
// feedback events. Every playing sound is registered so that it can be
// stopped; at most one media sound (ringtone, media item, song) plays at a
// time. A sound that ends, however it ends, runs its completion once and
// observers hear of it; while everything is being stopped those calls wait
// until the state is clean. A volume press or the ringer being muted stops
// everything. A registry singleton; main thread only.
class KSSoundController final : public Object {
public:
    static std::shared_ptr<KSSoundController> create();

    KSSoundController() = default;
    ~KSSoundController() override;

    // Whether the sound started. A sound whose environments lack the one
    // allowed now (the car's while a car screen is attached, else the
    // device's) is not played; its completion is dropped.
    bool playSoundEnvironmentsCompletion(const std::shared_ptr<KSUISound>& sound, std::int64_t environments,
                                         KSUISound::CompletionBlock completion);
    bool playSoundWithDefaultEnvironment(const std::shared_ptr<KSUISound>& sound);
    bool stopSound(const std::shared_ptr<KSUISound>& sound);
    // Whether anything was playing (or the tones service stopped anything).
    bool stopAllSounds();
    bool isPlaying(const std::shared_ptr<KSUISound>& sound) const;
    bool isPlayingAnySound() const;

    void addObserver(const std::shared_ptr<KSSoundControllerObserver>& observer);
    void removeObserver(const std::shared_ptr<KSSoundControllerObserver>& observer);

    // A volume key went down: stops every sound; true when that consumed the press.
    bool handleVolumeButtonDownEvent();

private:
    void _startObserving();
    bool _playSystemSound(const std::shared_ptr<KSUISound>& sound);
    bool _playRingtone(const std::shared_ptr<KSUISound>& sound);
    bool _playSong(const std::shared_ptr<KSUISound>& sound);
    bool _playAudioPlayerItemForSound(const std::shared_ptr<AudioPlayerItem>& item,
                                      const std::shared_ptr<KSUISound>& sound);
    bool _playToneAlert(const std::shared_ptr<KSUISound>& sound);
    bool _playFeedback(const std::shared_ptr<KSUISound>& sound);
    void _cleanupSystemSoundAndKill(std::uint32_t soundID, bool kill);
    void _cleanupToneAlertForSoundAndKill(const std::shared_ptr<KSUISound>& sound, bool kill);
    void _killAudioPlayerController();
    void _maxDurationReachedForAudioPlayerController();
    void _ringerStateChanged();
    void _soundDidStartPlaying(const std::shared_ptr<KSUISound>& sound);
    void _soundDidFinishPlaying(const std::shared_ptr<KSUISound>& sound);
    void _beginPendingCallbacksBlock();
    void _endPendingCallbacksBlock();
    void _enqueueCallback(std::function<void()> callback);

    std::map<std::uint32_t, std::shared_ptr<KSUISound>> _soundsBySystemSoundIDs;
    std::shared_ptr<AudioPlayerController> _avController;
    std::shared_ptr<KSUISound> _avControllerSound;
    std::shared_ptr<RunLoopTimer> _avControllerMaxDurationTimer;
    std::shared_ptr<Object> _avControllerObserver;
    std::map<std::shared_ptr<KSUISound>, std::shared_ptr<ToneAlert>> _toneAlertsBySounds;
    std::map<std::shared_ptr<ToneAlert>, std::shared_ptr<KSUISound>> _soundsByToneAlerts;
    ObserverList<KSSoundControllerObserver> _observers;
    std::uint64_t _pendingCallbacks = 0;
    std::vector<std::function<void()>> _pendedCallbacks;
    std::shared_ptr<Object> _ringerObserver;
};
