#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>
#include <string_view>

class KSAppSwitcherRemoteAlertSet;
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
    static std::shared_ptr<KSAppSwitcherRemoteAlertManager> create();

    KSAppSwitcherRemoteAlertManager() = default;

    // Appends the alert, then posts the added notification.
    void addRemoteAlert(const std::shared_ptr<KSRemoteAlertAdapter>& alert);
    // Removes every occurrence, then posts the removed notification, member or not.
    void removeRemoteAlert(const std::shared_ptr<KSRemoteAlertAdapter>& alert);
    // A card that stands in for an alert of the service still to come; no notification.
    void addPlaceholderForIdentifier(const std::string& bundleIdentifier);
    void removePlaceholderForIdentifier(const std::string& bundleIdentifier);
    // A copy of the switcher's remote alerts, in the order they were added;
    // none before the first alert or placeholder.
    std::shared_ptr<KSAppSwitcherRemoteAlertSet> currentRemoteAlerts() const;

private:
    static void _post(std::string_view name, const std::shared_ptr<KSRemoteAlertAdapter>& alert);
    KSAppSwitcherRemoteAlertSet& _set();

    std::shared_ptr<KSAppSwitcherRemoteAlertSet> _remoteAlerts;
};
