#pragma once

#include "usernotifications/NCNotificationAction.h"

#include <memory>

class KSAlertItem;

// Runs an action of an alert item's notification. It holds the item weakly:
// once the item has gone the runner does nothing (and reports false).
class NCUserAlertActionRunner : public NCNotificationActionRunner {
public:
    explicit NCUserAlertActionRunner(std::weak_ptr<KSAlertItem> alertItem) : _alertItem(std::move(alertItem)) {}

    std::shared_ptr<KSAlertItem> alertItem() const { return _alertItem.lock(); }
    bool shouldForwardAction() const { return _shouldForwardAction; }
    void setShouldForwardAction(bool forward) { _shouldForwardAction = forward; }

    void executeAction(const NCNotificationActionRef& action, std::int64_t origin, const Value& parameters,
                       const std::function<void(bool ran)>& completion) override;

private:
    std::weak_ptr<KSAlertItem> _alertItem;
    bool _shouldForwardAction = false;
};

// Unlocks (authenticate and dismiss, unlock source 10); on success the item
// performs its unlock action. The caller hears whether the unlock succeeded.
class NCUserAlertDefaultActionRunner final : public NCUserAlertActionRunner {
public:
    using NCUserAlertActionRunner::NCUserAlertActionRunner;
    void executeAction(const NCNotificationActionRef& action, std::int64_t origin, const Value& parameters,
                       const std::function<void(bool ran)>& completion) override;
};

// The item goes; the caller hears true.
class NCUserAlertDismissActionRunner final : public NCUserAlertActionRunner {
public:
    using NCUserAlertActionRunner::NCUserAlertActionRunner;
    void executeAction(const NCNotificationActionRef& action, std::int64_t origin, const Value& parameters,
                       const std::function<void(bool ran)>& completion) override;
};
