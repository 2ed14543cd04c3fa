#pragma once

#include "notifications/KSNotificationCenterController.h"

#include "foundation/Object.h"
#include "usernotifications/NCNotificationAlerting.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

class KSLockScreenManager;
class KSNCScreenController;
class KSNCSoundController;
class KSNotificationCenterController;
class PersistentTimer;

// Decides when a notification request alerts (plays its sound, then wakes the
// screen) and re-alerts the newest alerting request every 120 s, up to its
// re-alert count, while the device stays UI-locked and not lost (on the wall
// clock: a device asleep past a re-alert's date re-alerts as it wakes). A button
// press, a volume change, unlocking or the notification centre coming up end
// the re-alerts. The outside dispatcher's alerting controller; main thread.
class KSNCAlertingController final : public Object, public NCNotificationAlerting {
public:
    static constexpr double kRealertInterval = 120;

    static std::shared_ptr<KSNCAlertingController>
    withSoundControllerScreenControllerLockScreenManagerNotificationCenterController(
        std::shared_ptr<KSNCSoundController> soundController, std::shared_ptr<KSNCScreenController> screenController,
        std::weak_ptr<KSLockScreenManager> lockScreenManager,
        std::shared_ptr<KSNotificationCenterController> notificationCenterController);

    void alertOnPostForNotificationRequestForRequestDestinations(const NCNotificationRequestRef& request,
                                                                 const std::set<std::string>& destinations) override;
    void alertOnPresentationForNotificationRequest(const NCNotificationRequestRef& request) override;
    void killAlertsForNotificationRequest(const NCNotificationRequestRef& request) override;
    void resetAutomaticLockStateForNotificationRequest(const NCNotificationRequestRef& request) override;
    void killRealerts();

    const NCNotificationRequestRef& activeRequestWithRealerts() const { return _activeRequestWithRealerts; }
    const std::set<std::shared_ptr<PersistentTimer>>& realertTimers() const { return _realertTimers; }

    KSNCAlertingController() = default;

private:
    void _alertNowForNotificationRequest(const NCNotificationRequestRef& request);
    static bool _activeAlertDestinationsInRequestDestinations(const std::set<std::string>& destinations);
    bool _shouldRealert() const;
    void _scheduleRealertsForNotificationRequest(const NCNotificationRequestRef& request);
    void _realertTimerFired(const std::shared_ptr<PersistentTimer>& timer);
    void _killRealertsForNotificationRequest(const NCNotificationRequestRef& request);
    void _lockStateChanged();

    std::shared_ptr<KSNCSoundController> _soundController;
    std::shared_ptr<KSNCScreenController> _screenController;
    // Not held: the shell owns these services.
    std::weak_ptr<KSLockScreenManager> _lockScreenManager;
    std::weak_ptr<KSNotificationCenterController> _notificationCenterController;
    NCNotificationRequestRef _activeRequestWithRealerts;
    std::set<std::shared_ptr<PersistentTimer>> _realertTimers;
};
