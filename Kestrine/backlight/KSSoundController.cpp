/*
 * Starts each sound on the back end its type selects and tracks it there: system sounds by
 * resolved ID, tone alerts in two mirrored maps, and ringtones, media items and songs in a single
 * audio player slot. When a tracked sound ends, by itself, by a stop or by its time limit, a
 * cleanup method removes the tracking first and then calls _soundDidFinishPlaying, which runs the
 * completion and tells the observers. stopAllSounds holds these callbacks back until everything is
 * torn down. The tracking state belongs to the main thread.
 */
#include "backlight/KSSoundController.h"

#include "backlight/KSSoundPreferences.h"
#include "base/KSCorvidScreenAttachment.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "statusbar/KSMediaController.h"

#include "audio/AudioPlayerController.h"
#include "audio/AudioPlayerItem.h"
#include "audio/SystemSoundServices.h"
#include "audio/TonesAndVibrationsService.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKFeedbackEventBehavior.h"

#include <utility>

namespace {

constexpr std::string_view kRingerChangedNotification = "KSRingerChangedNotification";

// Yields one environment, not a combination: while a car screen is attached, the car's takes the
// place of the device's.
std::int64_t allowedEnvironment() {
    return KSCorvidScreenIsAttachedAnyThread() ? KSSoundEnvironmentCar : KSSoundEnvironmentDevice;
}

std::string describe(const std::shared_ptr<KSUISound>& sound) {
    return sound ? sound->description() : "(null)";
}

} // namespace

std::shared_ptr<KSSoundController> KSSoundController::create() {
    KS_ASSERT_MAIN_THREAD();
    auto controller = std::make_shared<KSSoundController>();
    // Observing needs a weak pointer to the controller, which can't be had inside the constructor.
    controller->_startObserving();
    return controller;
}

std::shared_ptr<KSSoundController> KSBacklightServices::soundController() {
    return _made(_soundController, &KSSoundController::create);
}

// The observer and timer callbacks hold weak pointers, so one that still arrives finds no
// controller and does nothing. Removing them here ends the registrations themselves.
KSSoundController::~KSSoundController() {
    if (_avControllerObserver) {
        NotificationCenter::defaultCenter()->removeObserver(_avControllerObserver);
    }
    if (_avControllerMaxDurationTimer) {
        _avControllerMaxDurationTimer->invalidate();
    }
    if (_ringerObserver) {
        NotificationCenter::defaultCenter()->removeObserver(_ringerObserver);
    }
}

void KSSoundController::_startObserving() {
    // Weak, because the notification centre keeps the block, and a strong pointer in it would keep
    // the controller alive for as long.
    std::weak_ptr<KSSoundController> weakSelf = sharedFromThis<KSSoundController>();
    _ringerObserver = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(kRingerChangedNotification), nullptr, nullptr, [weakSelf](const Notification&) {
            if (auto self = weakSelf.lock()) {
                self->_ringerStateChanged();
            }
        });
}

// Returns true once the sound has been started. On false the completion is dropped without being
// run, so the return value is the caller's one sign of failure.
bool KSSoundController::playSoundEnvironmentsCompletion(const std::shared_ptr<KSUISound>& sound,
                                                        std::int64_t environments,
                                                        KSUISound::CompletionBlock completion) {
    KS_ASSERT_MAIN_THREAD();
    if (!sound) {
        return false;
    }
    const std::int64_t allowed = allowedEnvironment();
    // environments is a bit mask, and one bit shared with the current environment is enough.
    if ((environments & allowed) == 0) {
        KSLogSound().info("KSSoundController: not playing sound - environments=%i allowed=%i -> %{public}@",
                          environments, allowed, describe(sound));
        return false;
    }
    KSLogSound().info("Play sound: %{public}@", describe(sound));
    // An earlier run of the same sound is ended first. The completion lives in the sound object,
    // so the old one has to be taken out and run, or queued, before the new one is stored there.
    stopSound(sound);
    bool played = false;
    switch (sound->soundType()) {
    case KSUISoundType::SystemSound:
        played = _playSystemSound(sound);
        break;
    case KSUISoundType::Ringtone:
        played = _playRingtone(sound);
        break;
    case KSUISoundType::MediaItem:
        played = _playAudioPlayerItemForSound(sound->avItem(), sound);
        break;
    case KSUISoundType::ToneAlert:
        played = _playToneAlert(sound);
        break;
    case KSUISoundType::Song:
        played = _playSong(sound);
        break;
    case KSUISoundType::Feedback:
        played = _playFeedback(sound);
        break;
    default:
        KSLogCommon().error("%s doesn't know how to play this sound type: %{public}@",
                            "-[KSSoundController playSound:environments:completion:]", describe(sound));
        break;
    }
    KSLogSound().log("KSSoundController: %{public}@ sound - environments=%i -> %{public}@",
                     played ? "played" : "failed to play", environments, describe(sound));
    if (!played) {
        return false;
    }
    // Stored after the start has succeeded, which keeps a failed start from leaving a completion
    // behind in the sound.
    sound->_setCompletionBlock(std::move(completion));
    _soundDidStartPlaying(sound);
    return true;
}

// Asks for the device environment alone and stores no completion.
bool KSSoundController::playSoundWithDefaultEnvironment(const std::shared_ptr<KSUISound>& sound) {
    return playSoundEnvironmentsCompletion(sound, KSSoundEnvironmentDevice, nullptr);
}

// Settles on one ID, clears whatever holds that ID, registers for its end and then plays. A file
// takes precedence over the sound's own ID, and the vibration ID is the last resort.
bool KSSoundController::_playSystemSound(const std::shared_ptr<KSUISound>& sound) {
    auto services = SystemSoundServices::sharedInstance();
    SystemSoundID soundID = sound->systemSoundID();
    if (sound->songPath()) {
        SystemSoundID fileSoundID = 0;
        // If the file can't be turned into an ID, the sound's own ID stays in use.
        if (services->createSystemSoundIDFromPath(*sound->songPath(), fileSoundID)) {
            soundID = fileSoundID;
        } else {
            KSLogCommon().error("No alert sound found at path '%{public}@'", *sound->songPath());
        }
    }
    // With no ID (0) but a pattern, the sound becomes a pure vibration. With an ID other than 0
    // that ID is kept, and the pattern is passed along when it plays.
    if (!sound->vibrationPattern().isNull() && soundID == 0) {
        soundID = kSystemSoundIDVibrate;
    }
    // The map has one place for an ID, and a different KSUISound may hold it. That sound is
    // stopped and reported as finished before its entry is overwritten.
    _cleanupSystemSoundAndKill(soundID, true);
    // The callback captures nothing and looks the controller up when it fires. It passes false
    // because the sound has already ended and needs no stopping.
    const bool registered = services->addSystemSoundCompletion(soundID, [](SystemSoundID finished) {
        if (auto controller = KSShellServices::current().backlight().soundControllerIfExists()) {
            controller->_cleanupSystemSoundAndKill(finished, false);
        }
    });
    // Without the callback the end of the sound would go unnoticed and its entry would stay, so it
    // is neither tracked nor played.
    if (!registered) {
        KSLogCommon().info("Failed to register a completion handler for sound: %{public}@", describe(sound));
        return false;
    }
    // isPlaying and stopSound search by this resolved ID, which can differ from systemSoundID when
    // a file or the vibration ID was used.
    sound->_setResolvedSoundID(soundID);
    // Entered before playback starts, so an early end finds its entry.
    _soundsBySystemSoundIDs[soundID] = sound;
    KSLogSound().info("Play SystemSoundID: %ul", soundID);
    services->playSystemSoundWithBehaviorAndVibrationPattern(soundID, sound->soundBehavior(),
                                                             sound->vibrationPattern());
    return true;
}

// A ringtone that can't be loaded isn't treated as a failure: item stays null, and the player is
// still built, with an empty queue and the sound's attributes and vibration settings.
bool KSSoundController::_playRingtone(const std::shared_ptr<KSUISound>& sound) {
    std::shared_ptr<AudioPlayerItem> item;
    if (const std::optional<std::string>& name = sound->ringtoneName()) {
        auto tones = TonesAndVibrationsService::sharedInstance();
        bool valid = false;
        const std::optional<std::string> path = tones->filePathForToneIdentifier(*name, &valid);
        // The identifier must be valid, have a path, and the file must exist on disk.
        if (valid && path && FileManager::fileExists(*path)) {
            item = tones->newMediaItemForToneIdentifier(*name);
        } else {
            KSLogCommon().error("Could not load ringtone '%{public}@' for sound -> %{public}@", *name,
                                describe(sound));
        }
    }
    return _playAudioPlayerItemForSound(item, sound);
}

bool KSSoundController::_playSong(const std::shared_ptr<KSUISound>& sound) {
    const std::optional<std::string>& path = sound->songPath();
    // This and the failed load below return before the player is touched, so a different sound
    // playing there goes on.
    if (!path || path->empty()) {
        return false;
    }
    std::string error;
    std::shared_ptr<AudioPlayerItem> item = AudioPlayerItem::itemWithPath(*path, &error);
    if (!item) {
        KSLogCommon().error("failed to correctly generate avItem from song path '%{public}@' - %{public}@",
                            *path, error);
        return false;
    }
    return _playAudioPlayerItemForSound(item, sound);
}

bool KSSoundController::_playAudioPlayerItemForSound(const std::shared_ptr<AudioPlayerItem>& item,
                                                     const std::shared_ptr<KSUISound>& sound) {
    // There is one player slot. Its present sound is ended and reported as finished before the new
    // player is set up.
    _killAudioPlayerController();
    std::vector<std::shared_ptr<AudioPlayerItem>> queue;
    if (item) {
        queue.push_back(item);
    }
    auto player = std::make_shared<AudioPlayerController>(std::move(queue));
    std::optional<std::string> audioCategory;
    for (const auto& [key, value] : sound->controllerAttributes().dictionaryValue()) {
        // Kept aside as well as forwarded, because the vibration decision below depends on the
        // category.
        if (key == kAudioPlayerAttributeAudioCategory) {
            audioCategory = value.asString();
        }
        // A refused attribute is logged and the sound plays without it.
        if (std::optional<std::string> error = player->setAttributeForKey(value, key)) {
            KSLogCommon().error("%s : Unable to set attribute key '%{public}@' to '%{public}@' -> %{public}@",
                                "-[KSSoundController _playAudioPlayerItem:forSound:]", key,
                                value.description(), *error);
        }
    }
    player->setRepeats(sound->isRepeating());
    if (sound->isRepeating()) {
        // Set after the sound's own attributes, so for a repeating sound it replaces any value
        // they gave for this key.
        player->setAttributeForKey(true, std::string(kAudioPlayerAttributeAllowsGaplessTransitions));
    }
    // A pattern alone isn't enough: the preferences must also allow vibration for the present
    // ringer state and this category.
    if (!sound->vibrationPattern().isNull() &&
        KSSoundPreferences::shouldVibrateForCurrentRingerStateWithAudioCategory(audioCategory)) {
        player->setVibrationPattern(sound->vibrationPattern());
        player->setVibrationEnabled(true);
    }
    // These fields are cleared together by _killAudioPlayerController. Overwriting one that is
    // still set would leave its observer or timer working for a player no longer tracked.
    KS_ASSERT(!_avController, "_avController should be nil");
    KS_ASSERT(!_avControllerSound, "_avControllerSound should be nil");
    KS_ASSERT(!_avControllerMaxDurationTimer, "_avControllerMaxDurationTimer should be nil");
    KS_ASSERT(!_avControllerObserver, "_avControllerObserver should be nil");
    _avController = player;
    _avControllerSound = sound;
    std::weak_ptr<KSSoundController> weakSelf = sharedFromThis<KSSoundController>();
    // Zero or a negative duration means no limit, and no timer is made.
    if (sound->maxDuration() > 0) {
        _avControllerMaxDurationTimer =
            RunLoopTimer::withTimeInterval(sound->maxDuration(), false, [weakSelf](RunLoopTimer&) {
                if (auto self = weakSelf.lock()) {
                    self->_maxDurationReachedForAudioPlayerController();
                }
            });
        // The common modes let the limit fire while the run loop is in a tracking mode too, such
        // as during a scroll.
        RunLoop::main().addTimerForMode(_avControllerMaxDurationTimer, RunLoopMode::Common);
    }
    // Registered for this player alone, so that item changes in another one don't end the sound.
    _avControllerObserver = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(AudioPlayerControllerItemWillChangeNotification), player, DispatchQueue::main(),
        [weakSelf](const Notification& notification) {
            auto self = weakSelf.lock();
            // A change that names a next item means playback goes on. Without one the queue has
            // run out, and the player is torn down as for a stop.
            if (!self || notification.userInfo().contains(kAudioPlayerControllerNextItemKey)) {
                return;
            }
            KSLogSound().info("Item will change with AudioPlayerController: %{public}@",
                              notification.object() ? notification.object()->description() : std::string());
            self->_killAudioPlayerController();
        });
    // Matched by endInterruptionWithStatus in _killAudioPlayerController.
    player->beginInterruption();
    KSLogSound().info("Play AudioPlayerItem %{public}@ with AudioPlayerController: %{public}@",
                      item ? item->description() : std::string("(null)"), player->description());
    player->play();
    return true;
}

bool KSSoundController::_playToneAlert(const std::shared_ptr<KSUISound>& sound) {
    std::shared_ptr<ToneAlert> alert = ToneAlert::alertWithConfiguration(sound->alertConfiguration());
    if (!alert) {
        return false;
    }
    // The maps below hold the sound while it is tracked, so the handler needs no strong pointer.
    std::weak_ptr<KSUISound> weakSound = sound;
    alert->playWithCompletionHandler(
        [weakSound](ToneAlertCompletionType type, const std::optional<std::string>& error) {
            // Moves the cleanup to the main queue, where the maps are used. Being asynchronous, it
            // also runs after the two entries below are made, even if the alert ends at once.
            DispatchQueue::main()->async([weakSound, type, error] {
                auto self = KSShellServices::current().backlight().soundControllerIfExists();
                auto sound = weakSound.lock();
                if (!self || !sound) {
                    return;
                }
                // A failed alert is logged and then cleaned up like a finished one, so the sound's
                // completion still runs.
                if (type == ToneAlertCompletionType::Failed) {
                    KSLogCommon().error("Tone alert for sound %{public}@ failed: %{public}@", describe(sound),
                                        error.value_or("(unknown error)"));
                }
                self->_cleanupToneAlertForSoundAndKill(sound, false);
            });
        });
    // The two maps mirror each other and must gain and lose their entries together; stopAllSounds
    // asserts that both end up empty.
    _toneAlertsBySounds[sound] = alert;
    _soundsByToneAlerts[alert] = sound;
    return true;
}

// The event is triggered and nothing is recorded, so isPlaying is false for a feedback sound even
// right after it has started.
bool KSSoundController::_playFeedback(const std::shared_ptr<KSUISound>& sound) {
    TKFeedbackEventBehavior::sharedInstance()->_privateEventOccurred(sound->eventType());
    return true;
}

bool KSSoundController::isPlaying(const std::shared_ptr<KSUISound>& sound) const {
    if (!sound) {
        return false;
    }
    switch (sound->soundType()) {
    case KSUISoundType::SystemSound: {
        const auto found = _soundsBySystemSoundIDs.find(sound->_resolvedSystemSoundID());
        // Finding the ID isn't enough: another sound that resolved to the same ID may have taken
        // the place since.
        return found != _soundsBySystemSoundIDs.end() && found->second == sound;
    }
    case KSUISoundType::ToneAlert:
        return _toneAlertsBySounds.contains(sound);
    case KSUISoundType::Ringtone:
    case KSUISoundType::MediaItem:
    case KSUISoundType::Song:
        // These types share the one player, so comparing with its current sound settles the
        // question.
        return _avControllerSound == sound;
    default:
        return false;
    }
}

bool KSSoundController::isPlayingAnySound() const {
    return _avControllerSound || !_soundsBySystemSoundIDs.empty() || !_toneAlertsBySounds.empty();
}

bool KSSoundController::stopSound(const std::shared_ptr<KSUISound>& sound) {
    KS_ASSERT_MAIN_THREAD();
    // Covers a null sound as well. Returning here means that no callbacks run for a sound that
    // isn't playing.
    if (!isPlaying(sound)) {
        return false;
    }
    KSLogSound().info("KSSoundController: stopping sound -> %{public}@", describe(sound));
    switch (sound->soundType()) {
    case KSUISoundType::SystemSound:
        _cleanupSystemSoundAndKill(sound->_resolvedSystemSoundID(), true);
        break;
    case KSUISoundType::ToneAlert:
        _cleanupToneAlertForSoundAndKill(sound, true);
        break;
    case KSUISoundType::Ringtone:
    case KSUISoundType::MediaItem:
    case KSUISoundType::Song:
        _killAudioPlayerController();
        break;
    case KSUISoundType::Feedback:
        break;
    default:
        KSLogCommon().error("%s doesn't know how to kill this sound type: %{public}@",
                            "-[KSSoundController stopSound:]", describe(sound));
        break;
    }
    return true;
}

// Returns whether anything was stopped, counting alerts that the tone service stopped beyond those
// tracked here.
bool KSSoundController::stopAllSounds() {
    KS_ASSERT_MAIN_THREAD();
    KSLogSound().info("KSSoundController: stopping all sounds");
    // Read before the teardown, which empties the state it looks at.
    const bool wasPlaying = isPlayingAnySound();
    // A completion may start a new sound. Run in the middle of the teardown it would change the
    // maps and trip the assertion below, so callbacks are queued until the end.
    _beginPendingCallbacksBlock();
    // The IDs are copied because the cleanup erases entries from the map being walked. The tone
    // alerts are copied below for the same reason.
    std::vector<std::uint32_t> soundIDs;
    for (const auto& [soundID, sound] : _soundsBySystemSoundIDs) {
        soundIDs.push_back(soundID);
    }
    for (std::uint32_t soundID : soundIDs) {
        _cleanupSystemSoundAndKill(soundID, true);
    }
    _killAudioPlayerController();
    const auto tones = _toneAlertsBySounds;
    for (const auto& [sound, alert] : tones) {
        // Passes false, since stopAllAlerts silences the alerts together afterwards; this step
        // just removes the tracking and queues the callbacks.
        _cleanupToneAlertForSoundAndKill(sound, false);
    }
    const bool stoppedAlerts = TonesAndVibrationsService::sharedInstance()->stopAllAlerts();
    KS_ASSERT(_soundsBySystemSoundIDs.empty() && !_avController && !_avControllerSound &&
                  _toneAlertsBySounds.empty() && _soundsByToneAlerts.empty(),
              "systemSounds=%@ : avSound=%@ (controller=%@) : tones=%@ (alerts=%@)");
    const bool stoppedAny = stoppedAlerts || wasPlaying;
    if (stoppedAny) {
        KSLogSound().info("KSSoundController: stopped all sounds");
    }
    // The queued callbacks run here, before the result is returned, unless an outer block is still
    // open.
    _endPendingCallbacksBlock();
    return stoppedAny;
}

void KSSoundController::_cleanupSystemSoundAndKill(std::uint32_t soundID, bool kill) {
    auto services = SystemSoundServices::sharedInstance();
    // Removed before the stop, so that stopping can't come back through the completion and clean
    // up twice.
    services->removeSystemSoundCompletion(soundID);
    if (kill) {
        services->stopSystemSound(soundID);
    }
    // An ID that isn't tracked is fine: _playSystemSound makes this call for its ID before every
    // start.
    if (auto found = _soundsBySystemSoundIDs.find(soundID); found != _soundsBySystemSoundIDs.end()) {
        std::shared_ptr<KSUISound> sound = found->second;
        // Erased before the finish is reported, so that a callback sees the sound as not playing
        // and may start it again. The local copy keeps the sound alive meanwhile.
        _soundsBySystemSoundIDs.erase(found);
        _soundDidFinishPlaying(sound);
    }
}

void KSSoundController::_cleanupToneAlertForSoundAndKill(const std::shared_ptr<KSUISound>& sound, bool kill) {
    const auto found = _toneAlertsBySounds.find(sound);
    // A sound that was already cleaned up ends here. An alert's handler arriving after a stop thus
    // causes no second finish.
    if (found == _toneAlertsBySounds.end()) {
        return;
    }
    std::shared_ptr<ToneAlert> alert = found->second;
    if (kill) {
        alert->stop();
    }
    _toneAlertsBySounds.erase(found);
    _soundsByToneAlerts.erase(alert);
    _soundDidFinishPlaying(sound);
}

// Can be called with nothing playing, as happens before the first player sound. Observer and timer
// go first so that neither fires for a player being shut down, and the finish is reported last,
// with the slot empty and free for a new sound.
void KSSoundController::_killAudioPlayerController() {
    KS_ASSERT(DispatchQueue::isMainThread(), "Must be used from main thread");
    KSLogSound().info("Stop %{public}@ with AudioPlayerController: %{public}@", describe(_avControllerSound),
                      _avController ? _avController->description() : std::string("(null)"));
    if (_avControllerObserver) {
        NotificationCenter::defaultCenter()->removeObserver(_avControllerObserver);
        _avControllerObserver.reset();
    }
    if (_avControllerMaxDurationTimer) {
        _avControllerMaxDurationTimer->invalidate();
        _avControllerMaxDurationTimer.reset();
    }
    // Taken out of the field before the player is stopped, but kept for the report at the end.
    std::shared_ptr<KSUISound> sound = std::move(_avControllerSound);
    _avControllerSound.reset();
    if (_avController) {
        _avController->pause();
        _avController->endInterruptionWithStatus(Value());
        _avController.reset();
    }
    if (sound) {
        _soundDidFinishPlaying(sound);
    }
}

void KSSoundController::_maxDurationReachedForAudioPlayerController() {
    KSLogSound().info("MaxDuration reached for AudioPlayerController: %@",
                      _avController ? _avController->description() : std::string("(null)"));
    _killAudioPlayerController();
}

void KSSoundController::_ringerStateChanged() {
    auto mediaController = KSShellServices::current().statusBar().mediaControllerIfExists();
    // Acts on muting alone. An unmute, or a missing media controller, leaves the sounds playing.
    if (mediaController && mediaController->isRingerMuted()) {
        KSLogSound().info("Ringer was muted.");
        stopAllSounds();
    }
}

// The result says whether the press silenced something.
bool KSSoundController::handleVolumeButtonDownEvent() {
    KS_ASSERT_MAIN_THREAD();
    KSLogSound().info("Volume button down");
    return stopAllSounds();
}

void KSSoundController::addObserver(const std::shared_ptr<KSSoundControllerObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    if (observer) {
        _observers.add(observer);
    }
}

void KSSoundController::removeObserver(const std::shared_ptr<KSSoundControllerObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    if (observer) {
        _observers.remove(observer);
    }
}

void KSSoundController::_soundDidStartPlaying(const std::shared_ptr<KSUISound>& sound) {
    std::weak_ptr<KSSoundController> weakSelf = sharedFromThis<KSSoundController>();
    // The controller is held weakly and the sound strongly: a queued callback keeps the sound for
    // the observers but doesn't prolong the controller's life.
    _enqueueCallback([weakSelf, sound] {
        if (auto self = weakSelf.lock()) {
            self->_observers.notify(&KSSoundControllerObserver::soundDidBeginPlaying, sound);
        }
    });
}

void KSSoundController::_soundDidFinishPlaying(const std::shared_ptr<KSUISound>& sound) {
    if (KSUISound::CompletionBlock completion = sound->_completionBlock()) {
        // Cleared before it is run or queued, so it runs once, and a completion that plays the
        // same sound again can store a new one without losing it.
        sound->_setCompletionBlock(nullptr);
        _enqueueCallback(std::move(completion));
    }
    std::weak_ptr<KSSoundController> weakSelf = sharedFromThis<KSSoundController>();
    // Follows the completion, so the sound's owner hears of the end before the observers do.
    _enqueueCallback([weakSelf, sound] {
        if (auto self = weakSelf.lock()) {
            self->_observers.notify(&KSSoundControllerObserver::soundDidFinishPlaying, sound);
        }
    });
}

void KSSoundController::_enqueueCallback(std::function<void()> callback) {
    // Outside any pending block the callback runs on the spot, inside the caller's call. Code that
    // reports a start or finish must therefore have its state in order first.
    if (_pendingCallbacks == 0) {
        callback();
    } else {
        _pendedCallbacks.push_back(std::move(callback));
    }
}

void KSSoundController::_beginPendingCallbacksBlock() {
    // A count instead of a flag, so blocks can be nested.
    ++_pendingCallbacks;
}

void KSSoundController::_endPendingCallbacksBlock() {
    KS_ASSERT(_pendingCallbacks > 0, "unbalanced begin/end for pending callbacks");
    // Just the outermost block releases the queue: ending at depth 2 leaves 1 and returns, ending
    // at depth 1 leaves 0 and runs the callbacks.
    if (--_pendingCallbacks > 0) {
        return;
    }
    // The queue is emptied into a local list first, because a callback may call stopAllSounds and
    // queue more while this loop runs. The depth is already 0, so other reports made by these
    // callbacks go out at once.
    const std::vector<std::function<void()>> callbacks = std::exchange(_pendedCallbacks, {});
    for (const std::function<void()>& callback : callbacks) {
        callback();
    }
}
