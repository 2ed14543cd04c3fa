#pragma once

#include "connections/LocalSocketPlace.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ControlCommandQueue;
class ControlConnection;
class FileDescriptorSource;

// The control socket: a Unix-domain stream socket in the run folder that only
// its owner may use (in a short folder of its own, linked from the run
// folder, when the home is too deep for a socket's path: LocalSocketPlace).
// It accepts clients on the main run loop and hands each to a connection of
// its own; clients running as another user are refused by their credentials,
// and so is a client beyond kMostConnectionsPerProcess of one process or
// kMostConnections in all, with an error line before its socket closes. Main
// thread only.
class ControlServer {
public:
    static constexpr std::size_t kMostConnectionsPerProcess = 16;
    static constexpr std::size_t kMostConnections = 64;

    explicit ControlServer(std::shared_ptr<ControlCommandQueue> queue);
    ~ControlServer();
    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

    // Listens at `path`, in a folder already prepared for it. A socket file
    // left there by a kestrine that has ended is replaced; one that a running
    // kestrine answers on is an error, as is anything else at the path.
    // Answers why it cannot listen, or nothing.
    std::optional<std::string> listen(const std::string& path);
    // Where clients connect: the path listened at, or its socket's short path.
    const std::string& path() const { return _place ? _place->boundPath() : _noPath; }

    // For the virtual clock's driver: blocks until a client connects, sends
    // something or hangs up, or a client of the shell's own ports sends a
    // request, so that the next turns of the run loop have work.
    void waitForActivity();

private:
    void _accept();
    // Why another client of `process` may not connect now, or nothing.
    std::optional<std::string> _refusalOfClient(pid_t process) const;

    const std::shared_ptr<ControlCommandQueue> _queue;
    const std::string _noPath;
    std::optional<LocalSocketPlace> _place;
    int _listener = -1;
    std::shared_ptr<FileDescriptorSource> _source;
    std::vector<std::shared_ptr<ControlConnection>> _connections;
};
