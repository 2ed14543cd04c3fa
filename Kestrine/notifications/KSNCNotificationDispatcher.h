#pragma once

#include "notifications/KSNotificationExtensionVisibilityProviding.h"

#include "workspace/KSFoyerOutsidePartyRegistry.h"

#include "foundation/Object.h"

#include <memory>

class KSAlertItemsController;
class KSAlertingNotificationDestination;
class KSBacklightController;
class KSCardfoldNotificationSource;
class KSLockScreenManager;
class KSLockStateAggregator;
class KSMainAlertManager;
class KSNCAlertingController;
class KSNCNotificationDispatcherDelegate;
class KSNotificationBannerDestination;
class KSNotificationCenterController;
class KSNotificationCenterDestination;
class KSNotificationLegacyCarDestination;
class KSQuietModeStateAggregator;
class KSSetupManager;
class KSUserAlertNotificationSource;
class NCBulletinNotificationSource;
class NCNotificationDispatcher;

// The shell's hub of notification routing. It builds the notification
// library's dispatcher with the shell's alerting controller and action
// delegate, the notification sources and the destinations, and decides,
// whenever the lock state, quiet mode, the car connection or the cover's
// active behaviour changes, which destinations are registered and enabled:
// banners while unlocked or while the cover's notification behaviour is
// temporary, the
// lock-screen list while lock-screen notifications are allowed and the device
// is not lost, the notification centre always, the car screen while one is
// attached. Quiet mode is applied inside the destinations. One is made at
// start-up and kept by the application object; main thread only.
class KSNCNotificationDispatcher final : public Object,
                                         public KSNotificationExtensionVisibilityProviding,
                                         public KSFoyerViewControllerObserver {
public:
    // The shell's services the hub and its parts work with, handed by the
    // shell that owns them; the hub holds none of them.
    struct Services {
        std::shared_ptr<KSBacklightController> backlightController;
        std::shared_ptr<KSLockScreenManager> lockScreenManager;
        std::shared_ptr<KSLockStateAggregator> lockStateAggregator;
        std::shared_ptr<KSNotificationCenterController> notificationCenterController;
        std::shared_ptr<KSSetupManager> setupManager;
        std::shared_ptr<KSAlertItemsController> alertItemsController;
        // The main screen's alerts, which may host an expanded banner; none
        // without a main workspace.
        std::shared_ptr<KSMainAlertManager> mainAlertManager;
    };

    // With the lock screen manager's cover destination (none without a cover controller).
    static std::shared_ptr<KSNCNotificationDispatcher> make(const Services& services);
    // `foyerDestination`: the cover controller's notification destination (the
    // lock-screen list), none without a cover controller.
    static std::shared_ptr<KSNCNotificationDispatcher>
    withFoyerDestination(std::shared_ptr<KSAlertingNotificationDestination> foyerDestination,
                         const Services& services);

    const std::shared_ptr<KSNotificationBannerDestination>& bannerDestination() const {
        return _bannerDestination;
    }
    const std::shared_ptr<KSAlertingNotificationDestination>& foyerDestination() const {
        return _foyerDestination;
    }
    const std::shared_ptr<KSCardfoldNotificationSource>& cardfoldNotificationSource() const {
        return _cardfoldNotificationSource;
    }
    // Turns the alert items shown on the lock screen into requests.
    const std::shared_ptr<KSUserAlertNotificationSource>& alertItemNotificationSource() const {
        return _alertItemNotificationSource;
    }
    const std::shared_ptr<KSNotificationCenterDestination>& notificationCenterDestination() const {
        return _notificationCenterDestination;
    }
    const std::shared_ptr<NCNotificationDispatcher>& dispatcher() const { return _dispatcher; }
    const std::shared_ptr<KSNCNotificationDispatcherDelegate>& dispatcherDelegate() const {
        return _dispatcherDelegate;
    }
    const std::shared_ptr<NCBulletinNotificationSource>& notificationSource() const {
        return _notificationSource;
    }
    std::shared_ptr<KSLockScreenManager> lockScreenManager() const { return _lockScreenManager.lock(); }
    std::shared_ptr<KSLockStateAggregator> lockStateAggregator() const { return _lockStateAggregator.lock(); }
    const std::shared_ptr<KSQuietModeStateAggregator>& quietModeStateAggregator() const {
        return _quietModeStateAggregator;
    }
    std::shared_ptr<KSNotificationCenterController> notificationCenterController() const {
        return _notificationCenterController.lock();
    }
    const std::shared_ptr<KSNotificationLegacyCarDestination>& carDestination() const {
        return _carDestination;
    }
    const std::shared_ptr<KSNCAlertingController>& alertingController() const { return _alertingController; }

    // Asks the cover, banner and notification-centre destinations in turn and
    // stops at the first that shows the request's content extension.
    bool isNotificationContentExtensionVisible(const NCNotificationRequestRef& request) const override;
    void
    foyerControllerDidChangeActiveBehavior(KSFoyerViewController& controller,
                                           const std::shared_ptr<const KSFoyerBehavior>& behavior) override;

    KSNCNotificationDispatcher() = default;

private:
    void _setupNewDestinationsForDispatcher(const std::shared_ptr<NCNotificationDispatcher>& dispatcher,
                                            const Services& services);
    void _setupLegacyDestinationsForDispatcher(const std::shared_ptr<NCNotificationDispatcher>& dispatcher);
    void _updateActiveDestinations();
    bool _isDeviceLocked() const;
    bool _isRoadlinkActive() const;
    bool _areNotificationsAllowedInLockScreen() const;
    static bool _lockScreenWantsBanners();

    std::shared_ptr<KSNotificationBannerDestination> _bannerDestination;
    std::shared_ptr<KSAlertingNotificationDestination> _foyerDestination;
    std::shared_ptr<KSCardfoldNotificationSource> _cardfoldNotificationSource;
    std::shared_ptr<KSUserAlertNotificationSource> _alertItemNotificationSource;
    std::shared_ptr<KSNotificationCenterDestination> _notificationCenterDestination;
    std::shared_ptr<NCNotificationDispatcher> _dispatcher;
    std::shared_ptr<KSNCNotificationDispatcherDelegate> _dispatcherDelegate;
    std::shared_ptr<NCBulletinNotificationSource> _notificationSource;
    // Not held: the shell owns these services.
    std::weak_ptr<KSLockScreenManager> _lockScreenManager;
    std::weak_ptr<KSLockStateAggregator> _lockStateAggregator;
    std::weak_ptr<KSNotificationCenterController> _notificationCenterController;
    std::shared_ptr<KSQuietModeStateAggregator> _quietModeStateAggregator;
    std::shared_ptr<KSNotificationLegacyCarDestination> _carDestination;
    std::shared_ptr<KSNCAlertingController> _alertingController;
};
