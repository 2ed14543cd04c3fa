#include "notifications/KSNCSoundController.h"

#include "backlight/KSSoundController.h"
#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockStateAggregator.h"
#include "notifications/KSQuietModeStateAggregator.h"

#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUINotificationNames.h"
#include "kestrineui/KSUISound.h"
#include "usernotifications/NCNotificationDispatcher.h"

std::shared_ptr<KSNCSoundController> KSNCSoundController::withLockScreenManagerLockStateAggregatorQuietModeStateAggregator(
    std::weak_ptr<KSLockScreenManager> lockScreenManager, std::shared_ptr<KSLockStateAggregator> lockStateAggregator,
    std::shared_ptr<KSQuietModeStateAggregator> quietModeStateAggregator) {
    auto controller = std::make_shared<KSNCSoundController>();
    controller->_lockScreenManager = std::move(lockScreenManager);
    controller->_lockStateAggregator = std::move(lockStateAggregator);
    controller->_quietModeStateAggregator = std::move(quietModeStateAggregator);
    auto center = NotificationCenter::defaultCenter();
    std::weak_ptr<KSNCSoundController> weak = controller;
    auto buttonPressed = [weak](const Notification& notification) {
        if (auto strong = weak.lock()) {
            strong->_hardwareButtonPressed(notification);
        }
    };
    for (auto name : {KSLockButtonPressedNotification, KSMenuButtonPressedNotification}) {
        center->addObserver(controller, std::string(name), nullptr, buttonPressed);
    }
    center->addObserver(controller, std::string(KSNotificationCenterControllerDidDismissNotification), nullptr,
                        [weak](const Notification&) {
                            if (auto strong = weak.lock()) {
                                strong->_notificationCenterDidDismiss();
                            }
                        });
    return controller;
}

bool KSNCSoundController::canPlaySoundForNotificationRequest(const NCNotificationRequestRef& request) const {
    const bool hasRequest = request != nullptr;
    const bool hasSound = hasRequest && request->sound().has_value();
    const bool canPlaySound = hasRequest && request->options().canPlaySound;
    const bool quietModeActive = _isQuietModeEnabledAndActive();
    const bool overridesQuietMode = hasRequest && request->options().overridesQuietMode;
    const auto lockScreenManager = _lockScreenManager.lock();
    const bool lostMode = lockScreenManager && lockScreenManager->isInLostMode();
    const bool uiLocked = _isDeviceUILocked();
    const bool alertsWhenLocked = hasRequest && request->options().alertsWhenLocked;
    const bool result = hasSound && canPlaySound && (!quietModeActive || overridesQuietMode) && !lostMode &&
                        (!uiLocked || alertsWhenLocked);
    NCLogDispatch().log("Sound can be played for notification %{public}@: %d [ hasRequest: %d hasSound: %d "
                        "canPlaySound: %d isQuietModeEnabledAndActive: %d overridesQuietMode: %d isInLostMode: %d "
                        "isDeviceUILocked: %d alertsWhenLocked: %d ]",
                        hasRequest ? NCLogDigest(request->notificationIdentifier()) : std::string("(null)"), result,
                        hasRequest, hasSound, canPlaySound, quietModeActive, overridesQuietMode, lostMode, uiLocked,
                        alertsWhenLocked);
    return result;
}

void KSNCSoundController::playSoundForNotificationRequest(const NCNotificationRequestRef& request) {
    if (!request || !request->sound()) {
        return;
    }
    const std::string identifier = request->notificationIdentifier();
    const auto digest = NCLogDigest(identifier);
    if (_playingSounds.contains(identifier)) {
        NCLogDispatch().log("Already playing sound for notification %{public}@", digest);
        return;
    }
    NCLogDispatch().log("Play sound for notification %{public}@", digest);
    auto sound = _soundWithNotificationSound(*request->sound());
    if (!sound) {
        return;
    }
    std::weak_ptr<KSNCSoundController> weak = sharedFromThis<KSNCSoundController>();
    std::weak_ptr<KSUISound> weakSound = sound;
    const bool playing = KSShellServices::current().backlight().soundController()->playSoundEnvironmentsCompletion(
        sound, KSSoundEnvironmentDevice, [weak, weakSound, identifier] {
            auto strong = weak.lock();
            if (!strong) {
                return;
            }
            // A newer sound may be playing under the same identifier: only this one's entries go.
            auto playing = strong->_playingSounds.find(identifier);
            if (playing != strong->_playingSounds.end() && playing->second != weakSound.lock()) {
                return;
            }
            if (playing != strong->_playingSounds.end()) {
                strong->_playingSounds.erase(playing);
            }
            strong->_requestsRequiringExplicitKill.erase(identifier);
        });
    if (!playing) {
        return;
    }
    _playingSounds[identifier] = sound;
    if (!request->options().silencedByMenuButtonPress) {
        _requestsRequiringExplicitKill.insert(identifier);
    }
}

void KSNCSoundController::playSoundIfPossibleForNotificationRequest(const NCNotificationRequestRef& request) {
    if (canPlaySoundForNotificationRequest(request)) {
        playSoundForNotificationRequest(request);
    }
}

void KSNCSoundController::stopSoundForNotificationRequest(const NCNotificationRequestRef& request) {
    if (!request) {
        return;
    }
    auto playing = _playingSounds.find(request->notificationIdentifier());
    if (playing == _playingSounds.end()) {
        return;
    }
    auto sound = playing->second;
    _playingSounds.erase(playing);
    KSShellServices::current().backlight().soundController()->stopSound(sound);
}

void KSNCSoundController::_killSounds() {
    auto silenceable = _playingSounds;
    for (const auto& identifier : _requestsRequiringExplicitKill) {
        silenceable.erase(identifier);
    }
    for (const auto& [identifier, sound] : silenceable) {
        _playingSounds.erase(identifier);
        KSShellServices::current().backlight().soundController()->stopSound(sound);
    }
}

bool KSNCSoundController::_isQuietModeEnabledAndActive() const {
    return _quietModeStateAggregator && _quietModeStateAggregator->isQuietModeEnabledAndActive();
}

bool KSNCSoundController::_isDeviceUILocked() const {
    const auto lockStateAggregator = _lockStateAggregator.lock();
    return lockStateAggregator && lockStateAggregator->hasAnyLockState();
}

void KSNCSoundController::_hardwareButtonPressed(const Notification& notification) {
    if (_isDeviceUILocked() && (notification.name() == KSMenuButtonPressedNotification ||
                                notification.name() == KSLockButtonPressedNotification)) {
        _killSounds();
    }
}

void KSNCSoundController::_notificationCenterDidDismiss() {
    _killSounds();
}

std::shared_ptr<KSUISound> KSNCSoundController::_soundWithNotificationSound(const NCNotificationSound& sound) {
    using Type = NCNotificationSound::Type;
    std::shared_ptr<KSUISound> result;
    switch (sound.soundType) {
    case Type::SystemSound:
        result = std::make_shared<KSUISound>(KSUISoundType::SystemSound);
        if (sound.songPath) {
            result->setSongPath(sound.songPath);
        } else {
            result->setSystemSoundID(sound.systemSoundID);
        }
        result->setSoundBehavior(sound.soundBehavior);
        result->setVibrationPattern(sound.vibrationPattern);
        break;
    case Type::Ringtone:
        result = std::make_shared<KSUISound>(KSUISoundType::Ringtone);
        result->setRingtoneName(sound.ringtoneName);
        break;
    case Type::ToneAlert:
        result = std::make_shared<KSUISound>(KSUISoundType::ToneAlert);
        result->setAlertConfiguration(sound.alertConfiguration);
        return result;
    case Type::Song:
        result = std::make_shared<KSUISound>(KSUISoundType::Song);
        result->setSongPath(sound.songPath);
        break;
    default:
        return nullptr;
    }
    if (sound.soundType == Type::Ringtone || sound.soundType == Type::Song) {
        result->setVibrationPattern(sound.vibrationPattern);
        result->setRepeating(sound.isRepeating);
        result->setMaxDuration(sound.maxDuration);
        result->setControllerAttributes(sound.controllerAttributes);
    }
    return result;
}
