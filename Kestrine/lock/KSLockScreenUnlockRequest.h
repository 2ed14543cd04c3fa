#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>

// A request to unlock the device: who asks (`name`), from which unlock
// source, and what for (`intent`). A plain record: copy it to keep it.
class KSLockScreenUnlockRequest final : public Object {
public:
    KSLockScreenUnlockRequest() = default;

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    int source() const { return _source; }
    void setSource(int source) { _source = source; }
    int intent() const { return _intent; }
    void setIntent(int intent) { _intent = intent; }

    std::shared_ptr<KSLockScreenUnlockRequest> copy() const;

    // "<KSLockScreenUnlockRequest: 0x...; name = ...; source = 23; intent = 2>"
    std::string description() const override;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;

private:
    std::string _name;
    int _source = 0;
    int _intent = 0;
};
