#pragma once

#include "notifications/KSNotificationCenterController.h"

#include "foundation/Object.h"
#include "usernotifications/NCNotificationRequest.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

class KSLockScreenManager;
class KSLockStateAggregator;
class KSQuietModeStateAggregator;
class KSUISound;
class Notification;

// Plays the sound of a notification request when the request and the device
// allow it, remembers the playing sounds by notification identifier, and stops
// them: one when its request is withdrawn, or every one that may be silenced
// when the home or lock button is pressed while locked or the notification
// centre closes. Made with its factory; main thread.
class KSNCSoundController final : public Object {
public:
    static std::shared_ptr<KSNCSoundController> withLockScreenManagerLockStateAggregatorQuietModeStateAggregator(
        std::weak_ptr<KSLockScreenManager> lockScreenManager,
        std::shared_ptr<KSLockStateAggregator> lockStateAggregator,
        std::shared_ptr<KSQuietModeStateAggregator> quietModeStateAggregator);

    bool canPlaySoundForNotificationRequest(const NCNotificationRequestRef& request) const;
    void playSoundForNotificationRequest(const NCNotificationRequestRef& request);
    void playSoundIfPossibleForNotificationRequest(const NCNotificationRequestRef& request);
    void stopSoundForNotificationRequest(const NCNotificationRequestRef& request);

    const std::map<std::string, std::shared_ptr<KSUISound>>& playingSounds() const { return _playingSounds; }
    const std::set<std::string>& requestsRequiringExplicitKill() const { return _requestsRequiringExplicitKill; }

    KSNCSoundController() = default;

private:
    void _killSounds();
    bool _isQuietModeEnabledAndActive() const;
    bool _isDeviceUILocked() const;
    void _hardwareButtonPressed(const Notification& notification);
    void _notificationCenterDidDismiss();
    static std::shared_ptr<KSUISound> _soundWithNotificationSound(const NCNotificationSound& sound);

    // Not held: the shell owns these services.
    std::weak_ptr<KSLockScreenManager> _lockScreenManager;
    std::weak_ptr<KSLockStateAggregator> _lockStateAggregator;
    std::shared_ptr<KSQuietModeStateAggregator> _quietModeStateAggregator;
    std::map<std::string, std::shared_ptr<KSUISound>> _playingSounds;
    std::set<std::string> _requestsRequiringExplicitKill;
};
