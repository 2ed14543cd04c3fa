#include "ControlServer.h"

#include "ControlConnection.h"
#include "ProgramLog.h"

#include "kestrine/protocol/ControlSocket.h"

#include "sillwork/SWPeerCredentials.h"

#include "dispatch/FileDescriptorSource.h"
#include "dispatch/RunLoop.h"
#include "foundation/Logger.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kBacklog = 16;
constexpr mode_t kSocketMode = 0600;

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Clears the way for a new socket at `path`: nothing there, or a socket
// nobody answers on (removed).
std::optional<std::string> clearStaleSocket(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? std::nullopt : std::optional(systemError("cannot look at " + path));
    }
    if (!S_ISSOCK(status.st_mode)) {
        return path + " is in the way of the control socket and is not a socket: move it away";
    }
    if (const int descriptor = ControlSocket::connect(path); descriptor >= 0) {
        ::close(descriptor);
        return "a kestrine is already running with this home (its control socket answers at " + path + ")";
    }
    ProgramLogControl().info("Replacing the control socket left at %{public}@", path);
    if (::unlink(path.c_str()) != 0) {
        return systemError("cannot remove the old control socket " + path);
    }
    return std::nullopt;
}

} // namespace

ControlServer::ControlServer(std::shared_ptr<ControlCommandQueue> queue) : _queue(std::move(queue)) {}

ControlServer::~ControlServer() {
    if (_source) {
        _source->invalidate();
    }
    if (_listener >= 0) {
        ::close(_listener);
    }
}

std::optional<std::string> ControlServer::listen(const std::string& path) {
    std::string error;
    std::optional<sockaddr_un> address = ControlSocket::addressForPath(path, error);
    if (!address) {
        return error;
    }
    if (std::optional<std::string> stale = clearStaleSocket(path)) {
        return stale;
    }
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0) {
        return systemError("cannot make the control socket");
    }
    // The socket file is made owner-only from the start; the chmod after bind
    // makes sure of it whatever the umask was.
    const mode_t previousMask = ::umask(0777 & ~kSocketMode);
    const int bound = ::bind(listener, reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    const int bindError = errno;
    ::umask(previousMask);
    if (bound != 0) {
        errno = bindError;
        error = systemError("cannot bind the control socket at " + path);
        ::close(listener);
        return error;
    }
    if (::chmod(path.c_str(), kSocketMode) != 0 || ::listen(listener, kBacklog) != 0) {
        error = systemError("cannot listen on the control socket at " + path);
        ::close(listener);
        ::unlink(path.c_str());
        return error;
    }
    _listener = listener;
    _path = path;
    _source = std::make_shared<FileDescriptorSource>(_listener, false,
                                                     [this](FileDescriptorSource&) { _accept(); });
    RunLoop::main().addSourceForMode(_source, RunLoopMode::Common);
    ProgramLogControl().log("Control socket listening at %{public}@", path);
    return std::nullopt;
}

void ControlServer::_accept() {
    std::erase_if(_connections, [](const auto& connection) { return !connection->isOpen(); });
    const int descriptor = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (descriptor < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED) {
            ProgramLogControl().error("Accepting a control client failed: %{public}s", std::strerror(errno));
        }
        return;
    }
    std::string error;
    const std::optional<SWPeerCredentials> credentials = SWPeerCredentials::ofPeerOfSocket(descriptor, &error);
    if (!credentials) {
        ProgramLogControl().error("Refusing a control client without peer credentials: %{public}@", error);
        ::close(descriptor);
        return;
    }
    if (credentials->uid != ::geteuid()) {
        ProgramLogControl().error("Refusing a control client that does not run as this user (uid %d)",
                                  static_cast<int>(credentials->uid));
        ::close(descriptor);
        return;
    }
    auto connection = std::make_shared<ControlConnection>(descriptor, *credentials, _queue);
    connection->start();
    _connections.push_back(std::move(connection));
}

void ControlServer::waitForActivity() {
    std::erase_if(_connections, [](const auto& connection) { return !connection->isOpen(); });
    // Every socket the program serves is a source of the main run loop: the
    // control socket and its clients, and the shell's own message ports.
    RunLoop::waitForSources();
}
