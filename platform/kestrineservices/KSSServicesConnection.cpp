#include "kestrineservices/KSSServicesConnection.h"

#include "kestrineservices/KSSServicePorts.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Replies carry at most an icon state or an icon image.
constexpr std::size_t kMaximumReplySize = 8 * 1024 * 1024;
} // namespace

std::shared_ptr<KSSServicesConnection> KSSServicesConnection::connectToPort(std::string_view portName,
                                                                            std::string* error) {
    const std::string path = KSSServicePortPath(portName);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        if (error) {
            *error = "the port's path is too long: " + path;
        }
        return nullptr;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (socket < 0 || ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        if (error) {
            *error = std::string(portName) + ": " + std::strerror(errno);
        }
        if (socket >= 0) {
            ::close(socket);
        }
        return nullptr;
    }
    return std::make_shared<KSSServicesConnection>(socket);
}

KSSServicesConnection::KSSServicesConnection(int socket) : _socket(socket) {}

KSSServicesConnection::~KSSServicesConnection() { ::close(_socket); }

bool KSSServicesConnection::send(const std::vector<std::uint8_t>& datagram) {
    // A large packet can find the kernel short of buffer memory for a moment on a busy machine:
    // such a send is tried again a few times before it counts as failed.
    constexpr int kAttempts = 50;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const ssize_t sent = ::send(_socket, datagram.data(), datagram.size(), MSG_NOSIGNAL);
        if (sent >= 0) {
            return sent == static_cast<ssize_t>(datagram.size());
        }
        if (errno != EINTR && errno != ENOBUFS && errno != ENOMEM && errno != EAGAIN) {
            return false;
        }
        std::this_thread::yield();
    }
    return false;
}

std::optional<std::vector<std::uint8_t>> KSSServicesConnection::receive(bool wait) {
    std::vector<std::uint8_t> buffer(kMaximumReplySize);
    const ssize_t length = ::recv(_socket, buffer.data(), buffer.size(), wait ? 0 : MSG_DONTWAIT);
    if (length <= 0) {
        return std::nullopt;
    }
    buffer.resize(static_cast<std::size_t>(length));
    return buffer;
}
