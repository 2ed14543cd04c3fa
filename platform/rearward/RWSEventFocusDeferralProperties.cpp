#include "rearward/RWSEventFocusDeferralProperties.h"

#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWHashBuilder.h"

#include <utility>

RWSEventFocusDeferralProperties::RWSEventFocusDeferralProperties(std::string clientIdentifier, pid_t pid,
                                                                 std::string displayIdentifier,
                                                                 std::uint32_t contextID)
    : _clientIdentifier(std::move(clientIdentifier)), _pid(pid),
      _displayIdentifier(std::move(displayIdentifier)), _contextID(contextID) {}

Value RWSEventFocusDeferralProperties::valueForm() const {
    return Value{{"client", _clientIdentifier},
                 {"pid", _pid},
                 {"display", _displayIdentifier},
                 {"context", _contextID}};
}

bool RWSEventFocusDeferralProperties::isEqual(const Object& other) const {
    const auto* properties = dynamic_cast<const RWSEventFocusDeferralProperties*>(&other);
    return properties && properties->_clientIdentifier == _clientIdentifier && properties->_pid == _pid &&
           properties->_displayIdentifier == _displayIdentifier && properties->_contextID == _contextID;
}

std::size_t RWSEventFocusDeferralProperties::hash() const {
    return SWHashBuilder()
        .appendString(_clientIdentifier)
        .appendInteger(_pid)
        .appendString(_displayIdentifier)
        .appendUnsignedInteger(_contextID)
        .hash();
}

std::string RWSEventFocusDeferralProperties::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_clientIdentifier, "client");
    builder.appendIntegerWithName(_pid, "pid");
    builder.appendStringWithName(_displayIdentifier, "display");
    builder.appendIntegerWithName(_contextID, "context");
    return builder.build();
}
