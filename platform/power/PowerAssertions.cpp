#include "power/PowerAssertions.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<PowerAssertions> PowerAssertions::sharedInstance() {
    return SharedInstance<PowerAssertions>::get([] { return std::make_shared<PowerAssertions>(); });
}

int PowerAssertions::createWithProperties(const Value& properties, std::uint32_t& identifier) {
    const auto type = properties["AssertType"].asString();
    const auto name = properties["AssertName"].asString();
    if (!type || type->empty() || !name || name->empty()) {
        return kBadArgument;
    }
    std::lock_guard lock(_mutex);
    identifier = _nextIdentifier++;
    _held.emplace(identifier, *name);
    return kSuccess;
}

int PowerAssertions::release(std::uint32_t identifier) {
    std::lock_guard lock(_mutex);
    return _held.erase(identifier) ? kSuccess : kBadArgument;
}

std::vector<std::string> PowerAssertions::heldAssertionNames() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> names;
    for (const auto& [identifier, name] : _held) {
        names.push_back(name);
    }
    return names;
}
