#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>

// A service another process offers to the app switcher: its name and the
// class of the view service that draws it. An identity: the manager tells
// services apart by object.
class KSAppSwitcherService final : public Object {
public:
    static std::shared_ptr<KSAppSwitcherService> switcherServiceWithNameViewServiceClassName(
        std::string name, std::string viewServiceClassName) {
        return std::make_shared<KSAppSwitcherService>(std::move(name), std::move(viewServiceClassName));
    }

    KSAppSwitcherService(std::string name, std::string viewServiceClassName)
        : _name(std::move(name)), _viewServiceClassName(std::move(viewServiceClassName)) {}

    const std::string& name() const { return _name; }
    const std::string& viewServiceClassName() const { return _viewServiceClassName; }

private:
    const std::string _name;
    const std::string _viewServiceClassName;
};
