#pragma once

#include "foundation/Value.h"

#include <optional>
#include <string_view>

// The channel through which the device's services answer a connected
// computer, with the values kept in its domains. It is opened for a question
// and closed again. The domains are the device's answer to the capability
// "DeviceServiceDomains" (domain name -> dictionary of values); while the
// device answers no dictionary there, the channel cannot be opened. Safe from
// any thread.
class DeviceServiceChannel final {
public:
    static constexpr std::string_view kDomainsCapability = "DeviceServiceDomains";

    static std::optional<DeviceServiceChannel> open();

    // The value of `key` in `domain`; null when there is none, or once closed.
    const Value& valueForDomainKey(std::string_view domain, std::string_view key) const;
    void close() { _domains = Value(); }

private:
    explicit DeviceServiceChannel(Value domains) : _domains(std::move(domains)) {}

    Value _domains;
};
