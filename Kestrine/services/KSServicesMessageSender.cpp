/*
 * Identifies the sender of a request from its audit token, checks what that sender may do, and
 * turns results into reply values. The check functions pass the token to the client authenticator,
 * log a failure and reduce the outcome to a result code that a handler can return as it stands.
 * The reply functions append a value only on success, so a failed call leaves the reply as it was.
 * The remaining helpers deal with send rights and with file paths named in a request.
 */
#include "services/KSServicesMessageSender.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSRequestLayout.h"
#include "kestrineservices/KSSServicePorts.h"

#include "welkin/WKServiceClientAuthenticator.h"

#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"

#include "dispatch/DeadNameSource.h"
#include "foundation/PropertyList.h"
#include "foundation/Strings.h"

#include <sys/stat.h>

#include <filesystem>

KSAuditToken KSAuditTokenFromMessageTrailer(std::span<const std::uint8_t> trailer) {
    return KSSMessageTrailer::auditToken(trailer).value_or(KSAuditToken{});
}

// Gives a plain answer and logs nothing, for callers that word their own refusal.
bool KSAuditTokenHasEntitlement(const KSAuditToken& auditToken, std::string_view entitlement) {
    return SWAuditToken::tokenFromAuditToken(auditToken)->hasEntitlement(entitlement);
}

std::shared_ptr<KSApplication> KSApplicationForMessageSender(const KSAuditToken& auditToken) {
    const std::shared_ptr<KSApplicationController> controller =
        KSShellServices::current().applications().applicationControllerIfExists();
    // The token is looked up in the process table before its pid is used. A pid can be reused once
    // its process has ended, and the pid alone would then lead to a different application.
    if (!controller || !SWProcessTable::sharedInstance()->processForAuditToken(auditToken)) {
        return nullptr;
    }
    return controller->applicationWithPid(static_cast<int>(auditToken[SWAuditToken::kProcessIDWord]));
}

namespace {

// Shared by both callback forms of the check, so that they log a failure in the same words.
std::int32_t resultOf(bool authenticated, const std::string& client, std::string_view routine) {
    if (!authenticated) {
        KSLogCommon().error("Authentication failure: %{public}@ is not permitted to call %{public}@", client,
                            std::string(routine));
        return KSSReturnRefused;
    }
    return KSSReturnSuccess;
}

} // namespace

// Checks the token itself and asks for no entitlement, so success says that the sender is known,
// not that it may do anything in particular.
std::int32_t KSValidateMessageSender(const KSAuditToken& auditToken, std::string_view routine) {
    std::string error;
    if (!WKServiceClientAuthenticator::validateAuditTokenError(SWAuditToken::tokenFromAuditToken(auditToken), &error)) {
        KSLogCommon().error("%s %{public}@", std::string(routine), error);
        return KSSReturnRefused;
    }
    return KSSReturnSuccess;
}

std::int32_t KSAuthenticateMessageSender(const WKServiceClientAuthenticator& authenticator,
                                         const KSAuditToken& auditToken, std::string_view routine) {
    // Starting from a refusal means that a callback that never runs counts as a failure. The
    // callback writes to this local by reference, so the authenticator has to call it before
    // returning.
    std::int32_t result = KSSReturnRefused;
    authenticator.authenticateAuditTokenWithResult(
        SWAuditToken::tokenFromAuditToken(auditToken),
        [&](bool authenticated, const std::string& client) { result = resultOf(authenticated, client, routine); });
    return result;
}

std::int32_t KSAuthenticateMessageSenderForEntitlement(const KSAuditToken& auditToken, std::string_view entitlement,
                                                       std::string_view routine) {
    std::int32_t result = KSSReturnRefused;
    WKServiceClientAuthenticator::sharedSystemClientAuthenticator()->authenticateAuditTokenForEntitlementWithResult(
        SWAuditToken::tokenFromAuditToken(auditToken), entitlement,
        [&](bool authenticated, const std::string& client) { result = resultOf(authenticated, client, routine); });
    return result;
}

std::int32_t KSAuthenticateSystemClientError(const KSAuditToken& auditToken, std::string_view routine) {
    std::string error;
    if (!WKServiceClientAuthenticator::sharedSystemClientAuthenticator()->authenticateAuditTokenError(
            SWAuditToken::tokenFromAuditToken(auditToken), &error)) {
        KSLogCommon().error("%s %{public}@", std::string(routine), error);
        return KSSReturnRefused;
    }
    return KSSReturnSuccess;
}

std::int32_t KSAuthenticateEntitlementError(const KSAuditToken& auditToken, std::string_view entitlement,
                                            std::string_view declaration) {
    // No error text is requested, because the log line names the entitlement and the declaration
    // instead. KSAuthenticateEntitlementReportingError makes the same check and logs the reason it
    // gets back.
    if (!WKServiceClientAuthenticator::authenticateAuditTokenForEntitlementError(
            SWAuditToken::tokenFromAuditToken(auditToken), entitlement, nullptr)) {
        KSLogCommon().error("Entitlement %{public}@ required to use %s", std::string(entitlement),
                            std::string(declaration));
        return KSSReturnRefused;
    }
    return KSSReturnSuccess;
}

std::int32_t KSAuthenticateEntitlementReportingError(const KSAuditToken& auditToken, std::string_view entitlement,
                                                     std::string_view routine) {
    std::string error;
    if (!WKServiceClientAuthenticator::authenticateAuditTokenForEntitlementError(
            SWAuditToken::tokenFromAuditToken(auditToken), entitlement, &error)) {
        KSLogCommon().error("%s %{public}@", std::string(routine), error);
        return KSSReturnRefused;
    }
    return KSSReturnSuccess;
}

void KSReleaseRequestSendRight(std::uint32_t right) {
    // A handler can pass on whatever right it received: the null and dead names are skipped, and
    // anything else is released. The right must not be used after this call.
    if (KSIsValidRequestSendRight(right)) {
        SendRights::release(right);
    }
}

bool KSIsValidRequestSendRight(std::uint32_t right) {
    // Only the value is compared with the two reserved names; the port itself is not queried.
    return right != SendRights::kNull && right != SendRights::kDeadName;
}

std::int32_t KSSerializeObjectForReply(const Value& object, std::vector<KSSMessageValue>& replyValues) {
    if (object.isNull()) {
        // Empty data stands for "no object", which a caller can tell apart from a serialized empty
        // dictionary or array, since those have bytes.
        replyValues.emplace_back(Value::Bytes());
        return KSSReturnSuccess;
    }
    PropertyList::WriteResult written = PropertyList::write(object, PropertyList::Format::Binary);
    if (!written) {
        KSLogCommon().error("Unable to serialize object: %@", object.description());
        return KSSReturnRefused;
    }
    replyValues.emplace_back(std::move(written.bytes));
    return KSSReturnSuccess;
}

std::int32_t KSCopyStringForReply(const std::optional<std::string>& string, std::vector<KSSMessageValue>& replyValues) {
    // The added 1 is the terminating NUL: with a maximum of N, a text of N - 1 bytes fits and one
    // of N does not. A NUL inside the text is rejected because a reader of a C string would stop
    // there and get only part of it.
    if (!string || string->size() + 1 > KSSRequestLayout::kMaximumStringCount ||
        string->find('\0') != std::string::npos) {
        return KSSReturnStringUnavailable;
    }
    replyValues.emplace_back(*string);
    return KSSReturnSuccess;
}

bool KSIsRegularFileUnderFolderForRequest(const std::string& path, const std::string& folder) {
    namespace fs = std::filesystem;
    if (!StringIsValidUTF8(path) || folder.empty()) {
        return false;
    }
    const fs::path root(folder);
    const fs::path candidate(path);
    auto step = candidate.begin();
    // Whole components are compared, not characters. With the folder "/a/b", the path "/a/b/c"
    // matches "/", "a" and "b" and goes on to "c", while "/a/bc" fails because "bc" is not "b".
    // The folder must come without a trailing slash, which would add an empty last component that
    // no file path matches.
    for (const fs::path& part : root) {
        if (step == candidate.end() || *step != part) {
            return false;
        }
        ++step;
    }
    // The path is the folder itself. Leaving here also guarantees that the loop below runs at
    // least once and fills in the status read at the end.
    if (step == candidate.end()) {
        return false;
    }
    fs::path reached = root;
    struct stat status {};
    for (; step != candidate.end(); ++step) {
        // An empty component comes from a trailing slash, as in "/a/b/c/". A ".." is refused
        // outright, since it could lead back out of the folder after the prefix has matched.
        if (step->empty() || *step == "." || *step == "..") {
            return false;
        }
        reached /= *step;
        // lstat reports on a link itself where stat would follow it, so a link at any step below
        // the folder is noticed. A step that does not exist also ends the check with false.
        if (::lstat(reached.c_str(), &status) != 0 || S_ISLNK(status.st_mode)) {
            return false;
        }
    }
    // The status is that of the last component, so a directory, socket or device at the end of the
    // path gives false.
    return S_ISREG(status.st_mode);
}
