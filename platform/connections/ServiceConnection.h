#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>

class DispatchQueue;
class ServiceListener;
class SWAuditToken;

// One end of a connection between two processes of the device. A client
// makes its end for a named service (ServiceListener) and resumes it; the
// listener's delegate then sees the service's end and accepts or refuses it.
//
// Each end may export one object. The other end reaches it by sending
// messages: a message runs on the receiving end's queue (the main queue
// unless set), after the earlier ones, once that end is resumed; it never
// runs inside the sender's call.
//
// Invalidating either end invalidates both; each end's invalidation handler
// runs once, on its queue, and no message reaches an invalidated end. When
// one end goes away while still valid (its process ended), the other end is
// interrupted: its interruption handler runs and it stays as it is until
// invalidated. Safe from any thread.
class ServiceConnection final : public Object {
public:
    using ErrorHandler = std::function<void(const std::string& error)>;

    // The client's end for `serviceName`, made on behalf of the process `pid`
    // of the process table (the connecting process). Nothing happens until it
    // is resumed; a service that no listener serves invalidates it then.
    static std::shared_ptr<ServiceConnection> connectionWithServiceNameForProcess(std::string serviceName,
                                                                                  pid_t pid);

    // While a message from the other end runs: the end it came to; nullptr
    // elsewhere.
    static std::shared_ptr<ServiceConnection> currentConnection();

    ServiceConnection(std::string serviceName, pid_t localPID, bool serviceSide);
    ~ServiceConnection() override;

    const std::string& serviceName() const { return _serviceName; }
    // The process at the other end.
    pid_t processIdentifier() const;
    // The other end's identity, given by the system when the ends met; nullptr
    // before they met (and for a process the table did not know).
    std::shared_ptr<SWAuditToken> auditToken() const;
    // The other end's entitlement, null when it holds none of that name.
    Value valueForEntitlement(std::string_view entitlement) const;

    void setExportedObject(std::shared_ptr<Object> exportedObject);
    void setQueue(std::shared_ptr<DispatchQueue> queue);
    void setInterruptionHandler(std::function<void()> handler);
    void setInvalidationHandler(std::function<void()> handler);

    void resume();
    void invalidate();
    bool isValid() const;

    // Sends `message` to the object the other end exports, seen as an
    // `Interface`. When it cannot be carried (either end is invalidated, or
    // the other end exports no `Interface`), `errorHandler` runs on this end's
    // queue with the reason, and the message is dropped.
    template <class Interface>
    void sendMessage(std::function<void(Interface&)> message, ErrorHandler errorHandler = {}) {
        _send(
            [message = std::move(message)](Object& exported) {
                auto* receiver = dynamic_cast<Interface*>(&exported);
                if (receiver == nullptr) {
                    return false;
                }
                message(*receiver);
                return true;
            },
            std::move(errorHandler));
    }

    std::string description() const override;

private:
    friend class ServiceListener;
    using Delivery = std::function<bool(Object& exported)>;

    // The two ends meet: `peer` is the other end, `peerToken` its identity.
    void _connectToPeer(const std::shared_ptr<ServiceConnection>& peer, std::shared_ptr<SWAuditToken> peerToken);
    void _send(Delivery delivery, ErrorHandler errorHandler);
    // Runs on this end's queue: a message from the other end.
    void _receive(const Delivery& delivery, const ErrorHandler& errorHandler,
                  const std::shared_ptr<DispatchQueue>& senderQueue);
    void _invalidateFromPeer();
    void _peerWentAway();
    static void _failMessage(const ErrorHandler& errorHandler, const std::shared_ptr<DispatchQueue>& senderQueue,
                      std::string reason);
    std::shared_ptr<DispatchQueue> _currentQueue() const;

    const std::string _serviceName;
    const pid_t _localPID;
    const bool _serviceSide;

    mutable std::mutex _mutex;
    std::weak_ptr<ServiceConnection> _peer;
    std::shared_ptr<SWAuditToken> _peerToken;
    std::shared_ptr<Object> _exportedObject;
    std::shared_ptr<DispatchQueue> _queue;
    std::function<void()> _interruptionHandler;
    std::function<void()> _invalidationHandler;
    bool _met = false;
    bool _resumed = false;
    bool _invalidated = false;
    // Messages sent before the ends met, in order.
    std::vector<std::pair<Delivery, ErrorHandler>> _outgoing;
    // Messages that came before this end was resumed, in order.
    std::vector<std::function<void()>> _pendingDeliveries;
};
