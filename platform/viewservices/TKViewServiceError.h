#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Why a remote view could not be had or was lost. Two domains: the
// connection's own (the service or its view controller is unknown, the
// service could not start, the host disconnected) and the interface domain,
// for a connection that broke because the service's process ended.
class TKViewServiceError final : public Object {
public:
    static constexpr std::string_view kErrorDomain = "TKViewServiceErrorDomain";
    static constexpr std::string_view kInterfaceErrorDomain = "TKViewServiceInterfaceErrorDomain";

    enum Code : std::int64_t {
        // kErrorDomain
        ServiceNotFound = 1,
        ViewControllerClassNotFound = 2,
        ServiceLaunchFailed = 3,
        Disconnected = 4,
        // kInterfaceErrorDomain
        ServiceTerminated = 1,
    };

    TKViewServiceError(std::string domain, std::int64_t code, std::string reason);

    const std::string& domain() const { return _domain; }
    std::int64_t code() const { return _code; }
    const std::string& reason() const { return _reason; }
    bool isInterfaceError() const { return _domain == kInterfaceErrorDomain; }

    // "<TKViewServiceError: 0x...; domain = TKViewServiceErrorDomain; code = 1; reason = ...>"
    std::string description() const override;

private:
    const std::string _domain;
    const std::int64_t _code;
    const std::string _reason;
};
