#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

class KSDisplayItem;
class KSRemoteAlertAdapter;

// The remote alerts the app switcher shows as cards, in the order they came
// (the same alert may be there twice), and the service bundle identifiers of
// cards that stand in for an alert still to come. A copy has collections of
// its own; the alerts themselves are shared. Main thread only.
class KSAppSwitcherRemoteAlertSet final : public Object {
public:
    using Item = std::shared_ptr<const KSDisplayItem>;

    std::shared_ptr<KSAppSwitcherRemoteAlertSet> copy() const {
        return std::make_shared<KSAppSwitcherRemoteAlertSet>(*this);
    }

    // Also drops the placeholder of the alert's service.
    void addRemoteAlert(const std::shared_ptr<KSRemoteAlertAdapter>& alert);
    // Every occurrence.
    void removeRemoteAlert(const std::shared_ptr<KSRemoteAlertAdapter>& alert);
    void addPlaceholderForIdentifier(const std::string& bundleIdentifier);
    void removePlaceholderForIdentifier(const std::string& bundleIdentifier);

    std::size_t count() const { return _alerts.size(); }
    bool containsAlert(const std::shared_ptr<KSRemoteAlertAdapter>& alert) const;
    // None when the index is not below count().
    std::shared_ptr<KSRemoteAlertAdapter> alertAtIndex(std::size_t index) const;
    // The last member of that service; none when there is none.
    std::shared_ptr<KSRemoteAlertAdapter> alertForBundleIdentifier(const std::string& bundleIdentifier) const;
    std::shared_ptr<KSRemoteAlertAdapter> alertForDisplayItem(const Item& item) const;
    std::vector<std::string> serviceBundleIdentifiers() const;
    // A "RemoteAlert" card per member, in order; a member of no service has none.
    std::vector<Item> displayItems() const;
    std::set<std::string> placeholderBundleIdentifiers() const { return _placeholderIdentifiers; }
    std::vector<Item> placeholderDisplayItems() const;

private:
    std::vector<std::shared_ptr<KSRemoteAlertAdapter>> _alerts;
    std::set<std::string> _placeholderIdentifiers;
};
