#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

// The identity of a calling process as the system gives it: eight 32-bit
// words, filled by the system, never by the caller.
//
// Words, in order: 0 audit user id, 1 effective user id, 2 effective group id,
// 3 real user id, 4 real group id, 5 process id, 6 audit session id (0: this
// system keeps no audit sessions), 7 process id version (the process table's
// version of the pid, so that a token outliving its process does not name the
// next process given the same pid).
//
// Everything else a token answers (bundle identifier, entitlements) is looked
// up in the process table at the time of the question; a token whose process
// is not in the table, or whose version is not the table's, names no process:
// no bundle identifier and no entitlements.
class SWAuditToken : public Object {
public:
    using Words = std::array<std::uint32_t, 8>;

    static constexpr std::size_t kAuditUserIDWord = 0;
    static constexpr std::size_t kEffectiveUserIDWord = 1;
    static constexpr std::size_t kEffectiveGroupIDWord = 2;
    static constexpr std::size_t kRealUserIDWord = 3;
    static constexpr std::size_t kRealGroupIDWord = 4;
    static constexpr std::size_t kProcessIDWord = 5;
    static constexpr std::size_t kAuditSessionIDWord = 6;
    static constexpr std::size_t kProcessIDVersionWord = 7;

    static std::shared_ptr<SWAuditToken> tokenFromAuditToken(const Words& auditToken);
    // The token the system gives the process of `pid` in the process table
    // now (simulated processes run as this program's user); nullptr when the
    // table has no such process.
    static std::shared_ptr<SWAuditToken> tokenForPID(pid_t pid);
    // The token of the real process at the other end of a connected
    // Unix-domain socket, from the socket's peer credentials: the pid and
    // version of its admission to the process table, or, for a process not
    // admitted, pid and version 0, which name no process (its real pid is
    // never taken for a simulated one's). nullptr, logged, when the
    // descriptor has no peer credentials.
    static std::shared_ptr<SWAuditToken> tokenForPeerOfSocket(int socket);

    explicit SWAuditToken(const Words& auditToken) : _auditToken(auditToken) {}

    const Words& auditToken() const { return _auditToken; }
    pid_t pid() const { return static_cast<pid_t>(_auditToken[kProcessIDWord]); }
    std::uint32_t pidVersion() const { return _auditToken[kProcessIDVersionWord]; }

    std::optional<std::string> bundleID() const;
    // True only for an entitlement whose value is the boolean YES.
    bool hasEntitlement(std::string_view entitlement) const;
    // The entitlement's value, null when the process does not hold it.
    Value valueForEntitlement(std::string_view entitlement) const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    Words _auditToken;
};
