/*
 * Carries whole packets between a client and one of the shell's ports. Connecting opens the
 * socket, widens its buffers and hands the descriptor to the new object, which closes it on
 * destruction. Sending rides out brief shortages in the kernel and gives up on other errors at
 * once; receiving measures the waiting packet first and then reads it.
 */
#include "kestrineservices/KSSServicesConnection.h"

#include "kestrineservices/KSSServicePorts.h"

#include "connections/LocalSocketPlace.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

std::shared_ptr<KSSServicesConnection> KSSServicesConnection::connectToPort(std::string_view portName,
                                                                            std::string* error) {
    const int socket = LocalSocketPlace::connect(KSSServicePortPath(portName), SOCK_SEQPACKET);
    if (socket < 0) {
        if (error) {
            *error = errno == ENAMETOOLONG ? "the port's path is too long: " + KSSServicePortPath(portName)
                                           : std::string(portName) + ": " + std::strerror(errno);
        }
        return nullptr;
    }
    return std::make_shared<KSSServicesConnection>(socket, KSSReserveMessageBuffers(socket, KSSMaximumMessageSize));
}

KSSServicesConnection::KSSServicesConnection(int socket, std::size_t largestMessage)
    : _socket(socket), _largestMessage(largestMessage) {}

KSSServicesConnection::~KSSServicesConnection() { ::close(_socket); }

bool KSSServicesConnection::send(const std::vector<std::uint8_t>& datagram, std::string* error) {
    // A large packet can find the kernel short of buffer memory for a moment on a busy machine:
    // such a send is tried again a few times before it counts as failed.
    constexpr int kAttempts = 50;
    int reason = ENOBUFS;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const ssize_t sent = ::send(_socket, datagram.data(), datagram.size(), MSG_NOSIGNAL);
        if (sent == static_cast<ssize_t>(datagram.size())) {
            return true;
        }
        // A short send leaves no errno, so it counts as EMSGSIZE: the loop ends and the error text
        // gets both sizes.
        reason = sent < 0 ? errno : EMSGSIZE;
        if (reason != EINTR && reason != ENOBUFS && reason != ENOMEM && reason != EAGAIN) {
            break;
        }
        std::this_thread::yield();
    }
    if (error) {
        *error = std::strerror(reason);
        if (reason == EMSGSIZE) {
            *error += " (" + std::to_string(datagram.size()) + " bytes; this connection carries at most " +
                      std::to_string(_largestMessage) + ")";
        }
    }
    return false;
}

std::optional<std::vector<std::uint8_t>> KSSServicesConnection::receive(bool wait) {
    const int flags = wait ? 0 : MSG_DONTWAIT;
    // MSG_PEEK leaves the packet queued and MSG_TRUNC returns its real length although no buffer
    // is given: a waiting packet of 300 bytes answers 300.
    const ssize_t size = ::recv(_socket, nullptr, 0, flags | MSG_PEEK | MSG_TRUNC);
    if (size <= 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size));
    // This read takes the packet off the queue. The measured size fits only if no other thread
    // receives on the socket between the two calls.
    const ssize_t length = ::recv(_socket, buffer.data(), buffer.size(), flags);
    if (length <= 0) {
        return std::nullopt;
    }
    buffer.resize(static_cast<std::size_t>(length));
    return buffer;
}
