#pragma once

#include "notifications/KSAlertingNotificationDestination.h"

#include "hardware/KSNotificationDestinationHomeButtonPressHandler.h"

#include "foundation/Object.h"
#include "usernotifications/NCNotificationListViewController.h"

#include <memory>
#include <string>

class KSLockStateAggregator;
class KSNotificationCenterController;

// The pull-down notification centre as a notification destination: it keeps
// every request in its notification list, which the notification centre
// shows. It hides the sections the user keeps out of the notification centre
// and, while the device is not authenticated (passcode locked or blocked),
// those kept off the lock screen; while not authenticated it also hides the
// previews of requests that show them only to an authenticated user. The
// list's actions and clearings go to the dispatcher; touching the list keeps
// the lock screen lit, stops re-alerts and holds the idle timer off until the
// user lets go. Made with make(); main thread.
class KSNotificationCenterDestination final : public Object,
                                              public KSAlertingNotificationDestination,
                                              public KSNotificationDestinationHomeButtonPressHandler,
                                              public NCNotificationListViewControllerDestinationDelegate,
                                              public NCNotificationListViewControllerUserInteractionDelegate {
public:
    static constexpr const char* kIdleTimerDisabledReason = "NotificationCenterUserInteraction";

    // Makes the list and its container and observes the lock state, read
    // from `lockStateAggregator`; the hairline under the search header of
    // `notificationCenterController`'s sheet follows the user's interactions
    // with the list (neither held: the shell owns them).
    static std::shared_ptr<KSNotificationCenterDestination>
    make(std::weak_ptr<KSLockStateAggregator> lockStateAggregator,
         std::weak_ptr<KSNotificationCenterController> notificationCenterController);
    ~KSNotificationCenterDestination() override;

    std::string identifier() const override { return NCNotificationDestinationNotificationCenter; }
    bool canReceiveNotificationRequest(const NCNotificationRequestRef&) const override { return true; }
    void postNotificationRequest(const NCNotificationRequestRef& request) override;
    void modifyNotificationRequest(const NCNotificationRequestRef& request) override;
    void withdrawNotificationRequest(const NCNotificationRequestRef& request) override;
    void updateNotificationSectionSettings(const NCNotificationSectionSettings& settings) override;
    bool isNotificationContentExtensionVisible(const NCNotificationRequestRef& request) const override;
    // Dismisses what the list shows full screen; true when there was something.
    bool handleHomeButtonPress() override;

    std::shared_ptr<KSNCAlertingController> alertingController() const override { return _alertingController.lock(); }
    void setAlertingController(const std::shared_ptr<KSNCAlertingController>& controller) override {
        _alertingController = controller;
    }
    const std::shared_ptr<NCNotificationListViewController>& notificationListViewController() const {
        return _notificationListViewController;
    }
    const std::shared_ptr<NCNotificationListContainerViewController>& notificationsContainerViewController() const {
        return _notificationsContainerViewController;
    }

    // The list's requests.
    void notificationListViewControllerRequestPermissionToExecuteAction(
        NCNotificationListViewController& list, const NCNotificationActionRef& action,
        const NCNotificationRequestRef& request, const Value& parameters,
        const std::function<void(bool)>& completion) override;
    void notificationListViewControllerRequestsExecuteAction(NCNotificationListViewController& list,
                                                             const NCNotificationActionRef& action,
                                                             const NCNotificationRequestRef& request,
                                                             const Value& parameters,
                                                             const std::function<void(bool)>& completion) override;
    void notificationListViewControllerRequestsClearingNotificationRequests(
        NCNotificationListViewController& list, const std::vector<NCNotificationRequestRef>& requests) override;
    void notificationListViewControllerRequestsClearingNotificationRequestsInSections(
        NCNotificationListViewController& list, const std::set<std::string>& sectionIdentifiers) override;
    bool notificationListViewControllerShowSupplementaryActionsForNotificationRequest(
        NCNotificationListViewController& list, const NCNotificationRequestRef& request) override;
    std::optional<NCNotificationContent> notificationListViewControllerStaticContentForNotificationRequest(
        NCNotificationListViewController& list, const NCNotificationRequestRef& request) override;

    // The user's interactions with the list.
    void notificationListViewControllerDidSignificantUserInteraction(NCNotificationListViewController& list) override;
    void notificationListViewControllerDidBeginSignificantUserInteraction(NCNotificationListViewController& list) override;
    void notificationListViewControllerDidFinishSignificantUserInteraction(NCNotificationListViewController& list) override;

    KSNotificationCenterDestination() = default;

private:
    bool _isNotAuthenticated() const;
    bool _shouldHidePreviewForNotificationRequest(const NCNotificationRequestRef& request) const;
    bool _notificationSectionSettingsHidesSection(const NCNotificationSectionSettings& settings) const;
    void _hideOrShowRequestsForNotificationSectionSettings(const NCNotificationSectionSettings& settings);
    void _hideOrShowRequestsForParentNotificationSectionSettings(const NCNotificationSectionSettings& settings);
    void _lockStateChanged();
    void _noteSignificantUserInteraction();

    std::weak_ptr<KSLockStateAggregator> _lockStateAggregator;
    std::weak_ptr<KSNotificationCenterController> _notificationCenterController;
    std::weak_ptr<KSNCAlertingController> _alertingController;
    std::shared_ptr<NCNotificationListViewController> _notificationListViewController;
    std::shared_ptr<NCNotificationListContainerViewController> _notificationsContainerViewController;
};
