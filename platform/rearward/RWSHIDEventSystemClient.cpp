/*
 * Keeps a process-wide list of weak client references and fans HID events out to them. Creation
 * adds a client to the list, and destruction prunes it. Delivery walks the list, skips clients
 * with no callback or no matching device, and queues the callback rather than calling it inline.
 */
#include "rearward/RWSHIDEventSystemClient.h"

#include "rearward/RWSHIDEvent.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>

namespace {

// The clients alive, held weakly.
class RWSHIDEventSystemClients final : public Object {
public:
    static std::shared_ptr<RWSHIDEventSystemClients> sharedInstance() {
        return SharedInstance<RWSHIDEventSystemClients>::get(
            [] { return std::make_shared<RWSHIDEventSystemClients>(); });
    }
    std::vector<std::weak_ptr<RWSHIDEventSystemClient>> clients;
};

} // namespace

std::shared_ptr<RWSHIDEventSystemClient> RWSHIDEventSystemClient::create() {
    std::shared_ptr<RWSHIDEventSystemClient> client(new RWSHIDEventSystemClient());
    RWSHIDEventSystemClients::sharedInstance()->clients.push_back(client);
    return client;
}

RWSHIDEventSystemClient::~RWSHIDEventSystemClient() {
    // Looks the list up without creating it, so a client destroyed after the list is gone does not
    // bring it back.
    if (const auto registry = SharedInstance<RWSHIDEventSystemClients>::ifExists()) {
        // By the time the destructor runs, this client's own weak reference has expired, so the
        // sweep removes it too.
        std::erase_if(registry->clients, [](const auto& client) { return client.expired(); });
    }
}

bool RWSHIDEventSystemClient::matchesEvent(const RWSHIDEvent& event) const {
    const bool builtIn = event.source() == kRWSHIDEventSourceBuiltIn;
    // With no matchings set this is false, so a new client hears nothing. A built-in event on page
    // 0x0C satisfies {0x0C, builtIn true} but not {0x0C, builtIn false}.
    return std::any_of(_matching.begin(), _matching.end(), [&](const Matching& matching) {
        return matching.builtIn == builtIn && matching.deviceUsagePage == event.usagePage();
    });
}

void RWSHIDEventSystemClient::_deliverToClients(const std::shared_ptr<const RWSHIDEvent>& event) {
    const auto registry = SharedInstance<RWSHIDEventSystemClients>::ifExists();
    if (!registry || !event) {
        return;
    }
    for (const auto& weakClient : registry->clients) {
        const auto client = weakClient.lock();
        if (!client || !client->_callback || !client->matchesEvent(*event)) {
            continue;
        }
        const auto queue = client->_queue ? client->_queue : DispatchQueue::main();
        // The captures keep client and event alive until the block has run.
        queue->async([client, event] { client->_callback(event); });
    }
}
