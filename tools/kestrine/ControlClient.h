#pragma once

#include "sillwork/SWPeerCredentials.h"

#include <functional>
#include <memory>
#include <vector>

#include <sys/types.h>

// The process at the other end of a control connection, known by the
// socket's peer credentials when it connected, for the commands that act for
// that process. What a command sets up for it lasts until the connection
// ends. Main thread only.
class ControlClient {
public:
    explicit ControlClient(const SWPeerCredentials& credentials) : _credentials(credentials) {}
    ~ControlClient() { end(); }
    ControlClient(const ControlClient&) = delete;
    ControlClient& operator=(const ControlClient&) = delete;

    const SWPeerCredentials& credentials() const { return _credentials; }
    pid_t processID() const { return _credentials.pid; }
    // Runs `action` when the connection ends (at once when it has ended).
    void whenGone(std::function<void()> action);
    // The connection ended: runs the actions, once.
    void end();

private:
    const SWPeerCredentials _credentials;
    bool _ended = false;
    std::vector<std::function<void()>> _goneActions;
};
