/*
 * Keeps a shared directory of service names and introduces connecting clients to the listener
 * found there. A listener enters it in `resume` and leaves it in `invalidate` or when destroyed;
 * the entries are weak, so being listed keeps no listener alive. A resumed client arrives at
 * `_connectClient`, which either invalidates it or has the listener make the service's end, join
 * the two and ask the delegate.
 */
#include "connections/ServiceListener.h"

#include "connections/ServiceConnection.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"
#include "sillwork/SWAuditToken.h"

#include <fmt/format.h>

#include <map>

namespace {

Logger& logConnections() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.connections", "Listener");
    return logger;
}

// The names served on the device, each by its listener.
class ServiceDirectory final : public Object {
public:
    static std::shared_ptr<ServiceDirectory> sharedInstance() {
        return SharedInstance<ServiceDirectory>::get([] { return std::make_shared<ServiceDirectory>(); });
    }

    // A new name gets an empty weak pointer from `operator[]`, which locks to null just as a
    // destroyed listener's does, so both count as free. While a live listener holds the name, any
    // other is refused.
    bool addListener(const std::shared_ptr<ServiceListener>& listener) {
        std::lock_guard lock(_mutex);
        auto& entry = _listeners[listener->serviceName()];
        if (entry.lock()) {
            return false;
        }
        entry = listener;
        return true;
    }

    void removeListener(const ServiceListener& listener) {
        std::lock_guard lock(_mutex);
        const auto entry = _listeners.find(listener.serviceName());
        if (entry != _listeners.end()) {
            const auto held = entry->second.lock();
            // A listener being destroyed can no longer be locked, so an expired entry is erased
            // too; a live entry goes only if it is this listener's own, which leaves a successor
            // under the same name alone.
            if (!held || held.get() == &listener) {
                _listeners.erase(entry);
            }
        }
    }

    std::shared_ptr<ServiceListener> listenerForName(const std::string& serviceName) const {
        std::lock_guard lock(_mutex);
        const auto entry = _listeners.find(serviceName);
        return entry == _listeners.end() ? nullptr : entry->second.lock();
    }

private:
    mutable std::mutex _mutex;
    std::map<std::string, std::weak_ptr<ServiceListener>> _listeners;
};

} // namespace

std::shared_ptr<ServiceListener> ServiceListener::listenerWithServiceName(std::string serviceName) {
    return std::make_shared<ServiceListener>(std::move(serviceName));
}

ServiceListener::~ServiceListener() {
    if (_listening) {
        if (const auto directory = SharedInstance<ServiceDirectory>::ifExists()) {
            directory->removeListener(*this);
        }
    }
}

void ServiceListener::setDelegate(std::weak_ptr<ServiceListenerDelegate> delegate) {
    std::lock_guard lock(_mutex);
    _delegate = std::move(delegate);
}

bool ServiceListener::resume() {
    {
        std::lock_guard lock(_mutex);
        if (_listening) {
            return true;
        }
    }
    if (!ServiceDirectory::sharedInstance()->addListener(sharedFromThis<ServiceListener>())) {
        logConnections().error("Service name %{public}@ is already served; not listening", _serviceName);
        return false;
    }
    std::lock_guard lock(_mutex);
    // Set only once the directory took the listener, so a refused one stays not listening and may
    // try `resume` again.
    _listening = true;
    return true;
}

void ServiceListener::invalidate() {
    {
        std::lock_guard lock(_mutex);
        if (!_listening) {
            return;
        }
        // Cleared before the entry is removed: a client that still finds the listener in between
        // is turned away by the `isListening` check in `_connectClient`.
        _listening = false;
    }
    ServiceDirectory::sharedInstance()->removeListener(*this);
}

bool ServiceListener::isListening() const {
    std::lock_guard lock(_mutex);
    return _listening;
}

void ServiceListener::_connectClient(const std::shared_ptr<ServiceConnection>& client, pid_t clientPID) {
    const auto listener = ServiceDirectory::sharedInstance()->listenerForName(client->serviceName());
    if (!listener || !listener->isListening()) {
        logConnections().info("No listener serves %{public}@; the connection is invalidated", client->serviceName());
        client->invalidate();
        return;
    }
    listener->_acceptClient(client, clientPID);
}

void ServiceListener::_acceptClient(const std::shared_ptr<ServiceConnection>& client, pid_t clientPID) {
    const auto service = std::make_shared<ServiceConnection>(_serviceName, 0, true);
    // The service's end is joined first, so it knows its peer and the client's token before the
    // client's join sends over the waiting messages. Those stay pending there until the service's
    // end is resumed.
    service->_connectToPeer(client, SWAuditToken::tokenForPID(clientPID));
    client->_connectToPeer(service, nullptr);
    std::shared_ptr<ServiceListenerDelegate> delegate;
    {
        std::lock_guard lock(_mutex);
        delegate = _delegate.lock();
    }
    // Called without the lock, so the delegate may use this listener. A delegate that accepts must
    // keep `service`: nothing else here holds it, and dropping it interrupts the client. Refusing,
    // or having no delegate, invalidates both ends, as they are already joined.
    if (!delegate || !delegate->listenerShouldAcceptNewConnection(sharedFromThis<ServiceListener>(), service)) {
        service->invalidate();
    }
}

std::string ServiceListener::description() const {
    return fmt::format("<ServiceListener: {}{}>", _serviceName, isListening() ? "" : " not listening");
}
