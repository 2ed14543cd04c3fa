/*
 * Decides whether the process an audit token names may use a service. The instance checks all end
 * in authenticate, which first requires the process to be running and then admits it on the first
 * ground that holds: the entitlement, or one of the kinds of client the authenticator's credential
 * bits allow. The callers differ in which entitlement they ask for and in how they report the
 * outcome, as an error text, through a callback or as a plain bool.
 */
#include "welkin/WKServiceClientAuthenticator.h"

#include "welkin/WKProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSystemServiceClient.h"

#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWProcessInfo.h"
#include "sillwork/SWProcessTable.h"

#include "foundation/SingletonRegistry.h"

#include <optional>
#include <utility>

namespace {

// Both are made with an empty entitlement, so the credential bit is the one ground on which each
// can admit a client.
struct SharedAuthenticators {
    std::shared_ptr<WKServiceClientAuthenticator> systemClient =
        std::make_shared<WKServiceClientAuthenticator>(std::string(), WKServiceClientCredentialSystemClient);
    std::shared_ptr<WKServiceClientAuthenticator> uiApplication =
        std::make_shared<WKServiceClientAuthenticator>(std::string(), WKServiceClientCredentialTKApplication);
};

std::shared_ptr<SharedAuthenticators> sharedAuthenticators() {
    return SharedInstance<SharedAuthenticators>::get([] { return std::make_shared<SharedAuthenticators>(); });
}

// The text is optional for callers. It is written only on refusal: after a successful check the
// caller's string still holds what it held before, so the return value is what tells the outcome.
void setError(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
}

// The system's record of the process the token names, while it runs.
std::optional<SWProcessTable::Process> runningProcess(const std::shared_ptr<const SWAuditToken>& auditToken,
                                                      std::string* error) {
    // The one null check of the token on the way through authenticate, which dereferences it
    // freely once a process has been found.
    if (!auditToken) {
        setError(error, "The client has no audit token.");
        return std::nullopt;
    }
    // Looked up by the whole token and not by the pid alone, as a system may give the pid of an
    // ended process to a new one.
    std::optional<SWProcessTable::Process> process =
        SWProcessTable::sharedInstance()->processForAuditToken(auditToken->auditToken());
    if (!process) {
        setError(error, "The audit token of pid " + std::to_string(auditToken->pid()) + " names no running process.");
    }
    return process;
}

// A real process admitted from outside the device is neither: it holds its
// entitlements only.
bool isSystemClient(const SWAuditToken& auditToken, const SWProcessTable::Process& process) {
    // Either ground is enough: the system application is known by its pid, whether or not it has a
    // bundle identifier, and another local process counts when it has none. A local process with a
    // bundle identifier and some other pid is refused here.
    return !process.isAdmittedPeer &&
           (auditToken.pid() == WKProcessManager::kSystemApplicationPID || !process.bundleIdentifier);
}

bool isTKApplication(const SWAuditToken& auditToken, const SWProcessTable::Process& record) {
    if (record.isAdmittedPeer) {
        return false;
    }
    // Does not create the process manager just to ask it. While there is none, or it does not know
    // the pid, the process does not count as an application.
    std::shared_ptr<WKProcessManager> manager = WKProcessManager::sharedInstanceIfExists();
    std::shared_ptr<WKProcess> process = manager ? manager->processForPID(auditToken.pid()) : nullptr;
    return process && process->isApplicationProcess();
}

} // namespace

std::shared_ptr<WKServiceClientAuthenticator> WKServiceClientAuthenticator::sharedSystemClientAuthenticator() {
    return sharedAuthenticators()->systemClient;
}

std::shared_ptr<WKServiceClientAuthenticator> WKServiceClientAuthenticator::sharedUIAppClientAuthenticator() {
    return sharedAuthenticators()->uiApplication;
}

WKServiceClientAuthenticator::WKServiceClientAuthenticator(std::string entitlement, std::uint64_t additionalCredentials)
    : _entitlement(std::move(entitlement)), _additionalCredentials(additionalCredentials) {}

bool WKServiceClientAuthenticator::authenticateAuditTokenError(const std::shared_ptr<const SWAuditToken>& auditToken,
                                                              std::string* error) const {
    return authenticate(auditToken, _entitlement, error);
}

void WKServiceClientAuthenticator::authenticateAuditTokenWithResult(
    const std::shared_ptr<const SWAuditToken>& auditToken, const Result& result) const {
    authenticateAuditTokenForEntitlementWithResult(auditToken, _entitlement, result);
}

// Only the entitlement is replaced for this call; the authenticator's own credential bits still
// apply and can admit a client that lacks it.
void WKServiceClientAuthenticator::authenticateAuditTokenForEntitlementWithResult(
    const std::shared_ptr<const SWAuditToken>& auditToken, std::string_view entitlement, const Result& result) const {
    const bool authenticated = authenticate(auditToken, entitlement, nullptr);
    if (result) {
        // Called before this method returns, on refusal as well as on success. A missing token is
        // refused and described as "(null)".
        result(authenticated, auditToken ? SWProcessDescriptionForAuditToken(auditToken->auditToken()) : "(null)");
    }
}

// A null client is refused before its token is asked for.
bool WKServiceClientAuthenticator::authenticateClient(const std::shared_ptr<const WKSystemServiceClient>& client) const {
    return client && authenticate(client->auditToken(), _entitlement, nullptr);
}

bool WKServiceClientAuthenticator::authenticateAuditTokenForEntitlementError(
    const std::shared_ptr<const SWAuditToken>& auditToken, std::string_view entitlement, std::string* error) {
    // Uses a temporary authenticator, so this goes through the same steps and gives the same error
    // texts as an instance check.
    return WKServiceClientAuthenticator(std::string(entitlement)).authenticateAuditTokenError(auditToken, error);
}

// True says only that the token names a running process; neither entitlements nor credential bits
// are looked at.
bool WKServiceClientAuthenticator::validateAuditTokenError(const std::shared_ptr<const SWAuditToken>& auditToken,
                                                          std::string* error) {
    return runningProcess(auditToken, error).has_value();
}

std::string WKServiceClientAuthenticator::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_entitlement, "entitlement");
    // The bits are shown together as one decimal number, so bits of value 1 and 2 would read as 3.
    builder.appendIntegerWithName(static_cast<std::int64_t>(_additionalCredentials), "additionalCredentials");
    return builder.build();
}

// The order matters for the error: when the process is not running, runningProcess has already
// written the reason, and the text about permission below is not reached.
bool WKServiceClientAuthenticator::authenticate(const std::shared_ptr<const SWAuditToken>& auditToken,
                                                std::string_view entitlement, std::string* error) const {
    std::optional<SWProcessTable::Process> process = runningProcess(auditToken, error);
    if (!process) {
        return false;
    }
    // An empty entitlement means that none is asked for, so it admits nobody and leaves the
    // decision to the credential bits.
    if (!entitlement.empty() && auditToken->hasEntitlement(entitlement)) {
        return true;
    }
    // The bits are tested one by one, and with both set either kind of client is enough. With only
    // this bit set, an application that has a bundle identifier fails here, skips the next test
    // and is refused.
    if ((_additionalCredentials & WKServiceClientCredentialSystemClient) && isSystemClient(*auditToken, *process)) {
        return true;
    }
    if ((_additionalCredentials & WKServiceClientCredentialTKApplication) && isTKApplication(*auditToken, *process)) {
        return true;
    }
    const std::string client = SWProcessDescriptionForAuditToken(auditToken->auditToken());
    // Without an entitlement there is none to name, so the text speaks of the service instead.
    setError(error, entitlement.empty()
                        ? "The client " + client + " is not permitted to use this service."
                        : "The client " + client + " does not hold the entitlement " + std::string(entitlement) + ".");
    return false;
}
