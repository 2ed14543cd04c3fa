/*
 * Lets clients hold termination assertions on applications, with a delegate deciding each request.
 * An acquire message is checked and given an identifier, then goes to the main queue, where the
 * delegate is asked; only a granted assertion enters the shared map, and its identifier is the
 * client's reply. An assertion leaves the map when its client gives it up or disconnects, and the
 * delegate then hears of it on the main queue. The mutex guards the map, the identifier counter
 * and the delegate, and is released before the delegate is called.
 */
#include "welkin/WKApplicationTerminationAssertionService.h"

#include "welkin/WKServiceClientAuthenticator.h"

#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWDispatchMain.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <atomic>
#include <utility>

namespace {

void replyWithError(const std::shared_ptr<WKSystemServiceMessage>& message,
                    WKSApplicationTerminationAssertionErrorCode error) {
    message->sendReplyMessageIfExpectedWithPacker([&](Value& reply) {
        reply.set(std::string(WKApplicationTerminationAssertionService::kErrorKey), static_cast<int>(error));
    });
}

} // namespace

WKSApplicationTerminationAssertion::WKSApplicationTerminationAssertion(std::uint64_t identifier, std::string bundleID,
                                                                       std::string reason, pid_t clientPID)
    : _identifier(identifier), _bundleID(std::move(bundleID)), _reason(std::move(reason)), _clientPID(clientPID) {}

std::string WKSApplicationTerminationAssertion::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_bundleID, "bundleID");
    builder.appendStringWithName(_reason, "reason");
    builder.appendIntegerWithName(_clientPID, "clientPID");
    return builder.build();
}

std::shared_ptr<WKApplicationTerminationAssertionService> WKApplicationTerminationAssertionService::sharedInstance() {
    return SharedInstance<WKApplicationTerminationAssertionService>::get(
        [] { return std::make_shared<WKApplicationTerminationAssertionService>(); });
}

std::shared_ptr<WKApplicationTerminationAssertionService>
WKApplicationTerminationAssertionService::sharedInstanceIfExists() {
    return SharedInstance<WKApplicationTerminationAssertionService>::ifExists();
}

WKApplicationTerminationAssertionService::WKApplicationTerminationAssertionService()
    : WKSystemServiceFacility(std::string(kIdentifier), DispatchQueue::serial(std::string(kQueueLabel)),
                              std::make_shared<WKServiceClientAuthenticator>(std::string(kClientEntitlement),
                                                                             WKServiceClientCredentialSystemClient)) {}

// The service does not keep its delegate alive: this gives nullptr once the delegate is gone. The
// strong reference returned keeps it alive for as long as the caller uses it.
std::shared_ptr<WKApplicationTerminationAssertionServiceDelegate> WKApplicationTerminationAssertionService::delegate() const {
    std::lock_guard lock(_mutex);
    return _delegate.lock();
}

void WKApplicationTerminationAssertionService::setDelegate(
    const std::shared_ptr<WKApplicationTerminationAssertionServiceDelegate>& delegate) {
    std::lock_guard lock(_mutex);
    _delegate = delegate;
}

std::vector<std::shared_ptr<const WKSApplicationTerminationAssertion>>
WKApplicationTerminationAssertionService::terminationAssertionsForBundleIdentifier(std::string_view bundleIdentifier) const {
    // The result is a snapshot: assertions granted or given up later do not change it. Requests
    // still waiting for the delegate's answer are not in the map and so are not listed.
    std::vector<std::shared_ptr<const WKSApplicationTerminationAssertion>> held;
    std::lock_guard lock(_mutex);
    for (const auto& [identifier, assertion] : _assertions) {
        if (assertion->bundleID() == bundleIdentifier) {
            held.push_back(assertion);
        }
    }
    return held;
}

void WKApplicationTerminationAssertionService::noteDidReceiveMessageWithTypeFromClient(
    const std::shared_ptr<WKSystemServiceMessage>& message, std::int64_t type,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    switch (static_cast<MessageType>(type)) {
    case MessageType::Acquire:
        _handleAcquireMessageFromClient(message, client);
        return;
    case MessageType::Relinquish:
        _handleRelinquishMessageFromClient(message, client);
        return;
    }
    // Types other than the two above leave the switch and are passed on to the base class.
    WKSystemServiceFacility::noteDidReceiveMessageWithTypeFromClient(message, type, client);
}

// Drops everything granted to the client's pid, so an assertion does not outlive the client that
// would have given it up.
void WKApplicationTerminationAssertionService::noteClientDidDisconnect(const std::shared_ptr<WKSystemServiceClient>& client) {
    const pid_t pid = client->pid();
    _relinquishAssertionsWhere([pid](const WKSApplicationTerminationAssertion& assertion) {
        return assertion.clientPID() == pid;
    });
}

void WKApplicationTerminationAssertionService::_handleAcquireMessageFromClient(
    const std::shared_ptr<WKSystemServiceMessage>& message, const std::shared_ptr<WKSystemServiceClient>& client) {
    const Value& bundleIdentifier = message->payload()[kBundleIdentifierKey];
    const Value& reason = message->payload()[kReasonKey];
    // The bundle identifier must be a string that is not empty; the reason must be a string but
    // may be empty.
    if (!bundleIdentifier.isString() || bundleIdentifier.stringValue().empty() || !reason.isString()) {
        WKLogServices().error("Denying a malformed termination-assertion request from %@", client);
        replyWithError(message, WKSApplicationTerminationAssertionErrorCode::Denied);
        return;
    }
    std::shared_ptr<const WKSApplicationTerminationAssertion> assertion;
    {
        // The lock is for the counter: two requests can never draw the same identifier. The number
        // is used up even if the request is later denied, so granted identifiers may have gaps.
        // The assertion is not yet held at this point.
        std::lock_guard lock(_mutex);
        assertion = std::make_shared<const WKSApplicationTerminationAssertion>(
            ++_lastIdentifier, bundleIdentifier.stringValue(), reason.stringValue(), client->pid());
    }
    auto self = sharedFromThis<WKApplicationTerminationAssertionService>();
    DispatchQueue::main()->async([self, assertion, message] {
        std::shared_ptr<WKApplicationTerminationAssertionServiceDelegate> delegate = self->delegate();
        if (!delegate) {
            WKLogServices().error("Denying %@: no one decides termination assertions yet", assertion);
            replyWithError(message, WKSApplicationTerminationAssertionErrorCode::Denied);
            return;
        }
        // The flag is shared by all copies of the completion handler, and exchange returns its
        // former value: the first answer reads false and goes on, a later one reads true and is
        // only logged. The client thus gets one outcome, even if two answers come at once from
        // different threads.
        auto answered = std::make_shared<std::atomic<bool>>(false);
        delegate->serviceCanAcquireTerminationAssertionCompletionHandler(
            self, assertion, [self, assertion, message, answered](auto error) {
                if (answered->exchange(true)) {
                    WKLogServices().error("Ignoring a second answer for %@", assertion);
                    return;
                }
                if (error) {
                    replyWithError(message, *error);
                    return;
                }
                // The delegate may answer on any thread; the grant is brought back to the main
                // queue, where the delegate is also told of assertions given up.
                SWDispatchMain([self, assertion, message] { self->_grantAssertion(assertion, message); });
            });
    });
}

void WKApplicationTerminationAssertionService::_grantAssertion(
    const std::shared_ptr<const WKSApplicationTerminationAssertion>& assertion,
    const std::shared_ptr<WKSystemServiceMessage>& message) {
    // The client may exit while the delegate is still deciding. Its disconnect then found nothing
    // in the map to remove, so granting now would leave an assertion that no one gives up. No
    // reply is sent in this case.
    if (!SWAuditToken::tokenForPID(assertion->clientPID())) {
        WKLogServices().info("Dropping %@: its client went away before it was granted", assertion);
        return;
    }
    {
        // The lock ends with this block because delegate() below takes the same mutex.
        std::lock_guard lock(_mutex);
        _assertions.emplace(assertion->identifier(), assertion);
    }
    WKLogServices().info("Granted %@", assertion);
    // The delegate hears of the grant before the reply goes out, so a client that has its
    // identifier can count on the delegate having been told.
    Message(delegate(), [&](WKApplicationTerminationAssertionServiceDelegate& delegate) {
        delegate.serviceDidAcquireTerminationAssertion(sharedFromThis<WKApplicationTerminationAssertionService>(),
                                                       assertion);
    });
    message->sendReplyMessageIfExpectedWithPacker([&](Value& reply) {
        reply.set(std::string(kAssertionIdentifierKey), assertion->identifier());
    });
}

void WKApplicationTerminationAssertionService::_handleRelinquishMessageFromClient(
    const std::shared_ptr<WKSystemServiceMessage>& message, const std::shared_ptr<WKSystemServiceClient>& client) {
    const Value& identifier = message->payload()[kAssertionIdentifierKey];
    const pid_t pid = client->pid();
    if (!identifier.isInteger()) {
        WKLogServices().error("Ignoring a malformed request to give up a termination assertion from %@", client);
        return;
    }
    const std::uint64_t wanted = identifier.unsignedIntegerValue();
    // Both must match, so a client cannot give up what another holds: if assertion 7 was granted
    // to pid 40, a request for 7 from pid 41 removes nothing. An unknown identifier, or one
    // already given up, has no effect either.
    _relinquishAssertionsWhere([wanted, pid](const WKSApplicationTerminationAssertion& assertion) {
        return assertion.identifier() == wanted && assertion.clientPID() == pid;
    });
}

// Removes the matches under the lock and collects them, then tells the delegate later without it.
// The predicate runs with the mutex held, so it must not call back into methods that take it.
template <class Pick>
void WKApplicationTerminationAssertionService::_relinquishAssertionsWhere(Pick&& pick) {
    std::vector<std::shared_ptr<const WKSApplicationTerminationAssertion>> relinquished;
    {
        std::lock_guard lock(_mutex);
        for (auto entry = _assertions.begin(); entry != _assertions.end();) {
            if (pick(*entry->second)) {
                relinquished.push_back(entry->second);
                // Erasing makes the entry's iterator invalid, so the loop goes on from the one
                // erase returns.
                entry = _assertions.erase(entry);
            } else {
                ++entry;
            }
        }
    }
    if (relinquished.empty()) {
        return;
    }
    auto self = sharedFromThis<WKApplicationTerminationAssertionService>();
    // Queued behind whatever the main queue is running, so a grant in progress there finishes
    // telling the delegate before it hears that the same assertion was given up. The block owns
    // the assertions, which are no longer in the map.
    DispatchQueue::main()->async([self, relinquished = std::move(relinquished)] {
        for (const auto& assertion : relinquished) {
            WKLogServices().info("Relinquished %@", assertion);
            Message(self->delegate(), [&](WKApplicationTerminationAssertionServiceDelegate& delegate) {
                delegate.serviceDidRelinquishTerminationAssertion(self, assertion);
            });
        }
    });
}
