#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class AudioPlayerItem;

// How a sound is played.
enum class KSUISoundType : std::int64_t {
    SystemSound = 0,
    Ringtone = 1,
    MediaItem = 2,
    ToneAlert = 3,
    Song = 4,
    Feedback = 5,
};

// One sound the shell plays: a system sound (by ID, or from a file, with an
// optional vibration pattern), a ringtone, a media item, an alert tone, a
// song file, or a feedback event. The player reads its description and keeps
// on it the system sound ID it actually played and the completion of the
// current playback. Sounds compare by identity. Main thread only.
class KSUISound final : public Object {
public:
    using CompletionBlock = std::function<void()>;

    explicit KSUISound(KSUISoundType soundType) : _soundType(soundType) {}

    static std::shared_ptr<KSUISound> soundWithFeedbackEventType(std::int64_t eventType) {
        auto sound = std::make_shared<KSUISound>(KSUISoundType::Feedback);
        sound->setEventType(eventType);
        return sound;
    }
    static std::shared_ptr<KSUISound> soundWithSystemSoundID(std::uint32_t soundID) {
        auto sound = std::make_shared<KSUISound>(KSUISoundType::SystemSound);
        sound->setSystemSoundID(soundID);
        return sound;
    }

    KSUISoundType soundType() const { return _soundType; }
    std::uint32_t systemSoundID() const { return _systemSoundID; }
    void setSystemSoundID(std::uint32_t soundID) { _systemSoundID = soundID; }
    // The file of a system sound or a song.
    const std::optional<std::string>& songPath() const { return _songPath; }
    void setSongPath(std::optional<std::string> path) { _songPath = std::move(path); }
    // Null when the sound does not vibrate.
    const Value& vibrationPattern() const { return _vibrationPattern; }
    void setVibrationPattern(Value pattern) { _vibrationPattern = std::move(pattern); }
    std::int64_t soundBehavior() const { return _soundBehavior; }
    void setSoundBehavior(std::int64_t behavior) { _soundBehavior = behavior; }
    const std::optional<std::string>& ringtoneName() const { return _ringtoneName; }
    void setRingtoneName(std::optional<std::string> name) { _ringtoneName = std::move(name); }
    const std::shared_ptr<AudioPlayerItem>& avItem() const { return _avItem; }
    void setAvItem(std::shared_ptr<AudioPlayerItem> item) { _avItem = std::move(item); }
    // Player attribute keys to values.
    const Value& controllerAttributes() const { return _controllerAttributes; }
    void setControllerAttributes(Value attributes) { _controllerAttributes = std::move(attributes); }
    bool isRepeating() const { return _repeating; }
    void setRepeating(bool repeating) { _repeating = repeating; }
    // Seconds; 0 for no limit.
    double maxDuration() const { return _maxDuration; }
    void setMaxDuration(double duration) { _maxDuration = duration; }
    const Value& alertConfiguration() const { return _alertConfiguration; }
    void setAlertConfiguration(Value configuration) { _alertConfiguration = std::move(configuration); }
    std::int64_t eventType() const { return _eventType; }
    void setEventType(std::int64_t eventType) { _eventType = eventType; }

    // Kept by the player.
    const CompletionBlock& _completionBlock() const { return _completion; }
    void _setCompletionBlock(CompletionBlock completion) { _completion = std::move(completion); }
    std::uint32_t _resolvedSystemSoundID() const { return _resolvedSoundID; }
    void _setResolvedSoundID(std::uint32_t soundID) { _resolvedSoundID = soundID; }

    std::string description() const override {
        return "<KSUISound type=" + std::to_string(static_cast<std::int64_t>(_soundType)) +
               " id=" + std::to_string(_systemSoundID) + (_songPath ? " path=" + *_songPath : "") +
               (_ringtoneName ? " ringtone=" + *_ringtoneName : "") +
               (_soundType == KSUISoundType::Feedback ? " event=" + std::to_string(_eventType) : "") + ">";
    }

private:
    const KSUISoundType _soundType;
    std::uint32_t _systemSoundID = 0;
    std::optional<std::string> _songPath;
    Value _vibrationPattern;
    std::int64_t _soundBehavior = 0;
    std::optional<std::string> _ringtoneName;
    std::shared_ptr<AudioPlayerItem> _avItem;
    Value _controllerAttributes;
    bool _repeating = false;
    double _maxDuration = 0;
    Value _alertConfiguration;
    std::int64_t _eventType = 0;
    CompletionBlock _completion;
    std::uint32_t _resolvedSoundID = 0;
};
