#include "sillwork/SWMachPortReceiveRight.h"

#include "sillwork/SWMachPortSendRight.h"

#include <fmt/format.h>

#include <atomic>
#include <string>

namespace {

// Port names start above the reserved low names and are never reused.
SWMachPortName nextPortName() {
    static std::atomic<SWMachPortName> next{0x103};
    return next.fetch_add(4);
}

} // namespace

std::shared_ptr<SWMachPortReceiveRight> SWMachPortReceiveRight::make() {
    return std::make_shared<SWMachPortReceiveRight>(std::make_shared<PortState>(nextPortName()));
}

SWMachPortReceiveRight::SWMachPortReceiveRight(std::shared_ptr<PortState> state)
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
    return isUsable() ? std::make_shared<SWMachPortSendRight>(_state) : nullptr;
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
