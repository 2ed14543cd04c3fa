#pragma once

#include "kestrineservices/KSSMessageTrailer.h"
#include "kestrineservices/KSSMessageValue.h"

#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class KSApplication;
class WKServiceClientAuthenticator;

// Who sent a request, and the checks and answers every request handler shares.
using KSAuditToken = KSSMessageTrailer::AuditToken;

// Whether the token names a process the system knows: one of the device, or
// a real process admitted to the process table (a real process never
// admitted comes with pid 0). 0, or 5 with "%s %{public}@" (the routine and
// why) in the log.
std::int32_t KSValidateMessageSender(const KSAuditToken& auditToken, std::string_view routine);

// The trailer's token; all zeros when the trailer carries none.
KSAuditToken KSAuditTokenFromMessageTrailer(std::span<const std::uint8_t> trailer);
bool KSAuditTokenHasEntitlement(const KSAuditToken& auditToken, std::string_view entitlement);
// The running application of the token's process; nil when the registry does
// not exist yet, or the token no longer names the process that holds its pid.
std::shared_ptr<KSApplication> KSApplicationForMessageSender(const KSAuditToken& auditToken);

// 0 when `authenticator` passes the caller, else 5 with "Authentication
// failure" in the log, naming `routine`.
std::int32_t KSAuthenticateMessageSender(const WKServiceClientAuthenticator& authenticator,
                                         const KSAuditToken& auditToken, std::string_view routine);
// The same with the system-client authenticator for `entitlement`.
std::int32_t KSAuthenticateMessageSenderForEntitlement(const KSAuditToken& auditToken, std::string_view entitlement,
                                                       std::string_view routine);

// The error form of the system-client check: 0, or 5 with "%s %{public}@"
// (the routine and the check's error) in the log.
std::int32_t KSAuthenticateSystemClientError(const KSAuditToken& auditToken, std::string_view routine);
// The error form of an entitlement check: 0, or 5 with "Entitlement %{public}@
// required to use %s" (the entitlement and the routine's declaration) in the log.
std::int32_t KSAuthenticateEntitlementError(const KSAuditToken& auditToken, std::string_view entitlement,
                                            std::string_view declaration);
// The same check reporting the check's own error: 0, or 5 with "%s
// %{public}@" (the routine and the error) in the log.
std::int32_t KSAuthenticateEntitlementReportingError(const KSAuditToken& auditToken, std::string_view entitlement,
                                                     std::string_view routine);

// A send right a request brought in that the handler does not keep.
void KSReleaseRequestSendRight(std::uint32_t right);
// A send right that names a live port: neither none nor a dead name.
bool KSIsValidRequestSendRight(std::uint32_t right);

// A path a request names as the shell may open it: a regular file below
// `folder` (an absolute path), reached through no link and no "." or ".."
// step. Text that is not valid UTF-8 never is.
bool KSIsRegularFileUnderFolderForRequest(const std::string& path, const std::string& folder);

// A property-list result as the reply's data (empty for a null value): 0, or
// 5 with "Unable to serialize object" in the log.
std::int32_t KSSerializeObjectForReply(const Value& object, std::vector<KSSMessageValue>& replyValues);
// A string result: 0, or 4 when there is none or it does not fit the reply.
std::int32_t KSCopyStringForReply(const std::optional<std::string>& string, std::vector<KSSMessageValue>& replyValues);
