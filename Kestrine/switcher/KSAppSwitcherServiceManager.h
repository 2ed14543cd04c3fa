#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string_view>
#include <vector>

class KSAppSwitcherService;

// Posted in process with the manager as object and the service under
// KSAppSwitcherServiceKey in the user info.
inline constexpr std::string_view KSAppSwitcherServiceAddedNotification = "AppSwitcherServiceAdded";
inline constexpr std::string_view KSAppSwitcherServiceRemovedNotification = "AppSwitcherServiceRemoved";
inline constexpr std::string_view KSAppSwitcherServiceKey = "AppSwitcherService";

// The switcher services other processes registered, in the order they came.
// A registry singleton; main thread only.
class KSAppSwitcherServiceManager final : public Object {
public:
    static std::shared_ptr<KSAppSwitcherServiceManager> sharedInstance();

    const std::vector<std::shared_ptr<KSAppSwitcherService>>& services() const { return _services; }
    // A service already registered changes nothing and posts nothing.
    void registerService(const std::shared_ptr<KSAppSwitcherService>& service);
    // A service not registered changes nothing and posts nothing.
    void unregisterService(const std::shared_ptr<KSAppSwitcherService>& service);

private:
    void _post(std::string_view name, const std::shared_ptr<KSAppSwitcherService>& service);

    std::vector<std::shared_ptr<KSAppSwitcherService>> _services;
};
