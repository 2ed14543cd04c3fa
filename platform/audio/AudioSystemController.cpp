/*
 * Simulates the audio server's state: the active route and category, the recording process, the
 * volumes per category, the mutes and the volume limit. Setters run on the main thread, store the
 * new state first and then notify. Route, category, recording and limit changes are posted
 * directly, while volume and mute changes go through the main queue and arrive later. A volume
 * request passes through setVolumeForCategory(), which applies the clamp and the limit before
 * _postVolumeChange() reports the outcome.
 */
#include "audio/AudioSystemController.h"

#include "audio/NowPlayingService.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<AudioSystemController> AudioSystemController::sharedInstance() {
    return SharedInstance<AudioSystemController>::get([] { return std::make_shared<AudioSystemController>(); });
}

void AudioSystemController::setActiveAudioRoute(std::string route) {
    KS_ASSERT_MAIN_THREAD();
    if (route == _activeAudioRoute) {
        return;
    }
    _activeAudioRoute = std::move(route);
    NotificationCenter::defaultCenter()->post(std::string(AudioSystemControllerActiveAudioRouteDidChangeNotification),
                                              sharedFromThis<AudioSystemController>());
}

void AudioSystemController::setActiveAudioCategory(std::string category) {
    KS_ASSERT_MAIN_THREAD();
    // Must be read before the category is replaced, since only the step between empty and
    // non-empty is announced. Going from one category straight to another posts nothing.
    const bool wasActive = !_activeAudioCategory.empty();
    _activeAudioCategory = std::move(category);
    if (wasActive != !_activeAudioCategory.empty()) {
        NotificationCenter::defaultCenter()->post(
            std::string(AudioSystemControllerSomeClientIsPlayingDidChangeNotification),
            sharedFromThis<AudioSystemController>());
    }
}

void AudioSystemController::setRecordingPID(std::int32_t pid) {
    KS_ASSERT_MAIN_THREAD();
    if (pid == _recordingPID) {
        return;
    }
    _recordingPID = pid;
    // A pid above 0 counts as recording: a change from 120 to 130 posts true again with the new
    // pid, and a change to 0 posts false.
    NotificationCenter::defaultCenter()->post(
        std::string(AudioSystemControllerRecordingStateDidChangeNotification), sharedFromThis<AudioSystemController>(),
        Value{{std::string(kAudioSystemControllerIsRecordingKey), Value(pid > 0)},
              {std::string(kAudioSystemControllerRecordingPIDKey), Value(pid)}});
}

std::string AudioSystemController::activeVolumeCategory() const {
    // With no active category the volume controls act on the media volume.
    return _activeAudioCategory.empty() ? std::string(kMediaVolumeCategory)
                                        : volumeCategoryForAudioCategory(_activeAudioCategory);
}

std::string AudioSystemController::volumeCategoryForAudioCategory(const std::string& audioCategory) {
    // Media playback shares the media volume; any other audio category keeps a volume under its
    // own name.
    return audioCategory == "MediaPlayback" ? std::string(kMediaVolumeCategory) : audioCategory;
}

float AudioSystemController::volumeForCategory(const std::string& category) const {
    const auto found = _volumes.find(category);
    // A category never set reads as the initial volume, and reading it stores nothing.
    return found == _volumes.end() ? kInitialVolume : found->second;
}

bool AudioSystemController::setVolumeForCategory(float volume, const std::string& category) {
    KS_ASSERT_MAIN_THREAD();
    // NaN would pass through the clamp unchanged and be stored, so it is refused here, as are
    // infinities; no notification follows.
    if (!std::isfinite(volume)) {
        return false;
    }
    float wanted = std::clamp(volume, 0.0f, 1.0f);
    const float current = volumeForCategory(category);
    // Past an enforced limit a media volume goes only once the user agreed.
    if (category == kMediaVolumeCategory && _euVolumeLimitEnforced && _euVolumeLimit && !_userMayExceedEUVolumeLimit &&
        wanted > *_euVolumeLimit) {
        // With a limit of 0.6, a request for 0.8 from 0.5 is cut to 0.6 and succeeds. The same
        // request from 0.6 has no room left: it is refused, and observers get the reason with the
        // unchanged volume.
        if (current >= *_euVolumeLimit) {
            _postVolumeChange(category, kCannotExceedEUVolumeLimit);
            return false;
        }
        wanted = *_euVolumeLimit;
    }
    _volumes[category] = wanted;
    _postVolumeChange(category, kExplicitVolumeChange);
    return true;
}

bool AudioSystemController::changeActiveCategoryVolumeBy(float delta, const std::string& fallbackCategory,
                                                         std::string& category, float& newVolume) {
    category = activeVolumeCategory();
    if (category.empty()) {
        category = fallbackCategory;
    }
    // The sum may leave the range, since the callee clamps it: 0.95 plus 0.1 ends at 1.0.
    const bool changed = setVolumeForCategory(volumeForCategory(category) + delta, category);
    // Read back instead of computed, because the clamp or the limit may have changed the result,
    // or the change may have been refused.
    newVolume = volumeForCategory(category);
    return changed;
}

bool AudioSystemController::isAudioPlayingSomewhere() const {
    // Either source is enough: an active category here, or an application that the now-playing
    // state reports as playing.
    return !_activeAudioCategory.empty() || NowPlayingService::current()->state().applicationIsPlaying;
}

void AudioSystemController::setFullMuted(bool muted) {
    KS_ASSERT_MAIN_THREAD();
    if (muted == _fullMuted) {
        return;
    }
    _fullMuted = muted;
    // The queued block holds the controller weakly, so a pending notification does not prolong its
    // life.
    const std::weak_ptr<AudioSystemController> weakSelf = sharedFromThis<AudioSystemController>();
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            NotificationCenter::defaultCenter()->post(std::string(AudioSystemControllerFullMuteDidChangeNotification),
                                                      self);
        }
    });
    // Muting changes what is reported and not the stored volume, so unmuting reports the old level
    // again. The flag must already be set here, because the reported volume depends on it.
    _postVolumeChange(kMediaVolumeCategory, kFullMuteChange);
}

void AudioSystemController::setSoftMuted(bool muted) {
    KS_ASSERT_MAIN_THREAD();
    if (muted == _softMuted) {
        return;
    }
    _softMuted = muted;
    const std::weak_ptr<AudioSystemController> weakSelf = sharedFromThis<AudioSystemController>();
    // The flag is captured by value, so two quick toggles each report their own state. Unlike a
    // full mute, this posts no volume change.
    DispatchQueue::main()->async([weakSelf, muted] {
        if (const auto self = weakSelf.lock()) {
            NotificationCenter::defaultCenter()->post(std::string(AudioSystemControllerSoftMuteDidChangeNotification),
                                                      self, Value{{std::string(kAudioSystemControllerSoftMuteKey),
                                                                   Value(muted)}});
        }
    });
}

void AudioSystemController::setEUVolumeLimit(std::optional<float> limit) {
    KS_ASSERT_MAIN_THREAD();
    _euVolumeLimit = limit;
    // Starts as an empty dictionary, so that a removed limit is announced by the absence of the
    // key.
    Value info(Value::Dictionary{});
    if (limit) {
        info.set(std::string(kAudioSystemControllerEUVolumeLimitKey), Value(*limit));
    }
    NotificationCenter::defaultCenter()->post(std::string(AudioSystemControllerEUVolumeLimitDidChangeNotification),
                                              sharedFromThis<AudioSystemController>(), info);
}

void AudioSystemController::setEUVolumeLimitEnforced(bool enforced) {
    KS_ASSERT_MAIN_THREAD();
    _euVolumeLimitEnforced = enforced;
    if (enforced) {
        // Turning enforcement on withdraws an earlier agreement, even if it was on already;
        // turning it off leaves the agreement alone.
        _userMayExceedEUVolumeLimit = false;
    }
    NotificationCenter::defaultCenter()->post(
        std::string(AudioSystemControllerEUVolumeEnforcementDidChangeNotification),
        sharedFromThis<AudioSystemController>(),
        Value{{std::string(kAudioSystemControllerEUVolumeLimitEnforcedKey), Value(enforced)}});
}

void AudioSystemController::simulateServerConnectionDeath() {
    KS_ASSERT_MAIN_THREAD();
    NotificationCenter::defaultCenter()->post(std::string(AudioSystemControllerServerConnectionDiedNotification),
                                              sharedFromThis<AudioSystemController>());
}

void AudioSystemController::simulateUnusuallyMutedAudioPlayingForPID(std::int32_t pid) {
    KS_ASSERT_MAIN_THREAD();
    NotificationCenter::defaultCenter()->post(
        std::string(AudioSystemControllerUnusuallyMutedAudioIsPlayingNotification),
        sharedFromThis<AudioSystemController>(), Value{{std::string(kAudioSystemControllerUnusuallyMutedAudioPIDKey), Value(pid)}});
}

void AudioSystemController::_postVolumeChange(const std::string& category, const char* reason) {
    // Under a full mute only the media category reports 0; a stored 0.5 in another category is
    // still reported as 0.5.
    const float volume = _fullMuted && category == kMediaVolumeCategory ? 0.0f : volumeForCategory(category);
    const Value info{{std::string(kAudioSystemControllerChangeReasonKey), Value(reason)},
                     {std::string(kAudioSystemControllerAudioCategoryKey), Value(category)},
                     {std::string(kAudioSystemControllerVolumeKey), Value(static_cast<double>(volume))}};
    // The audio server reports its changes back later, as a server does.
    const std::weak_ptr<AudioSystemController> weakSelf = sharedFromThis<AudioSystemController>();
    // The info was built at the time of the change, so changes to 0.3 and then 0.6 arrive as two
    // notifications with their own values, while volumeForCategory() may already return 0.6 during
    // the first.
    DispatchQueue::main()->async([weakSelf, info] {
        if (const auto self = weakSelf.lock()) {
            NotificationCenter::defaultCenter()->post(std::string(AudioSystemControllerVolumeDidChangeNotification),
                                                      self, info);
        }
    });
}
