#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string_view>
#include <vector>

class KSRemoteAlertAdapter;

// Posted (no object) when a remote alert joins or leaves the app switcher's
// pages; the user info holds it under KSAppSwitcherRemoteAlertManagerRemoteAlertKey.
inline constexpr std::string_view KSAppSwitcherRemoteAlertManagerAddedRemoteAlertNotification =
    "KSAppSwitcherRemoteAlertManagerAddedRemoteAlertNotification";
inline constexpr std::string_view KSAppSwitcherRemoteAlertManagerRemovedRemoteAlertNotification =
    "KSAppSwitcherRemoteAlertManagerRemovedRemoteAlertNotification";
inline constexpr std::string_view KSAppSwitcherRemoteAlertManagerRemoteAlertKey =
    "KSAppSwitcherRemoteAlertManagerRemoteAlertKey";

// The remote alerts the app switcher shows as pages beside the applications
// (in practice the current in-call alert). A registry singleton; main thread only.
class KSAppSwitcherRemoteAlertManager final : public Object {
public:
    static std::shared_ptr<KSAppSwitcherRemoteAlertManager> sharedInstance();

    KSAppSwitcherRemoteAlertManager() = default;

    // Appends the alert, then posts the added notification.
    void addRemoteAlert(const std::shared_ptr<KSRemoteAlertAdapter>& alert);
    // Removes every occurrence, then posts the removed notification, member or not.
    void removeRemoteAlert(const std::shared_ptr<KSRemoteAlertAdapter>& alert);
    // The switcher's remote alerts, in the order they were added.
    std::vector<std::shared_ptr<KSRemoteAlertAdapter>> currentRemoteAlerts() const { return _remoteAlerts; }

private:
    static void _post(std::string_view name, const std::shared_ptr<KSRemoteAlertAdapter>& alert);

    std::vector<std::shared_ptr<KSRemoteAlertAdapter>> _remoteAlerts;
};
