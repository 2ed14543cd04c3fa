/*
 * Fetches the domain dictionary once, on opening, and answers lookups from that value until
 * closed.
 */
#include "deviceinfo/DeviceServiceChannel.h"

#include "deviceinfo/DeviceInfo.h"

std::optional<DeviceServiceChannel> DeviceServiceChannel::open() {
    Value domains = DeviceInfo::capabilityAnswer(kDomainsCapability);
    if (!domains.isDictionary()) {
        return std::nullopt;
    }
    return DeviceServiceChannel(std::move(domains));
}

// The reference may point into the channel's own domains, so copy the value before closing or
// destroying the channel.
const Value& DeviceServiceChannel::valueForDomainKey(std::string_view domain, std::string_view key) const {
    const Value& values = _domains.isDictionary() ? _domains[domain] : Value::null();
    return values.isDictionary() ? values[key] : Value::null();
}
