/*
 * Routes messages from clients to the facility registered under a name. A sender looks the
 * facility up in a process-wide map, the message is queued on that facility's queue, and there the
 * authenticator, if there is one, decides whether the virtual handler sees it. Disconnect notices
 * take the same queue but skip the authenticator. Messages to clients go the other way directly,
 * on the caller's thread. The map holds raw pointers, so its mutex and the destructor's erase
 * together keep lookups valid.
 */
#include "welkin/WKSystemServiceFacility.h"

#include "welkin/WKServiceClientAuthenticator.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

// The facilities by identifier. It owns none of them: each one enters when it
// is made and leaves when it is destroyed.
struct Registry {
    std::mutex mutex;
    // The transparent comparator std::less<> lets find take a string_view without building a
    // std::string.
    std::map<std::string, WKSystemServiceFacility*, std::less<>> facilities;
};

// Built on first use, which C++ makes safe when several threads arrive at once.
Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

Logger& WKLogServices() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.welkin", "Services");
    return logger;
}

WKSystemServiceFacility::WKSystemServiceFacility(std::string identifier, std::shared_ptr<DispatchQueue> queue,
                                                 std::shared_ptr<WKServiceClientAuthenticator> clientAuthenticator)
    : _identifier(std::move(identifier)), _queue(std::move(queue)),
      _clientAuthenticator(std::move(clientAuthenticator)) {
    KS_PARAMETER_ASSERT(!_identifier.empty());
    KS_PARAMETER_ASSERT(_queue != nullptr);
    Registry& facilities = registry();
    std::lock_guard lock(facilities.mutex);
    // emplace leaves an existing entry alone and reports false, so the first facility keeps the
    // name and the newcomer stays unregistered.
    _registered = facilities.facilities.emplace(_identifier, this).second;
    if (!_registered) {
        WKLogServices().error("Refusing a second service registered as %{public}@", _identifier);
    }
}

WKSystemServiceFacility::~WKSystemServiceFacility() {
    // A refused duplicate must not erase by identifier: it would remove the entry of the facility
    // that holds the name.
    if (_registered) {
        Registry& facilities = registry();
        std::lock_guard lock(facilities.mutex);
        facilities.facilities.erase(_identifier);
    }
}

std::shared_ptr<WKSystemServiceFacility> WKSystemServiceFacility::facilityWithIdentifier(std::string_view identifier) {
    Registry& facilities = registry();
    // Held until the weak pointer has been locked. The destructor needs the same mutex to remove
    // its entry, so the raw pointer found here cannot dangle in between.
    std::lock_guard lock(facilities.mutex);
    auto found = facilities.facilities.find(identifier);
    if (found == facilities.facilities.end()) {
        return nullptr;
    }
    // Empty while the facility is still being made or already being destroyed.
    return std::static_pointer_cast<WKSystemServiceFacility>(found->second->weak_from_this().lock());
}

void WKSystemServiceFacility::deliverMessageFromClient(std::shared_ptr<WKSystemServiceMessage> message,
                                                       std::shared_ptr<WKSystemServiceClient> client) {
    KS_PARAMETER_ASSERT(message != nullptr);
    KS_PARAMETER_ASSERT(client != nullptr);
    // The block owns a reference, so the facility outlives the messages still queued for it. This
    // requires that a shared_ptr already owns the facility.
    auto self = sharedFromThis<WKSystemServiceFacility>();
    _queue->async([self, message = std::move(message), client = std::move(client)] {
        // Runs on the queue, not on the sender's thread. Without an authenticator every client
        // passes; a refused message is dropped without a reply, so its reply handler is not called
        // from here.
        if (self->_clientAuthenticator && !self->_clientAuthenticator->authenticateClient(client)) {
            WKLogServices().error("%{public}@ refuses %@ from %@: the client is not authenticated", self->_identifier,
                                  message, client);
            return;
        }
        self->noteDidReceiveMessageWithTypeFromClient(message, message->type(), client);
    });
}

void WKSystemServiceFacility::deliverClientDisconnect(std::shared_ptr<WKSystemServiceClient> client) {
    KS_PARAMETER_ASSERT(client != nullptr);
    auto self = sharedFromThis<WKSystemServiceFacility>();
    // Queued behind the messages already delivered, so on a serial queue the handler sees those
    // first. Since nothing is authenticated here, a subclass may hear of the departure of a client
    // whose messages were all refused.
    _queue->async([self, client = std::move(client)] { self->noteClientDidDisconnect(client); });
}

bool WKSystemServiceFacility::sendMessageToServiceFromClient(std::string_view identifier, std::int64_t type,
                                                             Value payload,
                                                             std::shared_ptr<WKSystemServiceClient> client,
                                                             WKSystemServiceMessage::ReplyHandler replyHandler) {
    std::shared_ptr<WKSystemServiceFacility> facility = facilityWithIdentifier(identifier);
    if (!facility) {
        WKLogServices().error("No service is registered as %{public}@", identifier);
        return false;
    }
    facility->deliverMessageFromClient(
        std::make_shared<WKSystemServiceMessage>(type, std::move(payload), std::move(replyHandler)), std::move(client));
    // True means that the message was queued, not that it was accepted or handled.
    return true;
}

// Calls the receivers one after another before returning, skipping null clients; a slow receiver
// holds up those after it.
void WKSystemServiceFacility::sendMessageWithTypeToClients(
    std::int64_t type, const Value& payload, const std::vector<std::shared_ptr<WKSystemServiceClient>>& clients) const {
    for (const std::shared_ptr<WKSystemServiceClient>& client : clients) {
        if (client) {
            client->_receiveMessage(type, payload);
        }
    }
}

std::string WKSystemServiceFacility::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_identifier, "identifier");
    return builder.build();
}

// Sends no reply, so a sender that awaits one gets nothing from this default.
void WKSystemServiceFacility::noteDidReceiveMessageWithTypeFromClient(
    const std::shared_ptr<WKSystemServiceMessage>& message, std::int64_t type,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    (void)message;
    WKLogServices().error("%{public}@ has no handler for a message of type %lld from %@", _identifier, type, client);
}

void WKSystemServiceFacility::noteClientDidDisconnect(const std::shared_ptr<WKSystemServiceClient>& client) {
    (void)client;
}
