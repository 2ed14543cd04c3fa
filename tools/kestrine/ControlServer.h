#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ControlCommandQueue;
class ControlConnection;
class FileDescriptorSource;

// The control socket: a Unix-domain stream socket in the run folder that only
// its owner may use. It accepts clients on the main run loop and hands each to
// a connection of its own; clients running as another user are refused by
// their credentials. Main thread only.
class ControlServer {
public:
    explicit ControlServer(std::shared_ptr<ControlCommandQueue> queue);
    ~ControlServer();
    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

    // Listens at `path`, in a folder already prepared for it. A socket file
    // left there by a kestrine that has ended is replaced; one that a running
    // kestrine answers on is an error, as is anything else at the path.
    // Answers why it cannot listen, or nothing.
    std::optional<std::string> listen(const std::string& path);
    const std::string& path() const { return _path; }

    // For the virtual clock's driver: blocks until a client connects, sends
    // something or hangs up, or a client of the shell's own ports sends a
    // request, so that the next turns of the run loop have work.
    void waitForActivity();

private:
    void _accept();

    const std::shared_ptr<ControlCommandQueue> _queue;
    std::string _path;
    int _listener = -1;
    std::shared_ptr<FileDescriptorSource> _source;
    std::vector<std::shared_ptr<ControlConnection>> _connections;
};
