#pragma once

#include "alerts/KSAlertItemPresenter.h"

#include "foundation/Object.h"
#include "usernotifications/NCNotificationAction.h"
#include "usernotifications/NCNotificationRequest.h"

#include <memory>

class KSAlertItem;
class NCNotificationDispatcher;

// Shows the alert items that the alert-item controller puts on the lock
// screen as notification requests: presenting one posts its request,
// dismissing it withdraws the same request (identifiers come from the item
// alone). Main thread only.
class KSUserAlertNotificationSource final : public Object, public KSAlertItemPresenter {
public:
    explicit KSUserAlertNotificationSource(std::shared_ptr<NCNotificationDispatcher> dispatcher)
        : _dispatcher(std::move(dispatcher)) {}

    const std::shared_ptr<NCNotificationDispatcher>& dispatcher() const { return _dispatcher; }
    void setDispatcher(std::shared_ptr<NCNotificationDispatcher> dispatcher) { _dispatcher = std::move(dispatcher); }

    bool canPresentMultipleAlertItemsSimultaneously() const override { return true; }
    void presentAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem, bool animated) override;
    void dismissAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem, bool animated) override;

    // The request of an alert item, for the lock screen only: "<class>-<hash>",
    // section "com.orvane.kestrine.<class>". An item with a title but no
    // message shows the system header as title and its title as message.
    static NCNotificationRequestRef notificationRequestWithAlertItem(const std::shared_ptr<KSAlertItem>& alertItem);
    // A tap: unlocks (authenticate and dismiss), then the item's unlock action.
    static NCNotificationActionRef defaultNotificationActionForKSAlertItem(const std::shared_ptr<KSAlertItem>& alertItem);
    // Clearing or closing: the item goes.
    static NCNotificationActionRef dismissNotificationActionForKSAlertItem(const std::shared_ptr<KSAlertItem>& alertItem);

private:
    std::shared_ptr<NCNotificationDispatcher> _dispatcher;
};
