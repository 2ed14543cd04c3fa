#pragma once

#include "sillwork/SWMachPortReceiveRight.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>

// A right to send to a port, made only from its receive right. It is usable
// while the receive right is; after that it is a dead name. Safe from any thread.
class SWMachPortSendRight final : public Object {
    struct Passkey {};
    friend class SWMachPortReceiveRight;

public:
    SWMachPortSendRight(Passkey, std::shared_ptr<SWMachPortReceiveRight::PortState> state);

    // The port's name, also once dead (a dead right still says which port it named).
    SWMachPortName port() const { return _port; }
    bool isUsable() const;

    Value encoded() const;
    // The send right carried by `value`; nullptr for anything else.
    static std::shared_ptr<SWMachPortSendRight> decode(const Value& value);

    // "<SWMachPortSendRight: 0x...; port = 0x103; usable = YES>"
    std::string description() const override;

private:
    // Compared in constant time, so that timing tells nothing of the port's random bits.
    bool secretMatches(const SWMachPortReceiveRight::PortState::Secret& secret) const;

    const std::shared_ptr<SWMachPortReceiveRight::PortState> _state;
    const SWMachPortName _port;
};
