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

// Runs control commands one at a time: a command that takes time holds the
// next until it has replied. Each sender's commands run in the order they
// came, and senders take turns, one command each: a client that sends many
// at once holds another up by one command at most. (A script, and the
// window's keys, are one sender: the program's own.)
//
// On the real clock each command starts on the main queue as soon as the one
// before has finished. On the virtual clock nothing runs until the program's
// driver asks (runPendingOnVirtualClock), outside any turn of the run loop, so
// that a command may move the clock. Main thread only.
class ControlCommandQueue : public std::enable_shared_from_this<ControlCommandQueue> {
public:
    explicit ControlCommandQueue(ControlCommandTable table);

    void submit(ControlRequest request);
    bool hasPending() const { return !_turns.empty(); }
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
    // One sender's waiting commands.
    struct Sender {
        std::shared_ptr<ControlClient> client;
        std::deque<ControlRequest> requests;
    };

    // The next command to run, from the sender whose turn it is.
    ControlRequest _takeNext();
    void _startNextOnRealClock();

    const ControlCommandTable _table;
    // Senders with waiting commands, the one whose turn it is first.
    std::deque<Sender> _turns;
    // Real clock: a command runs; it is kept here until it has replied.
    bool _running = false;
    std::shared_ptr<ControlInvocation> _current;
};
