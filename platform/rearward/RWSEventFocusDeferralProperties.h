#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>

// Names a client of the event server for event focus: a process (its client
// identifier, normally its bundle identifier, and pid), optionally one
// display (its identifier; empty for none, that is the main display) and
// one window context (0 for none). Compare by value.
class RWSEventFocusDeferralProperties final : public Object {
public:
    RWSEventFocusDeferralProperties(std::string clientIdentifier, pid_t pid, std::string displayIdentifier,
                                    std::uint32_t contextID);

    const std::string& clientIdentifier() const { return _clientIdentifier; }
    pid_t pid() const { return _pid; }
    const std::string& displayIdentifier() const { return _displayIdentifier; }
    std::uint32_t contextID() const { return _contextID; }

    Value valueForm() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // Names the client, pid, display and context.
    std::string description() const override;

private:
    std::string _clientIdentifier;
    pid_t _pid;
    std::string _displayIdentifier;
    std::uint32_t _contextID;
};
