#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <sys/types.h>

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
    // The assertion is this process's.
    int createWithProperties(const Value& properties, std::uint32_t& identifier);
    // The same for the process of `pid`.
    int createWithPropertiesForProcess(const Value& properties, pid_t pid, std::uint32_t& identifier);
    // kBadArgument for an identifier that is not held.
    int release(std::uint32_t identifier);
    // The names of the assertions held now, oldest first.
    std::vector<std::string> heldAssertionNames() const;
    // Every process's assertions, by pid, oldest first: dictionaries of
    // "AssertType", "AssertLevel", "AssertName" and "AssertStartWhen" (a date).
    std::map<pid_t, Value::Array> assertionsByProcess() const;

private:
    struct Held {
        pid_t pid;
        Value record;
    };

    mutable std::mutex _mutex;
    std::map<std::uint32_t, Held> _held;
    std::uint32_t _nextIdentifier = 1;
};
