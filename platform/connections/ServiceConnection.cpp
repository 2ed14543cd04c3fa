/*
 * Joins two connection ends held in one program and carries messages between them as closures
 * posted to dispatch queues. A message sent early waits in `_outgoing` until `_connectToPeer`
 * joins the ends, then passes to the other end's `_receive`, where it may wait again in
 * `_pendingDeliveries` until that end is resumed. A message that cannot be carried goes to
 * `_failMessage`, which tells the sender. The ends know each other by weak pointers, so neither
 * keeps the other alive. Code that reaches the other end does so with this end's `_mutex`
 * released, so two ends calling each other at once cannot deadlock.
 */
#include "connections/ServiceConnection.h"

#include "connections/ServiceListener.h"

#include "dispatch/DispatchQueue.h"
#include "sillwork/SWAuditToken.h"

#include <fmt/format.h>

namespace {

// The end whose message the calling thread runs.
thread_local ServiceConnection* tlsCurrentConnection = nullptr;

// Also the text for an end that merely went away, so an error handler cannot tell the two cases
// apart by it.
std::string invalidatedReason(const std::string& serviceName) {
    return fmt::format("The connection to service named {} was invalidated.", serviceName);
}

} // namespace

std::shared_ptr<ServiceConnection> ServiceConnection::connectionWithServiceNameForProcess(std::string serviceName,
                                                                                         pid_t pid) {
    return std::make_shared<ServiceConnection>(std::move(serviceName), pid, false);
}

ServiceConnection::ServiceConnection(std::string serviceName, pid_t localPID, bool serviceSide)
    : _serviceName(std::move(serviceName)), _localPID(localPID), _serviceSide(serviceSide) {}

// An invalidated end has already told its peer through `invalidate`; only one dropped while still
// valid interrupts the other.
ServiceConnection::~ServiceConnection() {
    if (_invalidated) {
        return;
    }
    if (const auto peer = _peer.lock()) {
        peer->_peerWentAway();
    }
}

// The pointer is set only while `_receive`'s closure runs a message, and that closure holds a
// strong reference, so sharing from it works.
std::shared_ptr<ServiceConnection> ServiceConnection::currentConnection() {
    return tlsCurrentConnection ? tlsCurrentConnection->sharedFromThis<ServiceConnection>() : nullptr;
}

// 0 without a token: before the ends meet, and at a client's end even afterwards, since the
// listener hands it none.
pid_t ServiceConnection::processIdentifier() const {
    std::lock_guard lock(_mutex);
    return _peerToken ? _peerToken->pid() : 0;
}

std::shared_ptr<SWAuditToken> ServiceConnection::auditToken() const {
    std::lock_guard lock(_mutex);
    return _peerToken;
}

Value ServiceConnection::valueForEntitlement(std::string_view entitlement) const {
    const auto token = auditToken();
    return token ? token->valueForEntitlement(entitlement) : Value();
}

// The object is looked up when a message runs, not when it arrives, so one exported before
// `resume` also answers the messages already waiting.
void ServiceConnection::setExportedObject(std::shared_ptr<Object> exportedObject) {
    std::lock_guard lock(_mutex);
    _exportedObject = std::move(exportedObject);
}

void ServiceConnection::setQueue(std::shared_ptr<DispatchQueue> queue) {
    std::lock_guard lock(_mutex);
    _queue = std::move(queue);
}

void ServiceConnection::setInterruptionHandler(std::function<void()> handler) {
    std::lock_guard lock(_mutex);
    _interruptionHandler = std::move(handler);
}

// Must be set before the end is invalidated: a handler set later never runs, because a second
// invalidation returns early.
void ServiceConnection::setInvalidationHandler(std::function<void()> handler) {
    std::lock_guard lock(_mutex);
    _invalidationHandler = std::move(handler);
}

// Reads `_queue` without locking, so the caller must hold `_mutex`; locking here would deadlock,
// as the mutex is not recursive.
std::shared_ptr<DispatchQueue> ServiceConnection::_currentQueue() const {
    return _queue ? _queue : DispatchQueue::main();
}

void ServiceConnection::resume() {
    std::vector<std::function<void()>> pending;
    std::shared_ptr<DispatchQueue> queue;
    {
        std::lock_guard lock(_mutex);
        if (_resumed || _invalidated) {
            return;
        }
        _resumed = true;
        pending.swap(_pendingDeliveries);
        queue = _currentQueue();
    }
    for (auto& delivery : pending) {
        queue->async(std::move(delivery));
    }
    // Only a client's end looks for a listener; the service's end was joined to its peer before
    // the delegate saw it. The closure's strong reference keeps the client alive until the main
    // queue gets to it, whatever queue `setQueue` chose.
    if (!_serviceSide) {
        auto self = sharedFromThis<ServiceConnection>();
        DispatchQueue::main()->async([self, pid = _localPID] { ServiceListener::_connectClient(self, pid); });
    }
}

void ServiceConnection::_connectToPeer(const std::shared_ptr<ServiceConnection>& peer,
                                       std::shared_ptr<SWAuditToken> peerToken) {
    std::vector<std::pair<Delivery, ErrorHandler>> outgoing;
    std::shared_ptr<DispatchQueue> queue;
    {
        std::lock_guard lock(_mutex);
        _peer = peer;
        _peerToken = std::move(peerToken);
        // Set together with the swap: from here on `_send` goes straight to the peer and adds
        // nothing more to `_outgoing`, which is emptied only once.
        _met = true;
        outgoing.swap(_outgoing);
        queue = _currentQueue();
    }
    for (auto& [delivery, errorHandler] : outgoing) {
        peer->_receive(delivery, errorHandler, queue);
    }
}

void ServiceConnection::invalidate() {
    std::shared_ptr<ServiceConnection> peer;
    {
        std::lock_guard lock(_mutex);
        if (_invalidated) {
            return;
        }
        // Taken before this end is invalidated and used after the lock is gone;
        // `_invalidateFromPeer` locks each end's mutex by itself.
        peer = _peer.lock();
    }
    _invalidateFromPeer();
    if (peer) {
        peer->_invalidateFromPeer();
    }
}

// Invalidates this end alone, so that `invalidate` can call it on both without the two calling
// each other forever. The first call sets the flag and later ones return, which is why the
// invalidation handler is queued once at most.
void ServiceConnection::_invalidateFromPeer() {
    std::vector<std::function<void()>> pending;
    std::vector<std::pair<Delivery, ErrorHandler>> outgoing;
    std::function<void()> handler;
    std::shared_ptr<DispatchQueue> queue;
    {
        std::lock_guard lock(_mutex);
        if (_invalidated) {
            return;
        }
        _invalidated = true;
        // Run, they tell their senders that they were not carried.
        pending.swap(_pendingDeliveries);
        outgoing.swap(_outgoing);
        handler = std::move(_invalidationHandler);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
        _invalidationHandler = nullptr;
        _interruptionHandler = nullptr;
        _exportedObject = nullptr;
        queue = _currentQueue();
    }
    for (auto& delivery : pending) {
        queue->async(std::move(delivery));
    }
    for (const auto& entry : outgoing) {
        _failMessage(entry.second, queue, invalidatedReason(_serviceName));
    }
    // Queued after the waiting messages, whose closures find the end invalidated and report the
    // failure to their senders.
    if (handler) {
        queue->async(std::move(handler));
    }
}

void ServiceConnection::_peerWentAway() {
    std::function<void()> handler;
    std::shared_ptr<DispatchQueue> queue;
    {
        std::lock_guard lock(_mutex);
        if (_invalidated) {
            return;
        }
        // Copied, not moved: the end stays valid and keeps its handlers. Messages sent from now on
        // fail in `_send`, as the weak `_peer` no longer locks.
        handler = _interruptionHandler;
        queue = _currentQueue();
    }
    if (handler) {
        queue->async(std::move(handler));
    }
}

bool ServiceConnection::isValid() const {
    std::lock_guard lock(_mutex);
    return !_invalidated;
}

// Posts the reason rather than calling the handler, so it never runs inside `sendMessage`, and
// `_receive` may call this while holding its mutex. Without a handler the message is dropped
// silently.
void ServiceConnection::_failMessage(const ErrorHandler& errorHandler,
                                     const std::shared_ptr<DispatchQueue>& senderQueue,
                                     std::string reason) {
    if (errorHandler) {
        senderQueue->async([errorHandler, reason = std::move(reason)] { errorHandler(reason); });
    }
}

void ServiceConnection::_send(Delivery delivery, ErrorHandler errorHandler) {
    std::shared_ptr<ServiceConnection> peer;
    std::shared_ptr<DispatchQueue> queue;
    {
        std::lock_guard lock(_mutex);
        queue = _currentQueue();
        if (!_invalidated) {
            peer = _peer.lock();
            if (!_met) {
                // Not met yet: carried once the ends meet.
                _outgoing.emplace_back(std::move(delivery), std::move(errorHandler));
                return;
            }
        }
    }
    // No peer here means either that this end is invalidated or that the ends met and the other
    // has since gone; both fail alike.
    if (!peer) {
        _failMessage(errorHandler, queue, invalidatedReason(_serviceName));
        return;
    }
    peer->_receive(delivery, errorHandler, queue);
}

void ServiceConnection::_receive(const Delivery& delivery, const ErrorHandler& errorHandler,
                                 const std::shared_ptr<DispatchQueue>& senderQueue) {
    // A message waiting here does not keep this end alive.
    std::weak_ptr<ServiceConnection> weakSelf = sharedFromThis<ServiceConnection>();
    auto run = [weakSelf, delivery, errorHandler, senderQueue, serviceName = _serviceName] {
        const auto self = weakSelf.lock();
        if (!self) {
            ServiceConnection::_failMessage(errorHandler, senderQueue,
                                            invalidatedReason(serviceName));
            return;
        }
        std::shared_ptr<Object> exported;
        {
            // Checked again at run time, since the end may have been invalidated while the message
            // waited in the queue. The exported object is copied out so that it outlives the call
            // even if it is replaced meanwhile, and the lock is dropped because the message may
            // call methods of this end that take it.
            std::lock_guard lock(self->_mutex);
            if (self->_invalidated) {
                self->_failMessage(errorHandler, senderQueue,
                                   invalidatedReason(self->_serviceName));
                return;
            }
            exported = self->_exportedObject;
        }
        // Saved and put back, so that a message run inside another one on the same thread leaves
        // the outer one's current connection in place.
        ServiceConnection* const outer = tlsCurrentConnection;
        tlsCurrentConnection = self.get();
        // False when nothing is exported or when the object is not of the sender's `Interface`;
        // the sender gets the same error for both.
        const bool delivered = exported && delivery(*exported);
        tlsCurrentConnection = outer;
        if (!delivered) {
            self->_failMessage(errorHandler, senderQueue,
                               fmt::format("The other end of the connection to service named {} does not answer "
                                           "this message.",
                                           self->_serviceName));
        }
    };
    std::shared_ptr<DispatchQueue> queue;
    {
        std::lock_guard lock(_mutex);
        if (_invalidated) {
            _failMessage(errorHandler, senderQueue,
                         invalidatedReason(_serviceName));
            return;
        }
        if (!_resumed) {
            _pendingDeliveries.push_back(std::move(run));
            return;
        }
        queue = _currentQueue();
    }
    queue->async(std::move(run));
}

// Shows the client's process at both ends. A client made for pid 42 has no peer token and prints
// its own 42; the service's end, made with local pid 0, prints the pid of the client's token, or 0
// without one.
std::string ServiceConnection::description() const {
    std::lock_guard lock(_mutex);
    return fmt::format("<ServiceConnection: {} {} pid {}{}>", _serviceName, _serviceSide ? "service" : "client",
                       _peerToken ? _peerToken->pid() : _localPID, _invalidated ? " invalidated" : "");
}
