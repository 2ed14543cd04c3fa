/*
 * Turns datagrams from client sockets into messages with a kernel-style trailer for the handler,
 * and sends the replies back. Each sender's reply port is swapped for a local send right on the
 * way in, and sendToReplyPort swaps it back on the way out. The _replyRights table links the two
 * until the reply is sent or the connection closes.
 */
#include "alerts/KSUserNotificationPort.h"

#include "base/KSLog.h"

#include "kestrineservices/KSSMessageBytes.h"
#include "kestrineservices/KSSMessageTrailer.h"
#include "sillwork/SWAuditToken.h"

#include "dispatch/DeadNameSource.h"

namespace {

constexpr std::size_t kRemotePortOffset = 8;
constexpr std::size_t kMinimumMessageSize = 28;

} // namespace

KSUserNotificationPort::KSUserNotificationPort(std::string name, Handler handler)
    : KSPacketPort(std::move(name), kMaximumMessageSize), _handler(std::move(handler)) {}

// Stops here rather than in the base destructor, so that callbacks made while stopping still find
// this class's members alive.
KSUserNotificationPort::~KSUserNotificationPort() { stop(); }

void KSUserNotificationPort::serveDatagram(int socket, Connection& connection, std::span<const std::uint8_t> bytes,
                                           std::size_t received) {
    // A datagram too short for a header gets size 0 and fails the check below.
    const std::uint32_t size = bytes.size() >= kMinimumMessageSize ? KSSMessageBytes::load<std::uint32_t>(bytes, 4) : 0;
    if (received > kMaximumMessageSize || size < kMinimumMessageSize || size > received) {
        KSLogAlertItemUserNotifications().error(
            "Dropping a message of %zu bytes to %{public}@: it is malformed or larger than %zu bytes", received, name(),
            kMaximumMessageSize);
        return;
    }
    // The message as the kernel hands it on: rounded up to 4 bytes, with the trailer after it.
    std::vector<std::uint8_t> datagram(bytes.begin(), bytes.begin() + size);
    // The size word keeps its value: a size of 45 is padded to 48, where the receiver looks for
    // the trailer.
    datagram.resize(KSSMessageBytes::roundUp4(size), 0);
    const std::uint32_t senderPort = KSSMessageBytes::load<std::uint32_t>(datagram, kRemotePortOffset);
    std::uint32_t replyRight = SendRights::kNull;
    if (senderPort != SendRights::kNull) {
        replyRight = SendRights::insert();
        // The sender's port number means something only on its own connection, so the socket is
        // kept with it.
        _replyRights[replyRight] = ReplyRight{socket, senderPort};
    }
    KSSMessageBytes::store(datagram, kRemotePortOffset, replyRight);
    // The identity comes from the connection. Bytes sent after the stated size were cut off above,
    // so a sender can't supply its own trailer.
    const std::vector<std::uint8_t> trailer = KSSMessageTrailer::make(connection.auditToken->auditToken(), 0);
    datagram.insert(datagram.end(), trailer.begin(), trailer.end());
    _handler(datagram);
}

bool KSUserNotificationPort::sendToReplyPort(std::uint32_t replyPort, std::vector<std::uint8_t> message) {
    const auto right = _replyRights.find(replyPort);
    // A false result leaves the right unreleased, and the caller still has to deal with it.
    if (right == _replyRights.end() || !SendRights::isAlive(replyPort) || message.size() < kMinimumMessageSize) {
        return false;
    }
    KSSMessageBytes::store(message, kRemotePortOffset, right->second.senderPort);
    if (!sendDatagram(right->second.socket, message)) {
        return false;
    }
    // A send-once right is used up by its message.
    _replyRights.erase(right);
    SendRights::release(replyPort);
    return true;
}

void KSUserNotificationPort::connectionDidClose(int socket) {
    for (auto right = _replyRights.begin(); right != _replyRights.end();) {
        if (right->second.socket == socket) {
            // Marked dead before the entry goes, since the right is read from it. Later replies to
            // it then fail.
            SendRights::noteDead(right->first);
            right = _replyRights.erase(right);
        } else {
            ++right;
        }
    }
}
