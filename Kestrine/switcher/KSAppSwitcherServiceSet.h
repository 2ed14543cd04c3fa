#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KSAppSwitcherService;
class KSDisplayItem;

// The switcher services in the order they were added; the same name may be
// there twice, each service its own card. A copy has a list of its own
// holding the same services. Main thread only.
class KSAppSwitcherServiceSet final : public Object {
public:
    using Item = std::shared_ptr<const KSDisplayItem>;

    KSAppSwitcherServiceSet() = default;
    explicit KSAppSwitcherServiceSet(std::vector<std::shared_ptr<KSAppSwitcherService>> services)
        : _services(std::move(services)) {}

    std::shared_ptr<KSAppSwitcherServiceSet> copy() const {
        return std::make_shared<KSAppSwitcherServiceSet>(_services);
    }

    void addService(const std::shared_ptr<KSAppSwitcherService>& service);
    // Every occurrence of that service.
    void removeService(const std::shared_ptr<KSAppSwitcherService>& service);

    std::size_t count() const { return _services.size(); }
    // None when the index is not below count().
    std::shared_ptr<KSAppSwitcherService> serviceAtIndex(std::size_t index) const;
    // The first of that name; none when there is none.
    std::shared_ptr<KSAppSwitcherService> serviceForBundleIdentifier(std::string_view bundleIdentifier) const;
    std::vector<std::string> serviceBundleIdentifiers() const;
    // A "SwitcherService" card per service, in order.
    std::vector<Item> displayItems() const;
    const std::vector<std::shared_ptr<KSAppSwitcherService>>& services() const { return _services; }

private:
    std::vector<std::shared_ptr<KSAppSwitcherService>> _services;
};
