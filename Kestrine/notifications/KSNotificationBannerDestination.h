#pragma once

#include "notifications/KSNotificationExtensionVisibilityProviding.h"

#include "hardware/KSNotificationDestinationHomeButtonPressHandler.h"

#include "foundation/Object.h"
#include "usernotifications/NCNotificationAction.h"
#include "usernotifications/NCNotificationDestination.h"

#include <memory>
#include <string>

class KSLockScreenManager;
class KSNotificationCenterController;
class KSQuietModeStateAggregator;
class KSSetupManager;

// Notification requests as banners. Banners cannot be presented yet: the
// destination takes no request (so requests alert when they are posted),
// never has a banner up, and refuses, with a log line, to present one
// modally. Main thread.
class KSNotificationBannerDestination final : public Object,
                                              public NCNotificationDestination,
                                              public KSNotificationExtensionVisibilityProviding,
                                              public KSNotificationDestinationHomeButtonPressHandler {
public:
    std::string identifier() const override { return NCNotificationDestinationBanner; }
    bool canReceiveNotificationRequest(const NCNotificationRequestRef& request) const override;
    void postNotificationRequest(const NCNotificationRequestRef&) override {}
    void modifyNotificationRequest(const NCNotificationRequestRef&) override {}
    void withdrawNotificationRequest(const NCNotificationRequestRef&) override {}

    bool isPresentingBanner() const { return false; }
    bool isPresentingBannerInLongLook() const { return false; }
    // No banner is up, so no content extension shows.
    bool isNotificationContentExtensionVisible(const NCNotificationRequestRef&) const override {
        return false;
    }
    void presentModalBannerForNotificationRequest(const NCNotificationRequestRef& request,
                                                  const NCNotificationActionRef& sourceAction);
    // Dismisses the banner that is up; there is none.
    void _dismissPresentedBannerAnimated(bool) {}
    // A press would dismiss an expanded or sticky banner; there is none.
    bool handleHomeButtonPress() override { return false; }

    const std::shared_ptr<KSSetupManager>& setupManager() const { return _setupManager; }
    void setSetupManager(std::shared_ptr<KSSetupManager> manager) { _setupManager = std::move(manager); }
    const std::shared_ptr<KSLockScreenManager>& lockScreenManager() const { return _lockScreenManager; }
    void setLockScreenManager(std::shared_ptr<KSLockScreenManager> manager) {
        _lockScreenManager = std::move(manager);
    }
    const std::shared_ptr<KSNotificationCenterController>& notificationCenterController() const {
        return _notificationCenterController;
    }
    void setNotificationCenterController(std::shared_ptr<KSNotificationCenterController> controller) {
        _notificationCenterController = std::move(controller);
    }
    const std::shared_ptr<KSQuietModeStateAggregator>& quietModeStateAggregator() const {
        return _quietModeStateAggregator;
    }
    void setQuietModeStateAggregator(std::shared_ptr<KSQuietModeStateAggregator> aggregator) {
        _quietModeStateAggregator = std::move(aggregator);
    }

private:
    std::shared_ptr<KSSetupManager> _setupManager;
    std::shared_ptr<KSLockScreenManager> _lockScreenManager;
    std::shared_ptr<KSNotificationCenterController> _notificationCenterController;
    std::shared_ptr<KSQuietModeStateAggregator> _quietModeStateAggregator;
};
