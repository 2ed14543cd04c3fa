#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string_view>
#include <vector>

class KSAppSwitcherService;
class KSAppSwitcherServiceSet;

// Posted in process with the manager as object and the service under
// KSAppSwitcherServiceKey in the user info.
inline constexpr std::string_view KSAppSwitcherServiceAddedNotification = "AppSwitcherServiceAdded";
inline constexpr std::string_view KSAppSwitcherServiceRemovedNotification = "AppSwitcherServiceRemoved";
inline constexpr std::string_view KSAppSwitcherServiceKey = "AppSwitcherService";

// The switcher services other processes registered, in the order they came.
// A registry singleton; main thread only.
class KSAppSwitcherServiceManager final : public Object {
public:
    static std::shared_ptr<KSAppSwitcherServiceManager> create();

    // The live list, empty before the first registration.
    const std::vector<std::shared_ptr<KSAppSwitcherService>>& services() const;
    // A copy taken now, which later changes leave as it is; none before the
    // first registration.
    std::shared_ptr<KSAppSwitcherServiceSet> registeredServicesSnapshot() const;
    // A service already registered changes nothing and posts nothing.
    void registerService(const std::shared_ptr<KSAppSwitcherService>& service);
    // A service not registered changes nothing and posts nothing.
    void unregisterService(const std::shared_ptr<KSAppSwitcherService>& service);

private:
    void _post(std::string_view name, const std::shared_ptr<KSAppSwitcherService>& service);

    std::shared_ptr<KSAppSwitcherServiceSet> _services;
};
