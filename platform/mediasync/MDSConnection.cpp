/*
 * Plays the sync service and carries its reports to the registered connections. A report is stored
 * in the shared service state first, then posted to the main queue once per live connection, where
 * _deliver turns it into a delegate call. The service holds connections weakly, so registering
 * does not keep one alive.
 */
#include "mediasync/MDSConnection.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <vector>

namespace {

// The service's side: its current status and the connections registered for it.
struct SyncService {
    Value status;
    std::vector<std::weak_ptr<MDSConnection>> connections;
    std::uint64_t lowBatteryNotifications = 0;
};

SyncService& service() {
    return *SharedInstance<SyncService>::get([] { return std::make_shared<SyncService>(); });
}

const Logger& logger() {
    return Logger::forSubsystemCategory("com.orvane.mediasync", "Connection");
}

void deliverToAll(bool interrupted, const Value& status) {
    auto& connections = service().connections;
    // Connections do not unregister when destroyed, so dead entries are dropped here; without this
    // the list would only grow.
    std::erase_if(connections, [](const auto& connection) { return connection.expired(); });
    for (const auto& weakConnection : connections) {
        // The block holds a weak pointer too, so a connection released before the main queue
        // reaches it is skipped.
        DispatchQueue::main()->async([weakConnection, interrupted, status] {
            if (const auto connection = weakConnection.lock()) {
                connection->_deliver(interrupted, status);
            }
        });
    }
}

} // namespace

MDSConnection::~MDSConnection() = default;

void MDSConnection::registerForStatus() {
    if (_registered) {
        return;
    }
    // Set before anything is posted, so a second call neither adds a duplicate entry nor repeats
    // the current status.
    _registered = true;
    service().connections.push_back(sharedFromThis<MDSConnection>());
    const std::weak_ptr<MDSConnection> weakSelf = sharedFromThis<MDSConnection>();
    // Null means nothing has been reported yet, or the last event was an interruption; the new
    // connection then hears nothing until the next report.
    const Value status = service().status;
    if (!status.isNull()) {
        DispatchQueue::main()->async([weakSelf, status] {
            if (const auto self = weakSelf.lock()) {
                self->_deliver(false, status);
            }
        });
    }
}

void MDSConnection::lowBatteryNotification() {
    ++service().lowBatteryNotifications;
    logger().log("Told the computer the battery runs low");
}

void MDSConnection::_deliver(bool interrupted, const Value& status) {
    // Looked up at delivery, not at registration, so a delegate set before the queued block runs
    // still hears the report.
    const auto delegate = _delegate.lock();
    if (!delegate) {
        return;
    }
    if (interrupted) {
        delegate->connectionWasInterrupted();
    } else {
        delegate->connectionUpdatedProgress(status);
    }
}

void MDSConnection::_simulateStatus(const Value& status) {
    service().status = status;
    deliverToAll(false, status);
}

void MDSConnection::_simulateInterruption() {
    // Clears the stored status so that a connection registering later is not given one from before
    // the break.
    service().status = Value();
    deliverToAll(true, Value());
}

std::uint64_t MDSConnection::_lowBatteryNotificationsSent() {
    return service().lowBatteryNotifications;
}
