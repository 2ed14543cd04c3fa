#pragma once

#include "ControlCommandTable.h"

#include "kestrine/protocol/ControlLine.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>

// A line to run, from a script or a client, and where its reply goes.
struct ControlRequest {
    ControlLine::Words line;
    // Where relative paths are taken from; none refuses them.
    std::optional<std::string> folder;
    ControlInvocation::Completion reply;
    // The process that sent it, for a client of the control socket.
    std::shared_ptr<ControlClient> client = nullptr;
};

// Runs control commands one at a time, in the order they came, whoever sent
// them: a command that takes time holds the next until it has replied.
//
// On the real clock each command starts on the main queue as soon as the one
// before has finished. On the virtual clock nothing runs until the program's
// driver asks (runPendingOnVirtualClock), outside any turn of the run loop, so
// that a command may move the clock. Main thread only.
class ControlCommandQueue : public std::enable_shared_from_this<ControlCommandQueue> {
public:
    explicit ControlCommandQueue(ControlCommandTable table);

    void submit(ControlRequest request);
    bool hasPending() const { return !_pending.empty(); }
    // Drops the requests of `client` that have not started (a command that
    // runs still finishes); answers how many were dropped.
    std::size_t cancelRequestsOfClient(const std::shared_ptr<ControlClient>& client);

    // Virtual clock: runs each waiting command (and those submitted meanwhile)
    // to its end, moving the clock only to the command's own steps (what falls
    // due on the way runs in time order), then runs what is ready at the time
    // it ended before replying. A command that waits for neither time nor
    // anything that can happen now fails.
    void runPendingOnVirtualClock();

private:
    void _startNextOnRealClock();

    const ControlCommandTable _table;
    std::deque<ControlRequest> _pending;
    // Real clock: a command runs; it is kept here until it has replied.
    bool _running = false;
    std::shared_ptr<ControlInvocation> _current;
};
