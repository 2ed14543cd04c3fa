#include "sillwork/SWMachPortSendRight.h"

#include <fmt/format.h>

SWMachPortSendRight::SWMachPortSendRight(Passkey, std::shared_ptr<SWMachPortReceiveRight::PortState> state)
    : _state(std::move(state)), _port(_state->port) {}

bool SWMachPortSendRight::secretMatches(const SWMachPortReceiveRight::PortState::Secret& secret) const {
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < secret.size(); ++i)
        difference = static_cast<std::uint8_t>(difference | (secret[i] ^ _state->secret[i]));
    return difference == 0;
}

bool SWMachPortSendRight::isUsable() const {
    return _state->alive.load();
}

Value SWMachPortSendRight::encoded() const {
    return Value(std::const_pointer_cast<SWMachPortSendRight>(sharedFromThis<SWMachPortSendRight>()));
}

std::shared_ptr<SWMachPortSendRight> SWMachPortSendRight::decode(const Value& value) {
    return value.isObject() ? value.objectValueAs<SWMachPortSendRight>() : nullptr;
}

std::string SWMachPortSendRight::description() const {
    return fmt::format("<SWMachPortSendRight: {}; port = 0x{:x}; usable = {}>",
                       static_cast<const void*>(this), _port, isUsable() ? "YES" : "NO");
}
