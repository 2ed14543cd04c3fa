#include "services/KSServicesPort.h"

#include "services/KSServicesRequestTable.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSMessageHeader.h"
#include "kestrineservices/KSSMessageTrailer.h"
#include "kestrineservices/KSSReplyFrame.h"
#include "kestrineservices/KSSServicePorts.h"

#include "sillwork/SWAuditToken.h"

#include "dispatch/DeadNameSource.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/FileDescriptorSource.h"

#include <cerrno>
#include <cstring>
#include <span>
#include <utility>

KSServicesPort::KSServicesPort(std::string name, std::shared_ptr<const KSServicesRequestTable> table,
                               std::shared_ptr<DispatchQueue> servingQueue)
    : KSPacketPort(std::move(name), KSSMaximumMessageSize), _table(std::move(table)),
      _servingQueue(std::move(servingQueue)) {}

KSServicesPort::~KSServicesPort() { stop(); }

void KSServicesPort::serveDatagram(int socket, Connection& connection, std::span<const std::uint8_t> datagram,
                                   std::size_t length) {
    const std::optional<KSSMessageHeader> header = KSSMessageHeader::read(datagram);
    if (length > KSSMaximumMessageSize || !header || header->size > length) {
        sendReply(socket, connection.source,
                  KSSReplyFrame::errorReply(header.value_or(KSSMessageHeader{}), KSSReturnMalformed));
        return;
    }
    std::vector<std::uint8_t> trailer =
        KSSMessageTrailer::make(connection.auditToken->auditToken(), connection.sequenceNumber++);
    std::weak_ptr<KSServicesPort> weakSelf = sharedFromThis<KSServicesPort>();
    std::weak_ptr<FileDescriptorSource> weakSource = connection.source;
    auto serve = [table = _table, trailer = std::move(trailer), size = std::size_t(header->size), weakSelf,
                  weakSource, socket](std::span<const std::uint8_t> bytes) {
        return table->dispatch(bytes.first(size), trailer, bytes.subspan(size), [&](std::uint32_t) {
            const std::shared_ptr<KSServicesPort> self = weakSelf.lock();
            return self ? self->receivePortRight(socket, weakSource) : SendRights::kDeadName;
        });
    };
    if (!_servingQueue) {
        sendReply(socket, connection.source, serve(datagram));
        return;
    }
    // The reply goes back through the main loop, which owns the connections;
    // the queue serves its own copy of the datagram.
    _servingQueue->async([weakSelf, weakSource, socket, serve = std::move(serve),
                          bytes = std::vector<std::uint8_t>(datagram.begin(), datagram.end())] {
        std::vector<std::uint8_t> reply = serve(bytes);
        DispatchQueue::main()->async([weakSelf, weakSource, socket, reply = std::move(reply)] {
            const std::shared_ptr<KSServicesPort> self = weakSelf.lock();
            const std::shared_ptr<FileDescriptorSource> source = weakSource.lock();
            if (self && source) {
                self->sendReply(socket, source, reply);
            }
        });
    });
}

void KSServicesPort::sendReply(int socket, const std::shared_ptr<FileDescriptorSource>& source,
                               const std::vector<std::uint8_t>& reply) {
    // The connection may have ended, and its descriptor been reused, while
    // the request was served.
    if (!connectionForSocket(socket, source)) {
        return;
    }
    if (!sendDatagram(socket, reply)) {
        KSLogCommon().error("Closing a connection to %{public}@ that takes no reply: %{public}s", name(),
                            std::string(std::strerror(errno)));
        closeConnection(socket);
    }
}

std::uint32_t KSServicesPort::receivePortRight(int socket, const std::weak_ptr<FileDescriptorSource>& source) {
    const std::uint32_t right = SendRights::insert();
    {
        std::lock_guard lock(_rightsMutex);
        // Rights the handlers have released since are forgotten here.
        std::erase_if(_rightsBySocket, [](const auto& held) { return !SendRights::isValid(held.second); });
        _rightsBySocket.emplace(socket, right);
    }
    // A request served after its connection ended brings a right that is dead already.
    if (source.expired()) {
        SendRights::noteDead(right);
    }
    return right;
}

void KSServicesPort::connectionDidClose(int socket) {
    std::vector<std::uint32_t> rights;
    {
        std::lock_guard lock(_rightsMutex);
        const auto [first, last] = _rightsBySocket.equal_range(socket);
        for (auto held = first; held != last; ++held) {
            rights.push_back(held->second);
        }
        _rightsBySocket.erase(first, last);
    }
    for (const std::uint32_t right : rights) {
        SendRights::noteDead(right);
    }
}
