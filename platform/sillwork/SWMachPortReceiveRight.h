#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class SWMachPortSendRight;

// A port name in this process's port space. 0 is no port and the name with
// every bit set is a dead name; neither names a port.
using SWMachPortName = std::uint32_t;
inline constexpr SWMachPortName SWMachPortNameNull = 0;
inline constexpr SWMachPortName SWMachPortNameDead = 0xFFFFFFFFu;
constexpr bool SWMachPortNameIsValid(SWMachPortName name) {
    return name != SWMachPortNameNull && name != SWMachPortNameDead;
}

// The one right to receive on a port, the port's owner. Send rights made from
// it stay usable while it is; invalidating it (or dropping it) turns every
// send right to the port into a dead name. Names are never reused within a
// process, so a dead send right never names a later port.
//
// A right travels in a message as an object of the message's value (encoded
// and decoded here): a right cannot be made from a name that a sender
// writes down, only handed on by whoever holds it. Names are small and
// guessable, so every port also draws 128 random bits when it is made;
// isReceiveRightFor tells a right really made from this one from a stand-in
// that only carries its name. Safe from any thread.
class SWMachPortReceiveRight final : public Object {
public:
    // A new port.
    static std::shared_ptr<SWMachPortReceiveRight> make();
    ~SWMachPortReceiveRight() override;

    SWMachPortName port() const { return _port; }
    // False once invalidated.
    bool isUsable() const;
    void invalidate();
    // A send right to the port; nullptr once this right is invalidated.
    std::shared_ptr<SWMachPortSendRight> makeSendRight() const;
    // Was `sendRight` made from this right (not merely named like it)?
    bool isReceiveRightFor(const SWMachPortSendRight& sendRight) const;

    Value encoded() const;
    // The receive right carried by `value`; nullptr for anything else.
    static std::shared_ptr<SWMachPortReceiveRight> decode(const Value& value);

    // "<SWMachPortReceiveRight: 0x...; port = 0x103; usable = YES>"
    std::string description() const override;

    // The state one port's rights share; only this class makes one.
    struct PortState {
        using Secret = std::array<std::uint8_t, 16>;
        PortState(SWMachPortName name, const Secret& drawn) : port(name), secret(drawn) {}
        const SWMachPortName port;
        const Secret secret;
        std::atomic<bool> alive{true};
    };

private:
    struct Passkey {};

public:
    SWMachPortReceiveRight(Passkey, std::shared_ptr<PortState> state);

private:
    const std::shared_ptr<PortState> _state;
    const SWMachPortName _port;
};
