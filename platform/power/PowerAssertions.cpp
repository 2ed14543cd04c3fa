/*
 * Records power assertions in a map keyed by a rising identifier, each with its owning process and
 * a dictionary describing it. Creating checks the properties and builds the record before taking
 * the mutex; the queries copy what they need under it.
 */
#include "power/PowerAssertions.h"

#include "foundation/Date.h"
#include "foundation/SingletonRegistry.h"

#include <unistd.h>

std::shared_ptr<PowerAssertions> PowerAssertions::sharedInstance() {
    return SharedInstance<PowerAssertions>::get([] { return std::make_shared<PowerAssertions>(); });
}

int PowerAssertions::createWithProperties(const Value& properties, std::uint32_t& identifier) {
    return createWithPropertiesForProcess(properties, getpid(), identifier);
}

int PowerAssertions::createWithPropertiesForProcess(const Value& properties, pid_t pid,
                                                    std::uint32_t& identifier) {
    const auto type = properties["AssertType"].asString();
    const auto name = properties["AssertName"].asString();
    // Returns before touching the caller's identifier, which keeps its old value.
    if (!type || type->empty() || !name || name->empty()) {
        return kBadArgument;
    }
    Value record{{"AssertType", *type},
                 {"AssertLevel", Value(properties["AssertLevel"].integerValue(255))},
                 {"AssertName", *name},
                 {"AssertStartWhen", Value(Date::now())}};
    std::lock_guard lock(_mutex);
    identifier = _nextIdentifier++;
    _held.emplace(identifier, Held{pid, std::move(record)});
    return kSuccess;
}

int PowerAssertions::release(std::uint32_t identifier) {
    std::lock_guard lock(_mutex);
    // The erase count is 0 for an identifier never given out or already released, so a second
    // release answers kBadArgument.
    return _held.erase(identifier) ? kSuccess : kBadArgument;
}

std::vector<std::string> PowerAssertions::heldAssertionNames() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> names;
    // The map runs by identifier, and these are handed out in rising order from 1, which gives
    // oldest first.
    for (const auto& [identifier, held] : _held) {
        names.push_back(held.record["AssertName"].stringValue());
    }
    return names;
}

std::map<pid_t, Value::Array> PowerAssertions::assertionsByProcess() const {
    std::lock_guard lock(_mutex);
    std::map<pid_t, Value::Array> byProcess;
    for (const auto& [identifier, held] : _held) {
        byProcess[held.pid].push_back(held.record);
    }
    return byProcess;
}
