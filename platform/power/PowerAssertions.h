#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Assertions that keep the device from idle sleep while they are held. A
// registry singleton; safe from any thread.
class PowerAssertions final : public Object {
public:
    static constexpr int kSuccess = 0;
    static constexpr int kBadArgument = -536870206;

    static std::shared_ptr<PowerAssertions> sharedInstance();

    // `properties`: a dictionary with "AssertType" (a string), "AssertLevel"
    // (255: on) and "AssertName". Answers kSuccess and a non-zero identifier,
    // or kBadArgument (no identifier) when the type or the name is missing.
    int createWithProperties(const Value& properties, std::uint32_t& identifier);
    // kBadArgument for an identifier that is not held.
    int release(std::uint32_t identifier);
    // The names of the assertions held now, oldest first.
    std::vector<std::string> heldAssertionNames() const;

private:
    mutable std::mutex _mutex;
    std::map<std::uint32_t, std::string> _held;
    std::uint32_t _nextIdentifier = 1;
};
