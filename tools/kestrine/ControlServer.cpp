#include "ControlServer.h"

#include "ControlConnection.h"
#include "ProgramLog.h"

#include "kestrine/protocol/ControlReply.h"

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

std::string socketError(const std::string& what) {
    return what + ": " + std::strerror(errno);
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
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0) {
        return socketError("cannot make the control socket");
    }
    struct stat status {};
    const bool replacing = ::lstat(path.c_str(), &status) == 0;
    // The socket file is made owner-only from the start; the chmod after bind
    // makes sure of it whatever the umask was.
    const mode_t previousMask = ::umask(0777 & ~kSocketMode);
    LocalSocketPlace::BindError bindError;
    std::optional<LocalSocketPlace> place = LocalSocketPlace::bind(listener, SOCK_STREAM, path, bindError);
    ::umask(previousMask);
    if (!place) {
        ::close(listener);
        if (bindError.refusal == LocalSocketPlace::Refusal::Served) {
            return "a kestrine is already running with this home (its control socket answers at " + path + ")";
        }
        if (bindError.refusal == LocalSocketPlace::Refusal::InTheWay) {
            return path + " is in the way of the control socket and is not a socket: move it away";
        }
        return "the control socket: " + bindError.message;
    }
    if (::chmod(place->boundPath().c_str(), kSocketMode) != 0 || ::listen(listener, kBacklog) != 0) {
        const std::string error = socketError("cannot listen on the control socket at " + place->boundPath());
        ::close(listener);
        return error;
    }
    if (replacing) {
        ProgramLogControl().info("Replacing the control socket left at %{public}@", path);
    }
    if (place->boundPath() != path) {
        ProgramLogControl().log("The home is too deep for a socket's path: the control socket is %{public}@, "
                                "linked from %{public}@",
                                place->boundPath(), path);
    }
    _listener = listener;
    _place = std::move(place);
    _source = std::make_shared<FileDescriptorSource>(_listener, false,
                                                     [this](FileDescriptorSource&) { _accept(); });
    RunLoop::main().addSourceForMode(_source, RunLoopMode::Common);
    ProgramLogControl().log("Control socket listening at %{public}@", path);
    return std::nullopt;
}

std::optional<std::string> ControlServer::_refusalOfClient(pid_t process) const {
    const auto ofProcess = static_cast<std::size_t>(
        std::count_if(_connections.begin(), _connections.end(),
                      [process](const auto& connection) { return connection->processID() == process; }));
    if (ofProcess >= kMostConnectionsPerProcess) {
        return "process " + std::to_string(process) + " has " + std::to_string(ofProcess) +
               " control connections open, the most one process may have";
    }
    if (_connections.size() >= kMostConnections) {
        return "there are " + std::to_string(_connections.size()) +
               " control connections open, the most this user may have";
    }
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
    if (const std::optional<std::string> refusal = _refusalOfClient(credentials->pid)) {
        ProgramLogControl().error("Refusing a control client: %{public}@", *refusal);
        const std::string line = ControlReply::failure("refused: " + *refusal).wireText();
        [[maybe_unused]] const ssize_t sent =
            ::send(descriptor, line.data(), line.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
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
