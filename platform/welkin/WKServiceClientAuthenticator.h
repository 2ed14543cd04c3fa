#pragma once

#include "sillwork/SWAuditToken.h"

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class WKSystemServiceClient;

// What a client may be besides holding an authenticator's entitlement.
// A system client is the shell itself or a platform process of the device
// that belongs to no application (a daemon). A toolkit application is a process
// the host runs as an application. A real process admitted to the process
// table from outside the device is neither.
inline constexpr std::uint64_t WKServiceClientCredentialSystemClient = 1;
inline constexpr std::uint64_t WKServiceClientCredentialTKApplication = 2;

// Decides whether the process behind an audit token may use a service. The
// answer comes from the system's process table and the host's process list at
// the time of the question, never from the client: a token that names no
// running process (it went away, or its pid was given to another process)
// passes nothing.
//
// An authenticator passes a client that holds its entitlement (a boolean
// YES) or has one of its additional credentials. The shared system-client
// and toolkit-application authenticators have no entitlement, only the credential.
// Safe from any thread.
class WKServiceClientAuthenticator : public Object {
public:
    // (authenticated, a description of the client for the log: "Mail:104").
    using Result = std::function<void(bool authenticated, const std::string& clientDescription)>;

    static std::shared_ptr<WKServiceClientAuthenticator> sharedSystemClientAuthenticator();
    static std::shared_ptr<WKServiceClientAuthenticator> sharedUIAppClientAuthenticator();

    // An empty entitlement is held by nobody.
    explicit WKServiceClientAuthenticator(std::string entitlement, std::uint64_t additionalCredentials = 0);

    const std::string& entitlement() const { return _entitlement; }
    std::uint64_t additionalCredentials() const { return _additionalCredentials; }

    // `error` (may be null) gets the reason of a refusal.
    bool authenticateAuditTokenError(const std::shared_ptr<const SWAuditToken>& auditToken, std::string* error) const;
    // Calls `result` before it returns.
    void authenticateAuditTokenWithResult(const std::shared_ptr<const SWAuditToken>& auditToken,
                                          const Result& result) const;
    // The same for another entitlement, with this authenticator's credentials.
    void authenticateAuditTokenForEntitlementWithResult(const std::shared_ptr<const SWAuditToken>& auditToken,
                                                        std::string_view entitlement, const Result& result) const;
    bool authenticateClient(const std::shared_ptr<const WKSystemServiceClient>& client) const;

    // Whether the token names a running process and that process holds `entitlement`.
    static bool authenticateAuditTokenForEntitlementError(const std::shared_ptr<const SWAuditToken>& auditToken,
                                                          std::string_view entitlement, std::string* error);
    // Whether the token names a running process.
    static bool validateAuditTokenError(const std::shared_ptr<const SWAuditToken>& auditToken, std::string* error);

    std::string description() const override;

private:
    bool authenticate(const std::shared_ptr<const SWAuditToken>& auditToken, std::string_view entitlement,
                      std::string* error) const;

    const std::string _entitlement;
    const std::uint64_t _additionalCredentials;
};
