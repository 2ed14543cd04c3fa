#include "audio/TonesAndVibrationsService.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

std::shared_ptr<ToneAlert> ToneAlert::alertWithConfiguration(const Value& configuration) {
    std::string identifier = configuration["toneIdentifier"].stringValue(std::string_view());
    // A configuration of an alert type alone plays the user's current tone of that type.
    if (identifier.empty() && configuration["toneAlertType"].isInteger()) {
        identifier = TonesAndVibrationsService::sharedInstance()
                         ->currentToneIdentifierForAlertType(configuration["toneAlertType"].integerValue())
                         .value_or(std::string());
    }
    if (identifier.empty()) {
        return nullptr;
    }
    auto alert = std::make_shared<ToneAlert>(identifier);
    const Value& volume = configuration[ToneAlert::kAudioVolumeKey];
    if (volume.isNumber() && std::isfinite(volume.doubleValue())) {
        alert->_audioVolume = std::clamp(volume.doubleValue(), 0.0, 1.0);
    }
    return alert;
}

ToneAlert::~ToneAlert() {
    if (_timer) {
        _timer->invalidate();
    }
}

void ToneAlert::playWithCompletionHandler(Completion completion) {
    KS_ASSERT_MAIN_THREAD();
    _completion = std::move(completion);
    auto service = TonesAndVibrationsService::sharedInstance();
    if (!service->isToneKnown(_toneIdentifier)) {
        _complete(ToneAlertCompletionType::Failed, "Unknown tone '" + _toneIdentifier + "'");
        return;
    }
    service->_alertStarted(sharedFromThis<ToneAlert>());
    std::weak_ptr<ToneAlert> weakSelf = sharedFromThis<ToneAlert>();
    _timer = RunLoopTimer::withTimeInterval(kPlaybackDuration, false, [weakSelf](RunLoopTimer&) {
        if (auto self = weakSelf.lock()) {
            self->_timer.reset();
            self->_complete(ToneAlertCompletionType::Finished, std::nullopt);
        }
    });
    RunLoop::main().addTimerForMode(_timer, RunLoopMode::Common);
}

void ToneAlert::stop() {
    KS_ASSERT_MAIN_THREAD();
    if (!_timer) {
        return;
    }
    _timer->invalidate();
    _timer.reset();
    _complete(ToneAlertCompletionType::Stopped, std::nullopt);
}

void ToneAlert::_complete(ToneAlertCompletionType type, std::optional<std::string> error) {
    if (Completion completion = std::exchange(_completion, nullptr)) {
        DispatchQueue::main()->async([completion, type, error] { completion(type, error); });
    }
    // Last: the service may hold the last reference.
    if (auto service = SharedInstance<TonesAndVibrationsService>::ifExists()) {
        service->_alertEnded(this);
    }
}

std::shared_ptr<TonesAndVibrationsService> TonesAndVibrationsService::sharedInstance() {
    return SharedInstance<TonesAndVibrationsService>::get(
        [] { return std::make_shared<TonesAndVibrationsService>(); });
}

void TonesAndVibrationsService::registerToneWithFilePath(const std::string& identifier,
                                                         const std::string& filePath) {
    _tonePaths[identifier] = filePath;
}

void TonesAndVibrationsService::setCurrentToneIdentifierForAlertType(const std::string& identifier,
                                                                     std::int64_t alertType) {
    _currentTones[alertType] = identifier;
}

std::optional<std::string>
TonesAndVibrationsService::currentToneIdentifierForAlertType(std::int64_t alertType) const {
    const auto found = _currentTones.find(alertType);
    return found == _currentTones.end() ? std::nullopt : std::optional<std::string>(found->second);
}

std::optional<std::string> TonesAndVibrationsService::filePathForToneIdentifier(const std::string& identifier,
                                                                                bool* outValid) const {
    const auto found = _tonePaths.find(identifier);
    if (outValid) {
        *outValid = found != _tonePaths.end();
    }
    return found == _tonePaths.end() ? std::nullopt : std::optional<std::string>(found->second);
}

std::shared_ptr<AudioPlayerItem>
TonesAndVibrationsService::newMediaItemForToneIdentifier(const std::string& identifier) const {
    const auto found = _tonePaths.find(identifier);
    return found == _tonePaths.end() ? nullptr : AudioPlayerItem::itemWithPath(found->second, nullptr);
}

void TonesAndVibrationsService::registerVibrationWithPattern(const std::string& identifier, Value pattern) {
    _vibrationPatterns[identifier] = std::move(pattern);
}

Value TonesAndVibrationsService::repeatingPatternForVibrationIdentifier(const std::string& identifier) const {
    const auto found = _vibrationPatterns.find(identifier);
    if (found == _vibrationPatterns.end()) {
        return Value();
    }
    Value pattern = found->second.isDictionary() ? found->second : Value(Value::Dictionary{});
    pattern.set(kVibrationPatternRepeatsKey, Value(true));
    return pattern;
}

bool TonesAndVibrationsService::stopAllAlerts() {
    KS_ASSERT_MAIN_THREAD();
    std::vector<std::shared_ptr<ToneAlert>> playing;
    for (const auto& [key, alert] : _playingAlerts) {
        playing.push_back(alert);
    }
    for (const std::shared_ptr<ToneAlert>& alert : playing) {
        alert->stop();
    }
    return !playing.empty();
}
