/*
 * Finds the maker of a service's view controller by the pair of bundle identifier and class name.
 * Makers registered in the running program come first; failing that, the info dictionary of the
 * installed application decides whether a plain controller stands in. An empty maker means that
 * neither source knows the class, and callers must test for it, since calling an empty
 * std::function throws.
 */
#include "viewservices/TKViewServiceRegistry.h"

#include "viewservices/TKServiceViewController.h"
#include "welkin/WKHostedDevice.h"

#include <algorithm>

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<TKViewServiceRegistry> TKViewServiceRegistry::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<TKViewServiceRegistry>::get(
        [] { return std::make_shared<TKViewServiceRegistry>(); });
}

std::shared_ptr<TKViewServiceRegistry> TKViewServiceRegistry::sharedInstanceIfExists() {
    return SharedInstance<TKViewServiceRegistry>::ifExists();
}

void TKViewServiceRegistry::registerViewControllerClass(const std::string& serviceBundleIdentifier,
                                                        const std::string& className,
                                                        ViewControllerMaker maker) {
    _makers[{serviceBundleIdentifier, className}] = std::move(maker);
}

void TKViewServiceRegistry::unregisterViewControllerClass(const std::string& serviceBundleIdentifier,
                                                          const std::string& className) {
    // Erasing an unknown pair does nothing. A class that the application also declares is still
    // served afterwards, by the plain controller.
    _makers.erase({serviceBundleIdentifier, className});
}

TKViewServiceRegistry::ViewControllerMaker
TKViewServiceRegistry::makerForViewControllerClass(const std::string& serviceBundleIdentifier,
                                                   const std::string& className) const {
    const auto found = _makers.find({serviceBundleIdentifier, className});
    // A registered maker is returned before the installed applications are looked at, so it is
    // found even for a service that is not installed.
    if (found != _makers.end())
        return found->second;
    const auto installed = WKHostedDevice::current()->applications();
    const ApplicationProfile* application =
        installed->applicationWithBundleIdentifier(serviceBundleIdentifier);
    if (!application)
        return {};
    const Value& served = application->infoDictionary[kServedViewControllersKey];
    if (!served.isArray())
        return {};
    const auto& names = served.arrayValue();
    if (std::ranges::find(names, Value(className)) == names.end())
        return {};
    return [] { return std::make_shared<TKServiceViewController>(); };
}
