/*
 * Serves a named Unix-domain packet socket from the main run loop. Starting binds and listens; the
 * listener's source accepts connections, and each gets a source of its own that reads one datagram
 * per call and hands it to the subclass. The sources hold the port weakly and look connections up
 * by descriptor, so a late call finds nothing rather than a dead object. The connection map, the
 * counts per process and the set of refused processes must stay in step, which is why a living
 * port ends connections through closeConnection.
 */
#include "base/KSPacketPort.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSServicePorts.h"

#include "sillwork/SWAuditToken.h"
#include "sillwork/SWPeerCredentials.h"

#include "dispatch/FileDescriptorSource.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Datagrams up to this size are read into one buffer kept from one to the next.
constexpr std::size_t kKeptBufferSize = 64 * 1024;

} // namespace

KSPacketPort::KSPacketPort(std::string name, std::size_t maximumDatagramSize)
    : _name(std::move(name)), _maximumDatagramSize(maximumDatagramSize) {}

KSPacketPort::~KSPacketPort() {
    // No subclass is left to hear of the connections closing now.
    for (auto& [socket, connection] : _connections) {
        connection.source->invalidate();
    }
    _connections.clear();
    if (_listener) {
        _listener->invalidate();
    }
}

std::optional<std::string> KSPacketPort::start() {
    // The listener doubles as the mark of a started port. It is set only after binding and
    // listening have worked, so a failed start can be tried again.
    if (_listener) {
        return "the port " + _name + " is already being served";
    }
    const std::string path = KSSServicePortPath(_name);
    FileManager::createDirectory(FileManager::deletingLastPathComponent(path));
    const int socket = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) {
        return "the port " + _name + " cannot be bound: " + std::strerror(errno);
    }
    // What a shell that ended left behind is replaced.
    LocalSocketPlace::BindError error;
    std::optional<LocalSocketPlace> place = LocalSocketPlace::bind(socket, SOCK_SEQPACKET, path, error);
    if (!place) {
        ::close(socket);
        return error.refusal == LocalSocketPlace::Refusal::Served
                   ? "the port " + _name + " is already bound by another process"
                   : "the port " + _name + " cannot be bound: " + error.message;
    }
    if (::listen(socket, kQueueLimit) != 0) {
        // The reason is taken before the socket is closed, since close may overwrite errno.
        const std::string reason = std::strerror(errno);
        ::close(socket);
        return "the port " + _name + " cannot be bound: " + reason;
    }
    _place = std::move(place);
    // The port owns the source and the source owns this callback, so a strong pointer here would
    // keep the port alive in a cycle.
    std::weak_ptr<KSPacketPort> weakSelf = sharedFromThis<KSPacketPort>();
    _listener = std::make_shared<FileDescriptorSource>(socket, true, [weakSelf](FileDescriptorSource&) {
        if (const std::shared_ptr<KSPacketPort> self = weakSelf.lock()) {
            self->acceptConnection();
        }
    });
    RunLoop::main().addSourceForMode(_listener, RunLoopMode::Common);
    return std::nullopt;
}

void KSPacketPort::stop() {
    // Closing erases the entry and calls into the subclass, so the first entry is looked up afresh
    // each time instead of iterating.
    while (!_connections.empty()) {
        closeConnection(_connections.begin()->first);
    }
    if (_listener) {
        _listener->invalidate();
        _listener.reset();
    }
    _place.reset();
}

void KSPacketPort::acceptConnection() {
    // The client may have gone by now, so finding none is no error. The flags are given again
    // because an accepted socket does not inherit them from the listener.
    const int socket = ::accept4(_listener->fileDescriptor(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (socket < 0) {
        return;
    }
    std::shared_ptr<SWAuditToken> token = SWAuditToken::tokenForPeerOfSocket(socket);
    const std::optional<SWPeerCredentials> credentials = SWPeerCredentials::ofPeerOfSocket(socket);
    if (!token || !credentials) {
        KSLogCommon().error("Refusing a connection to %{public}@ without peer credentials", _name);
        ::close(socket);
        return;
    }
    std::size_t& ofPeer = _connectionsOfPeer[credentials->pid];
    // The count is compared before it is raised: with 63 open one more passes, with 64 the next is
    // refused. A new process starts from 0.
    if (ofPeer >= kMostConnectionsPerPeer) {
        if (_refusedPeers.insert(credentials->pid).second) {
            KSLogCommon().error(
                "Refusing connections to %{public}@ from process %d: it has %zu open, the most one "
                "process may have",
                _name, static_cast<int>(credentials->pid), ofPeer);
        }
        ::close(socket);
        return;
    }
    ++ofPeer;
    const std::size_t largest = KSSReserveMessageBuffers(socket, _maximumDatagramSize);
    // A smaller grant is only logged; the connection is still served.
    if (largest < _maximumDatagramSize && !_notedShortBuffers) {
        _notedShortBuffers = true;
        KSLogCommon().error("The system grants %{public}@ buffers for messages of %zu bytes at most, not %zu: "
                            "raise net.core.wmem_max and net.core.rmem_max",
                            _name, largest, _maximumDatagramSize);
    }
    std::weak_ptr<KSPacketPort> weakSelf = sharedFromThis<KSPacketPort>();
    auto source = std::make_shared<FileDescriptorSource>(socket, true, [weakSelf, socket](FileDescriptorSource&) {
        if (const std::shared_ptr<KSPacketPort> self = weakSelf.lock()) {
            self->readConnection(socket);
        }
    });
    // The entry is stored before its source joins the run loop, because reading looks it up by
    // descriptor.
    _connections[socket] = Connection{source, std::move(token), 0, credentials->pid};
    RunLoop::main().addSourceForMode(source, RunLoopMode::Common);
}

void KSPacketPort::readConnection(int socket) {
    auto found = _connections.find(socket);
    if (found == _connections.end()) {
        return;
    }
    // The datagram's size first, so that it is read into a buffer of its own size.
    const ssize_t size = ::recv(socket, nullptr, 0, MSG_DONTWAIT | MSG_PEEK | MSG_TRUNC);
    // Nothing to read yet, or an interrupted call: the connection stays open for the next wake-up.
    if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return;
    }
    // Zero means the peer has closed; an empty datagram looks the same and ends the connection
    // too.
    if (size <= 0) {
        closeConnection(socket);
        return;
    }
    const auto sent = static_cast<std::size_t>(size);
    // With a maximum of 1000, a datagram of 800 bytes is kept whole and one of 5000 is cut to 64.
    const std::size_t kept = sent > _maximumDatagramSize ? std::min(sent, kOversizedPrefix) : sent;
    // The port's buffer is lent out while the datagram is served, so that one
    // served meanwhile (by a handler that runs the loop) is read into its own.
    std::vector<std::uint8_t> buffer = std::move(_receiveBuffer);
    // The buffer is not shrunk here, so it may hold bytes of an earlier datagram past this one;
    // the span passed on is cut to the bytes just read.
    if (buffer.size() < kept) {
        buffer.resize(kept);
    }
    // MSG_TRUNC makes the answer the full length even when less was stored: 5000 for the cut
    // datagram above, whose remaining bytes the system drops.
    const ssize_t length = ::recv(socket, buffer.data(), kept, MSG_DONTWAIT | MSG_TRUNC);
    if (length <= 0) {
        _receiveBuffer = std::move(buffer);
        closeConnection(socket);
        return;
    }
    const auto received = static_cast<std::size_t>(length);
    // Serving may close this connection and erase its entry, so the iterator is not used after
    // this call.
    serveDatagram(socket, found->second, std::span<const std::uint8_t>(buffer.data(), std::min(received, kept)),
                  received);
    // A buffer grown for a rare large datagram is not held on to.
    if (buffer.size() <= kKeptBufferSize) {
        _receiveBuffer = std::move(buffer);
    }
}

KSPacketPort::Connection* KSPacketPort::connectionForSocket(int socket,
                                                           const std::shared_ptr<FileDescriptorSource>& source) {
    // The connection may have ended, and its descriptor been reused, meanwhile.
    auto found = _connections.find(socket);
    // Without a source the descriptor alone decides. The pointer holds until that connection is
    // closed, since map entries do not move when others come and go.
    return found == _connections.end() || (source && found->second.source != source) ? nullptr : &found->second;
}

bool KSPacketPort::sendDatagram(int socket, const std::vector<std::uint8_t>& datagram) {
    // MSG_NOSIGNAL turns a send to a closed peer into a plain failure instead of a SIGPIPE that
    // could end the process.
    return ::send(socket, datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL) ==
           static_cast<ssize_t>(datagram.size());
}

void KSPacketPort::closeConnection(int socket) {
    auto found = _connections.find(socket);
    // A second close of the same descriptor stops here, so the count is not lowered twice and the
    // subclass is not told twice.
    if (found == _connections.end()) {
        return;
    }
    found->second.source->invalidate();
    const pid_t peer = found->second.peer;
    if (--_connectionsOfPeer[peer] == 0) {
        _connectionsOfPeer.erase(peer);
    }
    _refusedPeers.erase(peer);
    _connections.erase(found);
    // The subclass is told last, when the entry is gone and the process's count already lowered.
    connectionDidClose(socket);
}
