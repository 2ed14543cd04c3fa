#pragma once

#include "audio/AudioPlayerItem.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class RunLoopTimer;

// How a tone alert ended.
enum class ToneAlertCompletionType : std::int64_t {
    Finished = 0,
    Stopped = 1,
    Failed = 5,
};

// One alert tone of the tones-and-vibrations service, made from an alert
// configuration (a dictionary with "toneIdentifier", or with "toneAlertType"
// for the current tone of that alert type; "audioVolume", from 0 to 1, sets its
// loudness). It plays for
// kPlaybackDuration seconds on the clock; a tone the service does not know
// fails at once. The completion runs on a queue of the service (here: the
// main queue, later).
class ToneAlert final : public Object {
public:
    static constexpr double kPlaybackDuration = 2.0;
    // The keys of an alert configuration beyond the tone and its alert type.
    static constexpr const char* kAudioVolumeKey = "audioVolume";
    static constexpr const char* kExternalMediaLibraryItemIdentifierKey = "externalMediaLibraryItemIdentifier";
    using Completion =
        std::function<void(ToneAlertCompletionType type, const std::optional<std::string>& error)>;

    // nullptr without a configuration dictionary that names a tone.
    static std::shared_ptr<ToneAlert> alertWithConfiguration(const Value& configuration);

    explicit ToneAlert(std::string toneIdentifier) : _toneIdentifier(std::move(toneIdentifier)) {}
    ~ToneAlert() override;

    const std::string& toneIdentifier() const { return _toneIdentifier; }
    // The loudness the configuration asked for; none: the alert type's own.
    std::optional<double> audioVolume() const { return _audioVolume; }
    void playWithCompletionHandler(Completion completion);
    void stop();
    bool isPlaying() const { return _timer != nullptr; }

private:
    void _complete(ToneAlertCompletionType type, std::optional<std::string> error);

    const std::string _toneIdentifier;
    std::optional<double> _audioVolume;
    Completion _completion;
    std::shared_ptr<RunLoopTimer> _timer;
};

// The device's tones: the current tone of each alert type (1 the ringtone),
// the file of each tone, the alerts playing, and the vibration patterns by
// identifier. Tones and vibrations are registered by the device's set-up
// (and tests). A singleton of the registry; main thread only.
class TonesAndVibrationsService final : public Object {
public:
    static constexpr std::int64_t kAlertTypeRingtone = 1;
    // What an alert configuration's "topic" names: the occasion that picks
    // the tone within its alert type.
    static constexpr const char* kAlertTopicGoToSleepAlarm = "com.orvane.tones.topic.go-to-sleep-alarm";
    // A repeating pattern is the registered one with this key set.
    static constexpr const char* kVibrationPatternRepeatsKey = "repeats";

    static std::shared_ptr<TonesAndVibrationsService> sharedInstance();

    void registerToneWithFilePath(const std::string& identifier, const std::string& filePath);
    void setCurrentToneIdentifierForAlertType(const std::string& identifier, std::int64_t alertType);
    std::optional<std::string> currentToneIdentifierForAlertType(std::int64_t alertType) const;
    // The tone's file; `outValid` says whether the tone is known.
    std::optional<std::string> filePathForToneIdentifier(const std::string& identifier, bool* outValid) const;
    std::shared_ptr<AudioPlayerItem> newMediaItemForToneIdentifier(const std::string& identifier) const;

    // `pattern` is a dictionary of the vibration's on and off times.
    void registerVibrationWithPattern(const std::string& identifier, Value pattern);
    bool isValidVibrationIdentifier(const std::string& identifier) const {
        return _vibrationPatterns.contains(identifier);
    }
    // The vibration's pattern played over and over; null for one not known.
    Value repeatingPatternForVibrationIdentifier(const std::string& identifier) const;

    // Stops every alert that is playing; whether there was any.
    bool stopAllAlerts();

    // The service keeps each alert alive while it plays.
    void _alertStarted(const std::shared_ptr<ToneAlert>& alert) { _playingAlerts[alert.get()] = alert; }
    void _alertEnded(const ToneAlert* alert) { _playingAlerts.erase(alert); }
    bool isToneKnown(const std::string& identifier) const { return _tonePaths.contains(identifier); }

private:
    std::map<std::string, std::string> _tonePaths;
    std::map<std::int64_t, std::string> _currentTones;
    std::map<const ToneAlert*, std::shared_ptr<ToneAlert>> _playingAlerts;
    std::map<std::string, Value> _vibrationPatterns;
};
