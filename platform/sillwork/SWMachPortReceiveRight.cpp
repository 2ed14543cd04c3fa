#include "sillwork/SWMachPortReceiveRight.h"

#include "sillwork/SWMachPortSendRight.h"

#include <fmt/format.h>

#include <atomic>
#include <random>
#include <string>

namespace {

// Port names start above the reserved low names and are never reused.
SWMachPortName nextPortName() {
    static std::atomic<SWMachPortName> next{0x103};
    return next.fetch_add(4);
}

// From the operating system's random source, so that no one can work it out from other ports.
SWMachPortReceiveRight::PortState::Secret drawSecret() {
    thread_local std::random_device source;
    std::uniform_int_distribution<int> byte(0, 255);
    SWMachPortReceiveRight::PortState::Secret secret{};
    for (std::uint8_t& b : secret)
        b = static_cast<std::uint8_t>(byte(source));
    return secret;
}

} // namespace

std::shared_ptr<SWMachPortReceiveRight> SWMachPortReceiveRight::make() {
    return std::make_shared<SWMachPortReceiveRight>(Passkey{},
                                                    std::make_shared<PortState>(nextPortName(), drawSecret()));
}

SWMachPortReceiveRight::SWMachPortReceiveRight(Passkey, std::shared_ptr<PortState> state)
    : _state(std::move(state)), _port(_state->port) {}

SWMachPortReceiveRight::~SWMachPortReceiveRight() {
    invalidate();
}

bool SWMachPortReceiveRight::isUsable() const {
    return _state->alive.load();
}

void SWMachPortReceiveRight::invalidate() {
    _state->alive.store(false);
}

std::shared_ptr<SWMachPortSendRight> SWMachPortReceiveRight::makeSendRight() const {
    return isUsable() ? std::make_shared<SWMachPortSendRight>(SWMachPortSendRight::Passkey{}, _state) : nullptr;
}

bool SWMachPortReceiveRight::isReceiveRightFor(const SWMachPortSendRight& sendRight) const {
    return sendRight.port() == _port && sendRight.secretMatches(_state->secret);
}

Value SWMachPortReceiveRight::encoded() const {
    return Value(std::const_pointer_cast<SWMachPortReceiveRight>(sharedFromThis<SWMachPortReceiveRight>()));
}

std::shared_ptr<SWMachPortReceiveRight> SWMachPortReceiveRight::decode(const Value& value) {
    return value.isObject() ? value.objectValueAs<SWMachPortReceiveRight>() : nullptr;
}

std::string SWMachPortReceiveRight::description() const {
    return fmt::format("<SWMachPortReceiveRight: {}; port = 0x{:x}; usable = {}>",
                       static_cast<const void*>(this), _port, isUsable() ? "YES" : "NO");
}
