#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <string>

// Something to do once the device unlocks: for whom (`identifier`), the
// unlock source and intent to unlock with (an intent of 0 asks for no
// unlock), and the block to run (may be empty). A plain mutable record.
class KSLockScreenActionContext : public Object {
public:
    using Action = std::function<void()>;

    KSLockScreenActionContext() = default;

    const std::string& identifier() const { return _identifier; }
    void setIdentifier(std::string identifier) { _identifier = std::move(identifier); }
    std::int32_t source() const { return _source; }
    void setSource(std::int32_t source) { _source = source; }
    std::int32_t intent() const { return _intent; }
    void setIntent(std::int32_t intent) { _intent = intent; }
    const Action& action() const { return _action; }
    void setAction(Action action) { _action = std::move(action); }

    // "<KSLockScreenActionContext: 0x...; identifier = ...; source = 8; intent = 3; action = YES>"
    std::string description() const override;

private:
    std::string _identifier;
    std::int32_t _source = 0;
    std::int32_t _intent = 0;
    Action _action;
};
