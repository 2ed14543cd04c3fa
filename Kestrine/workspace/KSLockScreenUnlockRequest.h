#pragma once

#include "foundation/Object.h"
#include "workspace/KSLockSource.h"

#include <cstdint>
#include <memory>
#include <string>

class WKSProcessHandle;

// A request to unlock the device: who asks (`name`, and the requesting
// `process`, none for the shell's own requests), from which unlock source, and what for (`intent`: 0 none, 1
// dismiss only, 2 authenticate only, 3 authenticate and dismiss). A plain record: copy it to keep it.
class KSLockScreenUnlockRequest final : public Object {
public:
    enum Intent : std::int32_t { None = 0, DismissOnly = 1, AuthenticateOnly = 2, AuthenticateAndDismiss = 3 };

    KSLockScreenUnlockRequest() = default;

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    KSUnlockSource source() const { return _source; }
    void setSource(KSUnlockSource source) { _source = source; }
    std::int32_t intent() const { return _intent; }
    void setIntent(std::int32_t intent) { _intent = intent; }
    const std::shared_ptr<WKSProcessHandle>& process() const { return _process; }
    void setProcess(std::shared_ptr<WKSProcessHandle> process) { _process = std::move(process); }

    // The name is copied, the process shared.
    std::shared_ptr<KSLockScreenUnlockRequest> copy() const;

    // "<KSLockScreenUnlockRequest: 0x...; name = ...; source = Passcode; intent = AuthenticateOnly>"
    std::string description() const override;
    // Names, sources, intents and the processes' pids.
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;

private:
    std::string _name;
    KSUnlockSource _source = KSUnlockSource::None;
    std::int32_t _intent = 0;
    std::shared_ptr<WKSProcessHandle> _process;
};
