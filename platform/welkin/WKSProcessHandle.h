#pragma once

#include "sillwork/SWAuditToken.h"

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

// A process that asked the host for something, named by the audit token the
// system gave its request. What the handle answers comes from the system's
// process table, never from the process: the bundle identifier as the table
// had it when the handle was made, the entitlements at the time of the question.
class WKSProcessHandle final : public Object {
public:
    // The process the token names; nullptr for no token.
    static std::shared_ptr<WKSProcessHandle> processHandleForAuditToken(std::shared_ptr<const SWAuditToken> auditToken);
    // The process of `pid` as the table holds it now; nullptr when it holds none.
    static std::shared_ptr<WKSProcessHandle> processHandleForPID(pid_t pid);

    explicit WKSProcessHandle(std::shared_ptr<const SWAuditToken> auditToken);

    pid_t pid() const { return _auditToken->pid(); }
    const std::shared_ptr<const SWAuditToken>& auditToken() const { return _auditToken; }
    // None for a process that is not an application or extension, and for a
    // token that names no process.
    const std::optional<std::string>& bundleIdentifier() const { return _bundleIdentifier; }
    // True only for an entitlement whose value is YES.
    bool hasEntitlement(std::string_view entitlement) const { return _auditToken->hasEntitlement(entitlement); }

    // Two handles are equal when their tokens are.
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // "<WKSProcessHandle: 0x...; Mail:104; bundleID = com.orvane.mail>"
    std::string description() const override;

private:
    std::shared_ptr<const SWAuditToken> _auditToken;
    std::optional<std::string> _bundleIdentifier;
};
