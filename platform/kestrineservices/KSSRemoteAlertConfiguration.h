#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>
#include <optional>
#include <string>

// What a client asks the remote-alert facility to show: the view service by
// its bundle identifier (the service name) and the class of the service's
// view controller, with what it passes to the service, the application
// whose identity the alert takes on, and whether it is for the car display.
// Immutable.
class KSSRemoteAlertConfiguration final : public Object {
public:
    KSSRemoteAlertConfiguration(std::string serviceName, std::string viewControllerClassName,
                                std::optional<Value::Dictionary> userInfo = std::nullopt,
                                std::optional<std::string> impersonatedRoadlinkAppIdentifier = std::nullopt,
                                bool forRoadlink = false)
        : _serviceName(std::move(serviceName)), _viewControllerClassName(std::move(viewControllerClassName)),
          _userInfo(std::move(userInfo)),
          _impersonatedRoadlinkAppIdentifier(std::move(impersonatedRoadlinkAppIdentifier)),
          _forRoadlink(forRoadlink) {}

    const std::string& serviceName() const { return _serviceName; }
    const std::string& viewControllerClassName() const { return _viewControllerClassName; }
    const std::optional<Value::Dictionary>& userInfo() const { return _userInfo; }
    const std::optional<std::string>& impersonatedRoadlinkAppIdentifier() const {
        return _impersonatedRoadlinkAppIdentifier;
    }
    bool isForRoadlink() const { return _forRoadlink; }

private:
    const std::string _serviceName;
    const std::string _viewControllerClassName;
    const std::optional<Value::Dictionary> _userInfo;
    const std::optional<std::string> _impersonatedRoadlinkAppIdentifier;
    const bool _forRoadlink;
};
