/*
 * Keeps one client per process and tracks its assertions by identifier, from the request until
 * they are refused, given back or ended by the shell. An acquisition is recorded first, then sent
 * over a connection opened on demand, and its answer is settled on the main queue. Invalidation
 * messages and a lost connection both end in the same forgetting step. That step clears the
 * records before it runs the handlers, so handlers may call back into the client.
 */
#include "kestrineservices/KSSStatusBarStyleOverridesClient.h"

#include "kestrineservices/KSLoggingSubsystem.h"

#include "connections/ServiceConnection.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

namespace {

// The clients of the device's processes, one per pid.
class ClientRegistry final : public Object {
public:
    static std::shared_ptr<ClientRegistry> sharedInstance() {
        return SharedInstance<ClientRegistry>::get([] { return std::make_shared<ClientRegistry>(); });
    }
    // Owning pointers: a client stays alive here even when no assertion or caller holds it.
    std::map<pid_t, std::shared_ptr<KSSStatusBarStyleOverridesClient>> clients;
};

// What the connection exports: it answers for the client without keeping it.
class ClientReceiver final : public Object, public KSStatusBarStyleOverridesAssertionClient {
public:
    explicit ClientReceiver(std::weak_ptr<KSSStatusBarStyleOverridesClient> client) : _client(std::move(client)) {}

    void invalidateStatusBarStyleOverridesAssertionsWithIdentifiers(
        KSSStatusBarStyleOverridesAssertionIdentifiers identifiers) override {
        if (const auto client = _client.lock()) {
            client->invalidateStatusBarStyleOverridesAssertionsWithIdentifiers(std::move(identifiers));
        }
    }

private:
    std::weak_ptr<KSSStatusBarStyleOverridesClient> _client;
};

} // namespace

std::shared_ptr<KSSStatusBarStyleOverridesClient> KSSStatusBarStyleOverridesClient::clientForProcess(pid_t pid) {
    KS_ASSERT_MAIN_THREAD();
    // Indexing adds an empty slot for a new pid, and the reference lets the lines below fill it in
    // place.
    auto& client = ClientRegistry::sharedInstance()->clients[pid];
    if (!client) {
        client = std::make_shared<KSSStatusBarStyleOverridesClient>(pid);
    }
    return client;
}

const std::shared_ptr<ServiceConnection>& KSSStatusBarStyleOverridesClient::_connection() {
    if (_serviceConnection && _serviceConnection->isValid()) {
        return _serviceConnection;
    }
    auto connection =
        ServiceConnection::connectionWithServiceNameForProcess(std::string(KSSStatusBarStyleOverridesServiceName), _pid);
    const std::weak_ptr<KSSStatusBarStyleOverridesClient> weakSelf = sharedFromThis<KSSStatusBarStyleOverridesClient>();
    connection->setExportedObject(std::make_shared<ClientReceiver>(weakSelf));
    // The handler is kept by the connection itself, so a strong pointer in it would form a cycle
    // and keep the connection alive.
    const std::weak_ptr<ServiceConnection> weakConnection = connection;
    connection->setInvalidationHandler([weakSelf, weakConnection] {
        if (const auto self = weakSelf.lock()) {
            self->_connectionWasLost(weakConnection.lock());
        }
    });
    // Resumed only once the exported object and the invalidation handler are in place, so neither
    // an early message nor an early loss is missed.
    connection->resume();
    _serviceConnection = std::move(connection);
    return _serviceConnection;
}

void KSSStatusBarStyleOverridesClient::acquireAssertionWithHandlerInvalidationHandler(
    const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion,
    KSSStatusBarStyleOverridesAssertion::AcquisitionHandler handler,
    KSSStatusBarStyleOverridesAssertion::InvalidationHandler invalidationHandler) {
    KS_ASSERT_MAIN_THREAD();
    const std::string identifier = assertion->uniqueIdentifier();
    if (_assertions.contains(identifier)) {
        // Asked for already: the first acquisition's answer holds.
        return;
    }
    // Recorded before the message goes out, since the answer is matched by looking up this entry.
    // The assertion is held weakly, so the entry alone does not keep it alive.
    _assertions[identifier] = Entry{assertion, std::move(handler), std::move(invalidationHandler), false};
    // Linked while the answer is still pending, so the holder can already invalidate the assertion
    // or change its text.
    assertion->_client = sharedFromThis<KSSStatusBarStyleOverridesClient>();

    const std::weak_ptr<KSSStatusBarStyleOverridesClient> weakSelf = sharedFromThis<KSSStatusBarStyleOverridesClient>();
    // Both answers come to the main queue; the first one decides.
    auto settle = [weakSelf, identifier](bool acquired) {
        const auto self = weakSelf.lock();
        const auto entry = self ? self->_assertions.find(identifier) : decltype(self->_assertions.end()){};
        // No entry means the assertion was given back or forgotten meanwhile, so its handler stays
        // silent. An entry already acquired means a late error cannot undo it: after true, a
        // following false returns here.
        if (!self || entry == self->_assertions.end() || entry->second.acquired) {
            return;
        }
        // Moved out because a refusal erases the entry below. The handler runs last, when the
        // records are settled, so it may acquire or invalidate again.
        const auto handler = std::move(entry->second.acquisitionHandler);
        entry->second.acquisitionHandler = nullptr;
        if (acquired) {
            entry->second.acquired = true;
        } else {
            if (const auto refused = entry->second.assertion.lock()) {
                refused->_client.reset();
            }
            self->_assertions.erase(entry);
        }
        if (handler) {
            handler(acquired);
        }
    };
    KSSStatusBarStyleOverridesAssertions sent{assertion->copyForTransfer()};
    _connection()->sendMessage<KSStatusBarStyleOverridesAssertionServer>(
        [sent = std::move(sent), settle, identifier](KSStatusBarStyleOverridesAssertionServer& server) {
            server.activateStatusBarStyleOverridesAssertionsReply(
                sent, [settle, identifier](const std::map<std::string, bool>& activated) {
                    const auto answer = activated.find(identifier);
                    // An identifier missing from the reply counts as refused: for A, {A: true}
                    // gives true, while {A: false} and an empty map give false.
                    const bool acquired = answer != activated.end() && answer->second;
                    DispatchQueue::main()->async([settle, acquired] { settle(acquired); });
                });
        },
        [settle](const std::string& error) {
            KSLogCommon().error("Could not acquire a status bar style override: %{public}@", error);
            settle(false);
        });
}

void KSSStatusBarStyleOverridesClient::invalidateAssertion(const KSSStatusBarStyleOverridesAssertion& assertion) {
    KS_ASSERT_MAIN_THREAD();
    const auto entry = _assertions.find(assertion.uniqueIdentifier());
    if (entry == _assertions.end()) {
        return;
    }
    // Unlinked so that later text changes or a second invalidation of the assertion no longer
    // reach this client.
    if (const auto held = entry->second.assertion.lock()) {
        held->_client.reset();
    }
    _assertions.erase(entry);
    // Uses the present connection only; going through _connection() could open a new one just to
    // give back something it never activated.
    if (_serviceConnection && _serviceConnection->isValid()) {
        _serviceConnection->sendMessage<KSStatusBarStyleOverridesAssertionServer>(
            [identifier = assertion.uniqueIdentifier()](KSStatusBarStyleOverridesAssertionServer& server) {
                server.deactivateStatusBarStyleOverridesAssertionsWithIdentifiers({identifier});
            });
    }
}

void KSSStatusBarStyleOverridesClient::assertionDidChangeStatusString(
    const KSSStatusBarStyleOverridesAssertion& assertion) {
    KS_ASSERT_MAIN_THREAD();
    if (!_assertions.contains(assertion.uniqueIdentifier()) || !_serviceConnection) {
        return;
    }
    _serviceConnection->sendMessage<KSStatusBarStyleOverridesAssertionServer>(
        [statusString = assertion.statusString(),
         identifier = assertion.uniqueIdentifier()](KSStatusBarStyleOverridesAssertionServer& server) {
            server.setStatusStringForAssertionWithIdentifier(statusString, identifier);
        });
}

void KSSStatusBarStyleOverridesClient::invalidateStatusBarStyleOverridesAssertionsWithIdentifiers(
    KSSStatusBarStyleOverridesAssertionIdentifiers identifiers) {
    KS_ASSERT_MAIN_THREAD();
    _forgetAssertions(identifiers);
}

void KSSStatusBarStyleOverridesClient::_connectionWasLost(const std::shared_ptr<ServiceConnection>& connection) {
    // A late loss of a connection that has since been replaced must not end the assertions of its
    // successor.
    if (connection != _serviceConnection) {
        return;
    }
    // Cleared before the handlers run, so a handler that acquires again gets a new connection.
    _serviceConnection = nullptr;
    KSSStatusBarStyleOverridesAssertionIdentifiers identifiers;
    // Collects pending assertions as well as acquired ones, into a set of its own because
    // forgetting erases from the map.
    for (const auto& [identifier, entry] : _assertions) {
        identifiers.insert(identifier);
    }
    _forgetAssertions(identifiers);
}

void KSSStatusBarStyleOverridesClient::_forgetAssertions(
    const KSSStatusBarStyleOverridesAssertionIdentifiers& identifiers) {
    // An assertion still asked for hears that it was not taken.
    std::vector<std::function<void()>> handlers;
    for (const auto& identifier : identifiers) {
        const auto entry = _assertions.find(identifier);
        if (entry == _assertions.end()) {
            continue;
        }
        if (const auto assertion = entry->second.assertion.lock()) {
            assertion->_client.reset();
        }
        // Of three identifiers, one acquired, one pending and one unknown, the first queues its
        // invalidation handler, the second queues its acquisition handler with false, and the
        // third is skipped.
        if (entry->second.acquired && entry->second.invalidationHandler) {
            handlers.push_back(std::move(entry->second.invalidationHandler));
        } else if (!entry->second.acquired && entry->second.acquisitionHandler) {
            handlers.push_back([handler = std::move(entry->second.acquisitionHandler)] { handler(false); });
        }
        _assertions.erase(entry);
    }
    // Runs after the loop because a handler may change `_assertions`, which could invalidate an
    // entry still in use there.
    for (const auto& handler : handlers) {
        handler();
    }
}
