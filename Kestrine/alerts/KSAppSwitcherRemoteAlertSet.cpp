/*
 * Holds the switcher's remote alerts in a vector, for order and duplicates, and the awaited
 * services in a set of identifiers. The two meet in addRemoteAlert, where an arriving alert
 * replaces the placeholder of its service. Lookups and cards go by service bundle identifier, read
 * from the alert at each call and not stored beside it.
 */
#include "alerts/KSAppSwitcherRemoteAlertSet.h"

#include "alerts/KSRemoteAlertAdapter.h"
#include "scenes/KSDisplayItem.h"

#include <algorithm>

namespace {

std::shared_ptr<const KSDisplayItem> remoteAlertItem(const std::string& bundleIdentifier) {
    // No identifier, no card: both card lists drop the null returned here.
    if (bundleIdentifier.empty())
        return nullptr;
    return KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeRemoteAlert, bundleIdentifier);
}

} // namespace

void KSAppSwitcherRemoteAlertSet::addRemoteAlert(const std::shared_ptr<KSRemoteAlertAdapter>& alert) {
    // Keeping null out here lets the lookups below dereference each member without a test.
    if (!alert)
        return;
    _alerts.push_back(alert);
    _placeholderIdentifiers.erase(alert->serviceBundleIdentifier());
}

void KSAppSwitcherRemoteAlertSet::removeRemoteAlert(const std::shared_ptr<KSRemoteAlertAdapter>& alert) {
    std::erase(_alerts, alert);
}

void KSAppSwitcherRemoteAlertSet::addPlaceholderForIdentifier(const std::string& bundleIdentifier) {
    _placeholderIdentifiers.insert(bundleIdentifier);
}

void KSAppSwitcherRemoteAlertSet::removePlaceholderForIdentifier(const std::string& bundleIdentifier) {
    _placeholderIdentifiers.erase(bundleIdentifier);
}

bool KSAppSwitcherRemoteAlertSet::containsAlert(const std::shared_ptr<KSRemoteAlertAdapter>& alert) const {
    return std::ranges::find(_alerts, alert) != _alerts.end();
}

std::shared_ptr<KSRemoteAlertAdapter> KSAppSwitcherRemoteAlertSet::alertAtIndex(std::size_t index) const {
    // Any index is allowed: with two alerts, 0 and 1 give an alert, and 2 gives null.
    return index < _alerts.size() ? _alerts[index] : nullptr;
}

std::shared_ptr<KSRemoteAlertAdapter>
KSAppSwitcherRemoteAlertSet::alertForBundleIdentifier(const std::string& bundleIdentifier) const {
    // Searches from the back so that the newest alert wins: with [A of service x, B of y, C of x],
    // asking for x gives C.
    const auto found = std::ranges::find_if(_alerts.rbegin(), _alerts.rend(), [&](const auto& alert) {
        return alert->serviceBundleIdentifier() == bundleIdentifier;
    });
    return found == _alerts.rend() ? nullptr : *found;
}

std::shared_ptr<KSRemoteAlertAdapter> KSAppSwitcherRemoteAlertSet::alertForDisplayItem(const Item& item) const {
    // Looks at the display identifier alone; the item's type is not checked.
    return item ? alertForBundleIdentifier(item->displayIdentifier()) : nullptr;
}

std::vector<std::string> KSAppSwitcherRemoteAlertSet::serviceBundleIdentifiers() const {
    std::vector<std::string> identifiers;
    for (const auto& alert : _alerts)
        identifiers.push_back(alert->serviceBundleIdentifier());
    return identifiers;
}

std::vector<KSAppSwitcherRemoteAlertSet::Item> KSAppSwitcherRemoteAlertSet::displayItems() const {
    std::vector<Item> items;
    // May be shorter than count(), since members without an identifier are skipped, so a position
    // in this list is not necessarily an index for alertAtIndex. An alert added twice gives two
    // cards.
    for (const auto& identifier : serviceBundleIdentifiers()) {
        if (auto item = remoteAlertItem(identifier))
            items.push_back(std::move(item));
    }
    return items;
}

std::vector<KSAppSwitcherRemoteAlertSet::Item> KSAppSwitcherRemoteAlertSet::placeholderDisplayItems() const {
    std::vector<Item> items;
    // A std::set iterates in sorted order, so these cards come by identifier and not by the time
    // they were added.
    for (const auto& identifier : _placeholderIdentifiers) {
        if (auto item = remoteAlertItem(identifier))
            items.push_back(std::move(item));
    }
    return items;
}
