/*
 * Builds a process identity of eight words from given words, from a pid in the process table, or
 * from the peer of a socket. A token stores nothing but those words: bundle identifier and
 * entitlements are looked up with the whole token at each question, so the answers can change
 * while the token stays the same. Equality and hash cover the words alone.
 */
#include "sillwork/SWAuditToken.h"

#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWHashBuilder.h"
#include "sillwork/SWPeerCredentials.h"
#include "sillwork/SWProcessTable.h"

#include "foundation/Logger.h"

#include <unistd.h>

namespace {

Logger& SWLogAuditToken() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.sillwork", "AuditToken");
    return logger;
}

// What the system fills in for a process of user `uid` and group `gid`.
SWAuditToken::Words wordsFor(pid_t pid, uid_t uid, gid_t gid, std::uint32_t version) {
    // The braces zero every word, and the audit session word, which is not assigned below, stays
    // 0.
    SWAuditToken::Words words{};
    words[SWAuditToken::kAuditUserIDWord] = uid;
    words[SWAuditToken::kEffectiveUserIDWord] = uid;
    words[SWAuditToken::kEffectiveGroupIDWord] = gid;
    words[SWAuditToken::kRealUserIDWord] = uid;
    words[SWAuditToken::kRealGroupIDWord] = gid;
    words[SWAuditToken::kProcessIDWord] = static_cast<std::uint32_t>(pid);
    words[SWAuditToken::kProcessIDVersionWord] = version;
    return words;
}

} // namespace

std::shared_ptr<SWAuditToken> SWAuditToken::tokenFromAuditToken(const Words& auditToken) {
    return std::make_shared<SWAuditToken>(auditToken);
}

std::shared_ptr<SWAuditToken> SWAuditToken::tokenForPID(pid_t pid) {
    // The version is read from the table here and frozen in the token, which ties the token to
    // this process and not to a later one with the same pid.
    std::optional<std::uint32_t> version = SWProcessTable::sharedInstance()->versionForPID(pid);
    if (!version) {
        return nullptr;
    }
    return tokenFromAuditToken(wordsFor(pid, ::geteuid(), ::getegid(), *version));
}

std::shared_ptr<SWAuditToken> SWAuditToken::tokenForPeerOfSocket(int socket) {
    std::string error;
    const std::optional<SWPeerCredentials> peer = SWPeerCredentials::ofPeerOfSocket(socket, &error);
    if (!peer) {
        SWLogAuditToken().error("No peer credentials for socket %d: %{public}s", socket, error);
        return nullptr;
    }
    const std::shared_ptr<SWProcessTable> table = SWProcessTable::sharedInstance();
    // A peer the table does not know gets pid 0, and its version is then not looked up.
    const pid_t pid = table->pidForPeer(*peer).value_or(0);
    const std::optional<std::uint32_t> version = pid > 0 ? table->versionForPID(pid) : std::nullopt;
    // The pid is kept only together with a version, so a process that leaves the table between the
    // two lookups also ends up with 0 for both. User and group still come from the socket: an
    // unknown peer of user 501 and group 20 gives 501, 501, 20, 501, 20, 0, 0, 0.
    return tokenFromAuditToken(wordsFor(version ? pid : 0, peer->uid, peer->gid, version.value_or(0)));
}

std::optional<std::string> SWAuditToken::bundleID() const {
    std::optional<SWProcessTable::Process> process =
        SWProcessTable::sharedInstance()->processForAuditToken(_auditToken);
    return process ? process->bundleIdentifier : std::nullopt;
}

bool SWAuditToken::hasEntitlement(std::string_view entitlement) const {
    const Value value = valueForEntitlement(entitlement);
    // The type is checked first, so an entitlement that holds a string or an array does not count
    // as granted.
    return value.isBoolean() && value.boolValue();
}

Value SWAuditToken::valueForEntitlement(std::string_view entitlement) const {
    std::optional<SWProcessTable::Process> process =
        SWProcessTable::sharedInstance()->processForAuditToken(_auditToken);
    return process ? process->entitlements[entitlement] : Value::null();
}

bool SWAuditToken::isEqual(const Object& other) const {
    const auto* token = dynamic_cast<const SWAuditToken*>(&other);
    // All eight words count: tokens for pid 812 with versions 3 and 4 are different.
    return token && token->_auditToken == _auditToken;
}

std::size_t SWAuditToken::hash() const {
    SWHashBuilder builder;
    for (std::uint32_t word : _auditToken) {
        builder.appendUnsignedInteger(word);
    }
    return builder.hash();
}

std::string SWAuditToken::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendIntegerWithName(pid(), "pid");
    builder.appendUnsignedIntegerWithName(pidVersion(), "version");
    builder.appendUnsignedIntegerWithName(_auditToken[kEffectiveUserIDWord], "euid");
    // This asks the process table too, so the same token may print a bundle identifier now and
    // none once its process is gone.
    std::optional<std::string> bundleIdentifier = bundleID();
    if (bundleIdentifier) {
        builder.appendStringWithName(*bundleIdentifier, "bundleID");
    }
    return builder.build();
}
