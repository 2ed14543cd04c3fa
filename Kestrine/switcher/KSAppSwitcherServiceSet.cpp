/*
 * Holds the services as a plain ordered list and answers lookups by index, by name and as display
 * items. Adding skips null, and the lookups dereference the elements unchecked; a list given to
 * the constructor is not filtered, so it must hold no null.
 */
#include "switcher/KSAppSwitcherServiceSet.h"

#include "switcher/KSAppSwitcherService.h"

#include "scenes/KSDisplayItem.h"

#include <algorithm>

void KSAppSwitcherServiceSet::addService(const std::shared_ptr<KSAppSwitcherService>& service) {
    if (service) {
        _services.push_back(service);
    }
}

void KSAppSwitcherServiceSet::removeService(const std::shared_ptr<KSAppSwitcherService>& service) {
    std::erase(_services, service);
}

std::shared_ptr<KSAppSwitcherService> KSAppSwitcherServiceSet::serviceAtIndex(std::size_t index) const {
    return index < _services.size() ? _services[index] : nullptr;
}

std::shared_ptr<KSAppSwitcherService>
KSAppSwitcherServiceSet::serviceForBundleIdentifier(std::string_view bundleIdentifier) const {
    const auto found = std::ranges::find_if(
        _services, [bundleIdentifier](const auto& service) { return service->bundleIdentifier() == bundleIdentifier; });
    return found == _services.end() ? nullptr : *found;
}

std::vector<std::string> KSAppSwitcherServiceSet::serviceBundleIdentifiers() const {
    std::vector<std::string> identifiers;
    identifiers.reserve(_services.size());
    for (const auto& service : _services) {
        identifiers.push_back(service->bundleIdentifier());
    }
    return identifiers;
}

std::vector<KSAppSwitcherServiceSet::Item> KSAppSwitcherServiceSet::displayItems() const {
    std::vector<Item> items;
    for (const std::string& identifier : serviceBundleIdentifiers()) {
        // An identifier that yields no item is left out, so the result can be shorter than count()
        // and its indexes need not match those of serviceAtIndex.
        if (auto item = KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeSwitcherService, identifier)) {
            items.push_back(std::move(item));
        }
    }
    return items;
}
