/*
 * Takes raw request messages, checks who sent them, and turns the accepted ones into new alerts or
 * into cancels and updates of live ones. _receiveMessage separates message and trailer and has the
 * trailer's audit token authenticated; dispatchUserNotificationFromMachMessageAuditToken then
 * bounds, parses and routes the payload by its flags. One shared state object holds the port, the
 * authenticator and the list of live alerts, and an alert leaves that list through its done
 * notification. Replies go out through sendMessage, which works only after
 * startUserNotificationCenter has stored a started port.
 */
#include "alerts/KSUserNotificationCenter.h"

#include "alerts/KSUserNotificationAlert.h"
#include "alerts/KSUserNotificationKeys.h"
#include "alerts/KSUserNotificationPort.h"
#include "base/KSLog.h"

#include "kestrineservices/KSSMessageBytes.h"
#include "kestrineservices/KSSMessageTrailer.h"
#include "sillwork/SWProcessInfo.h"
#include "welkin/WKServiceClientAuthenticator.h"

#include "dispatch/DeadNameSource.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"

#include <optional>

namespace {

// Only the entitlement admits a sender.
constexpr std::uint64_t kAuthenticatorCredentials = 0;
// Byte offsets into the header's 4-byte words: the reply port is the third word, the request flags
// or response code the sixth.
constexpr std::size_t kRemotePortOffset = 8;
constexpr std::size_t kMessageIDOffset = 20;

// One list entry. It owns the alert, and keeps the observation because removeObserver needs it
// when the alert is done.
struct LiveAlert {
    std::shared_ptr<KSUserNotificationAlert> alert;
    std::shared_ptr<Object> doneObservation;
};

// The process-wide state of the center.
struct KSUserNotificationCenterState final : Object {
    // Empty optional while no alert is live: the first alert creates the list and
    // userNotificationDone resets it when the last one goes, so every reader checks for it first.
    std::optional<std::vector<LiveAlert>> liveAlerts;
    std::shared_ptr<WKServiceClientAuthenticator> authenticator;
    std::shared_ptr<KSUserNotificationPort> port;
};

KSUserNotificationCenterState& state() {
    return *SharedInstance<KSUserNotificationCenterState>::get([] { return std::make_shared<KSUserNotificationCenterState>(); });
}

// A word of the message; 0 past its end.
std::uint32_t readWord(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return offset + sizeof(std::uint32_t) <= bytes.size() ? KSSMessageBytes::load<std::uint32_t>(bytes, offset) : 0;
}

// The sender's token from the trailer; all zeros when the trailer has none.
SWAuditToken::Words auditTokenFromTrailer(std::span<const std::uint8_t> messageAndTrailer) {
    // The trailer starts at the message size rounded up to 4, not at the size itself: a message of
    // 45 bytes has its trailer at 48.
    const std::size_t trailer = KSSMessageBytes::roundUp4(readWord(messageAndTrailer, 4));
    if (trailer >= messageAndTrailer.size()) {
        return {};
    }
    return KSSMessageTrailer::auditToken(messageAndTrailer.subspan(trailer)).value_or(SWAuditToken::Words{});
}

// Whether `value` stays within the nesting and size a request may have.
bool isWithinBounds(const Value& value, std::size_t depth, std::size_t& nodes) {
    // The root counts as level 1, so with a limit of 8 a value on level 8 passes and one on level
    // 9 is refused, which also limits the recursion here. The node count is shared by the whole
    // walk and includes containers but not dictionary keys: a root dictionary with 4095 plain
    // values makes 4096 nodes and passes, one more value fails.
    if (depth > KSUserNotificationCenter::kMaximumPayloadDepth || ++nodes > KSUserNotificationCenter::kMaximumPayloadNodeCount) {
        return false;
    }
    if (value.isArray()) {
        for (const Value& element : value.arrayValue()) {
            if (!isWithinBounds(element, depth + 1, nodes)) {
                return false;
            }
        }
    } else if (value.isDictionary()) {
        for (const auto& [key, element] : value.dictionaryValue()) {
            if (!isWithinBounds(element, depth + 1, nodes)) {
                return false;
            }
        }
    }
    return true;
}

// The first live alert of the sender with the request's token.
std::shared_ptr<KSUserNotificationAlert> liveAlertFor(const Value& message, const SWAuditToken::Words& auditToken) {
    const std::int32_t token = KSUserNotificationAlert::tokenOfMessage(message);
    if (!state().liveAlerts) {
        return nullptr;
    }
    // A new request is not checked against the live tokens, so one sender can have two alerts with
    // the same token; the oldest is then the one found. The sender check keeps equal tokens of
    // different processes apart.
    for (const LiveAlert& live : *state().liveAlerts) {
        if (live.alert->token() == token && live.alert->isFromSender(auditToken)) {
            return live.alert;
        }
    }
    return nullptr;
}

// Runs from the done notification. The pointer serves only to find the entry by identity and is
// not dereferenced.
void userNotificationDone(const KSUserNotificationAlert* alert) {
    auto& alerts = state().liveAlerts;
    if (!alerts) {
        return;
    }
    for (auto live = alerts->begin(); live != alerts->end(); ++live) {
        if (live->alert.get() == alert) {
            NotificationCenter::defaultCenter()->removeObserver(live->doneObservation);
            // Kept until the list no longer holds it.
            const std::shared_ptr<KSUserNotificationAlert> keep = live->alert;
            // Erasing invalidates the iterator, so the loop has to end here.
            alerts->erase(live);
            break;
        }
    }
    if (alerts->empty()) {
        alerts.reset();
    }
}

} // namespace

void KSUserNotificationCenter::startUserNotificationCenter() {
    if (state().port) {
        return;
    }
    auto port = std::make_shared<KSUserNotificationPort>(std::string(kPortName), &_receiveMessage);
    if (const std::optional<std::string> error = port->start()) {
        KSLogAlertItemUserNotifications().error("Unable to serve the user-notification port: %{public}@", *error);
        return;
    }
    // Stored only after a successful start: after a failure the port stays null, sendMessage
    // returns false and a later call can try again.
    state().port = std::move(port);
}

void KSUserNotificationCenter::_receiveMessage(std::span<const std::uint8_t> messageAndTrailer) {
    const std::uint32_t size = readWord(messageAndTrailer, 4);
    // Past this check the header words can be read and first(size) below stays inside the buffer.
    if (size < kHeaderSize || size > messageAndTrailer.size()) {
        return;
    }
    const SWAuditToken::Words auditToken = auditTokenFromTrailer(messageAndTrailer);
    KSUserNotificationCenterState& center = state();
    if (!center.authenticator) {
        center.authenticator =
            std::make_shared<WKServiceClientAuthenticator>(std::string(kEntitlement), kAuthenticatorCredentials);
    }
    const std::span<const std::uint8_t> message = messageAndTrailer.first(size);
    // The callback captures message and auditToken by reference, so it relies on running before
    // this function returns.
    center.authenticator->authenticateAuditTokenWithResult(
        SWAuditToken::tokenFromAuditToken(auditToken), [&](bool authenticated, const std::string& description) {
            if (authenticated) {
                dispatchUserNotificationFromMachMessageAuditToken(message, auditToken);
                return;
            }
            KSLogAlertItemUserNotifications().error(
                "Authentication failure: %{public}@ is not permitted to send SysUserNotifications", description);
            // A refused sender gets the cancel code so that it isn't left waiting. A successful
            // send has already released the right, so it is released here only when the send
            // fails.
            const std::uint32_t replyPort = readWord(message, kRemotePortOffset);
            if (replyPort != SendRights::kNull &&
                !sendMessage(replyPort, responseMessage(replyPort, kSysUserNotificationCancelResponse))) {
                SendRights::release(replyPort);
            }
        });
}

void KSUserNotificationCenter::dispatchUserNotificationFromMachMessageAuditToken(std::span<const std::uint8_t> message,
                                                                                 const SWAuditToken::Words& auditToken) {
    // A bare header has no dictionary to read and is dropped without a log entry.
    if (message.size() <= kHeaderSize) {
        return;
    }
    const std::span<const std::uint8_t> payload = message.subspan(kHeaderSize);
    const std::string sender = SWProcessDescriptionForAuditToken(auditToken);
    // Checked before parsing, so that an oversized payload costs no parsing work; exactly 131072
    // bytes still passes.
    if (payload.size() > kMaximumPayloadSize) {
        KSLogAlertItemUserNotifications().error("Refusing a SysUserNotification of %{public}@: %zu bytes is more than %zu",
                                                sender, payload.size(), kMaximumPayloadSize);
        return;
    }
    const PropertyList::ReadResult read = PropertyList::read(payload.data(), payload.size());
    if (!read || !read.value.isDictionary()) {
        return;
    }
    std::size_t nodes = 0;
    if (!isWithinBounds(read.value, 1, nodes)) {
        KSLogAlertItemUserNotifications().error(
            "Refusing a SysUserNotification of %{public}@: nested deeper than %zu levels or more than %zu values", sender,
            kMaximumPayloadDepth, kMaximumPayloadNodeCount);
        return;
    }
    const Value& dictionary = read.value;
    const auto flags = static_cast<std::int32_t>(readWord(message, kMessageIDOffset));
    const auto unsignedFlags = static_cast<std::uint32_t>(flags);
    // Cancel is tested before update, so a request with both flags cancels. Either one without a
    // matching live alert does nothing; an update doesn't fall through to create an alert.
    if ((unsignedFlags & kSysUserNotificationCancelFlag) != 0) {
        if (const auto alert = liveAlertFor(dictionary, auditToken)) {
            alert->cancel();
        }
        return;
    }
    if ((unsignedFlags & kSysUserNotificationUpdateFlag) != 0) {
        if (const auto alert = liveAlertFor(dictionary, auditToken)) {
            alert->updateWithMessageRequestFlags(dictionary, flags);
        }
        return;
    }
    KSLogAlertItemUserNotifications().log("Presenting a SysUserNotification on behalf of: %{public}@", sender);
    const std::uint32_t replyPort = readWord(message, kRemotePortOffset);
    const std::shared_ptr<KSUserNotificationAlert> alert =
        KSUserNotificationAlert::make(dictionary, replyPort, flags, auditToken);
    // One that answered at once (refused by the alert-item controller) is done already.
    if (alert->isCleanedUp()) {
        return;
    }
    // Reached only by alerts still waiting for an answer. An alert that finished inside make
    // posted its done notification before the observer below existed, so an entry for it would
    // stay in the list.
    auto& alerts = state().liveAlerts;
    if (!alerts) {
        alerts.emplace();
    }
    // The observer captures a plain pointer so that the closure adds no owner; the list entry
    // keeps the alert alive until it is done.
    const KSUserNotificationAlert* raw = alert.get();
    auto observation = NotificationCenter::defaultCenter()->addObserverForName(
        KSUserNotificationDoneNotification, alert, nullptr, [raw](const Notification&) { userNotificationDone(raw); });
    alerts->push_back(LiveAlert{alert, std::move(observation)});
}

std::vector<std::uint8_t> KSUserNotificationCenter::responseMessage(std::uint32_t replyPort, std::int32_t code,
                                                                    std::span<const std::uint8_t> payload) {
    // The size includes the padding: 5 payload bytes give 28 + 8 = 36, with the last 3 bytes zero,
    // and no payload gives 28. Header words not stored below stay zero.
    const std::size_t size = kHeaderSize + KSSMessageBytes::roundUp4(payload.size());
    std::vector<std::uint8_t> message(size, 0);
    KSSMessageBytes::store(message, 0, kResponseHeaderBits);
    KSSMessageBytes::store(message, 4, static_cast<std::uint32_t>(size));
    KSSMessageBytes::store(message, kRemotePortOffset, replyPort);
    KSSMessageBytes::store(message, kMessageIDOffset, code);
    std::copy(payload.begin(), payload.end(), message.begin() + kHeaderSize);
    return message;
}

// On true the reply right has been used up and released by the port; on false it is still the
// caller's. Without a started port the result is false.
bool KSUserNotificationCenter::sendMessage(std::uint32_t replyPort, std::vector<std::uint8_t> message) {
    const std::shared_ptr<KSUserNotificationPort>& port = state().port;
    return port && port->sendToReplyPort(replyPort, std::move(message));
}

std::vector<std::shared_ptr<KSUserNotificationAlert>> KSUserNotificationCenter::liveAlerts() {
    // A copy, so a caller may cancel alerts while walking it even though userNotificationDone
    // erases from the stored list.
    std::vector<std::shared_ptr<KSUserNotificationAlert>> alerts;
    if (state().liveAlerts) {
        for (const LiveAlert& live : *state().liveAlerts) {
            alerts.push_back(live.alert);
        }
    }
    return alerts;
}
