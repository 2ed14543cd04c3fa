#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>

// A service another process offers to the app switcher: its name, which
// names its card, and the class of the view service that draws it. An
// identity: services are told apart by object, never by name.
class KSAppSwitcherService final : public Object {
public:
    static std::shared_ptr<KSAppSwitcherService> switcherServiceWithNameViewServiceClassName(
        std::string name, std::string viewServiceClassName) {
        return std::make_shared<KSAppSwitcherService>(std::move(name), std::move(viewServiceClassName));
    }

    KSAppSwitcherService(std::string name, std::string viewServiceClassName)
        : _bundleIdentifier(std::move(name)), _viewServiceClassName(std::move(viewServiceClassName)) {}

    const std::string& bundleIdentifier() const { return _bundleIdentifier; }
    const std::string& viewServiceClassName() const { return _viewServiceClassName; }

private:
    const std::string _bundleIdentifier;
    const std::string _viewServiceClassName;
};
