#pragma once

#include "foundation/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class TKServiceViewController;

// The view controllers the device's view services can serve, by the
// service's bundle identifier and the controller's class name. A view
// service is an installed application of the simulated device: a host's
// request starts its process, and the controller the service registered is
// made for the host once the process runs. A class the application
// declares in its info dictionary (kServedViewControllersKey) and nobody
// registered is served by a plain service controller, so that the device's
// own services answer in the running program. A registry singleton; main
// thread only.
class TKViewServiceRegistry final : public Object {
public:
    using ViewControllerMaker = std::function<std::shared_ptr<TKServiceViewController>()>;

    // The info-dictionary key of the class names an application serves (an array of strings).
    static constexpr std::string_view kServedViewControllersKey = "TKViewServiceControllers";

    static std::shared_ptr<TKViewServiceRegistry> sharedInstance();
    static std::shared_ptr<TKViewServiceRegistry> sharedInstanceIfExists();

    // A later registration under the same names replaces the earlier one.
    void registerViewControllerClass(const std::string& serviceBundleIdentifier, const std::string& className,
                                     ViewControllerMaker maker);
    void unregisterViewControllerClass(const std::string& serviceBundleIdentifier,
                                       const std::string& className);
    // Empty when the service serves no such class.
    ViewControllerMaker makerForViewControllerClass(const std::string& serviceBundleIdentifier,
                                                    const std::string& className) const;

private:
    std::map<std::pair<std::string, std::string>, ViewControllerMaker> _makers;
};
