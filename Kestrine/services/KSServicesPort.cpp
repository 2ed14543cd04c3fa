#include "services/KSServicesPort.h"

#include "services/KSServicesRequestTable.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSMessageHeader.h"
#include "kestrineservices/KSSMessageTrailer.h"
#include "kestrineservices/KSSReplyFrame.h"
#include "kestrineservices/KSSServicePorts.h"

#include "sillwork/SWAuditToken.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/FileDescriptorSource.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"

#include <cerrno>
#include <cstring>
#include <span>
#include <utility>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A request carries at most an icon state's property list besides its fields.
constexpr std::size_t kMaximumRequestSize = 4 * 1024 * 1024;

std::optional<sockaddr_un> addressForPath(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// Whether a live process serves the socket at `address`.
bool isServed(const sockaddr_un& address) {
    const int probe = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    const bool served = probe >= 0 && ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    if (probe >= 0) {
        ::close(probe);
    }
    return served;
}

} // namespace

KSServicesPort::KSServicesPort(std::string name, std::shared_ptr<const KSServicesRequestTable> table,
                               std::shared_ptr<DispatchQueue> servingQueue)
    : _name(std::move(name)), _table(std::move(table)), _servingQueue(std::move(servingQueue)) {}

KSServicesPort::~KSServicesPort() { stop(); }

std::optional<std::string> KSServicesPort::start() {
    if (_listener) {
        return "the port " + _name + " is already being served";
    }
    const std::string path = KSSServicePortPath(_name);
    FileManager::createDirectory(FileManager::deletingLastPathComponent(path));
    const std::optional<sockaddr_un> address = addressForPath(path);
    if (!address) {
        return "the path of the port " + _name + " is too long: " + path;
    }
    if (FileManager::fileExists(path)) {
        if (isServed(*address)) {
            return "the port " + _name + " is already bound by another process";
        }
        // Left behind by a shell that ended.
        ::unlink(path.c_str());
    }
    const int socket = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0 || ::bind(socket, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0 ||
        ::listen(socket, kQueueLimit) != 0) {
        const std::string error = "the port " + _name + " cannot be bound: " + std::strerror(errno);
        if (socket >= 0) {
            ::close(socket);
        }
        return error;
    }
    _path = path;
    std::weak_ptr<KSServicesPort> weakSelf = sharedFromThis<KSServicesPort>();
    _listener = std::make_shared<FileDescriptorSource>(socket, true, [weakSelf](FileDescriptorSource&) {
        if (const std::shared_ptr<KSServicesPort> self = weakSelf.lock()) {
            self->acceptConnection();
        }
    });
    RunLoop::main().addSourceForMode(_listener, RunLoopMode::Common);
    return std::nullopt;
}

void KSServicesPort::stop() {
    while (!_connections.empty()) {
        closeConnection(_connections.begin()->first);
    }
    if (_listener) {
        _listener->invalidate();
        _listener.reset();
        ::unlink(_path.c_str());
    }
}

void KSServicesPort::acceptConnection() {
    const int socket = ::accept4(_listener->fileDescriptor(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (socket < 0) {
        return;
    }
    std::shared_ptr<SWAuditToken> token = SWAuditToken::tokenForPeerOfSocket(socket);
    if (!token) {
        KSLogCommon().error("Refusing a connection to %{public}@ without peer credentials", _name);
        ::close(socket);
        return;
    }
    std::weak_ptr<KSServicesPort> weakSelf = sharedFromThis<KSServicesPort>();
    auto source = std::make_shared<FileDescriptorSource>(socket, true, [weakSelf, socket](FileDescriptorSource&) {
        if (const std::shared_ptr<KSServicesPort> self = weakSelf.lock()) {
            self->serveConnection(socket);
        }
    });
    _connections[socket] = Connection{source, std::move(token), 0};
    RunLoop::main().addSourceForMode(source, RunLoopMode::Common);
}

void KSServicesPort::serveConnection(int socket) {
    auto found = _connections.find(socket);
    if (found == _connections.end()) {
        return;
    }
    std::vector<std::uint8_t> datagram(kMaximumRequestSize + 1);
    const ssize_t length = ::recv(socket, datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_TRUNC);
    if (length < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return;
    }
    if (length <= 0) {
        closeConnection(socket);
        return;
    }
    const std::optional<KSSMessageHeader> header =
        KSSMessageHeader::read(std::span(datagram.data(), std::min<std::size_t>(length, datagram.size())));
    if (static_cast<std::size_t>(length) > kMaximumRequestSize || !header || header->size > std::size_t(length)) {
        sendReply(socket, found->second.source,
                  KSSReplyFrame::errorReply(header.value_or(KSSMessageHeader{}), KSSReturnMalformed));
        return;
    }
    datagram.resize(static_cast<std::size_t>(length));
    std::vector<std::uint8_t> trailer =
        KSSMessageTrailer::make(found->second.auditToken->auditToken(), found->second.sequenceNumber++);
    auto serve = [table = _table, datagram = std::move(datagram), trailer = std::move(trailer),
                  size = std::size_t(header->size)] {
        const std::span<const std::uint8_t> bytes(datagram);
        return table->dispatch(bytes.first(size), trailer, bytes.subspan(size));
    };
    if (!_servingQueue) {
        sendReply(socket, found->second.source, serve());
        return;
    }
    // The reply goes back through the main loop, which owns the connections.
    std::weak_ptr<KSServicesPort> weakSelf = sharedFromThis<KSServicesPort>();
    std::weak_ptr<FileDescriptorSource> weakSource = found->second.source;
    _servingQueue->async([weakSelf, weakSource, socket, serve = std::move(serve)] {
        std::vector<std::uint8_t> reply = serve();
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
    auto found = _connections.find(socket);
    if (found == _connections.end() || found->second.source != source) {
        return;
    }
    if (::send(socket, reply.data(), reply.size(), MSG_DONTWAIT | MSG_NOSIGNAL) != static_cast<ssize_t>(reply.size())) {
        KSLogCommon().error("Closing a connection to %{public}@ that takes no reply: %{public}s", _name,
                            std::string(std::strerror(errno)));
        closeConnection(socket);
    }
}

void KSServicesPort::closeConnection(int socket) {
    auto found = _connections.find(socket);
    if (found == _connections.end()) {
        return;
    }
    found->second.source->invalidate();
    _connections.erase(found);
}
