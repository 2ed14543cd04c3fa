/*
 * Holds waiting control commands grouped by sender and starts them one at a time, a sender going
 * to the back after each command. On the real clock submit() starts the chain, and each reply
 * schedules the next start on the main queue. On the virtual clock requests only pile up until
 * runPendingOnVirtualClock() works them off in a loop. Both ways draw from _takeNext(), which
 * keeps no sender without requests in _turns.
 */
#include "ControlCommandQueue.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"

#include <algorithm>
#include <optional>
#include <utility>

ControlCommandQueue::ControlCommandQueue(ControlCommandTable table) : _table(std::move(table)) {}

void ControlCommandQueue::submit(ControlRequest request) {
    KS_ASSERT_MAIN_THREAD();
    const auto sender = std::find_if(_turns.begin(), _turns.end(), [&request](const Sender& waiting) {
        return waiting.client == request.client;
    });
    if (sender != _turns.end()) {
        sender->requests.push_back(std::move(request));
    } else {
        // Copied out first, because the request that holds this pointer is moved into the sender's
        // list afterwards. Requests without a client compare equal as null and so share one
        // sender.
        std::shared_ptr<ControlClient> client = request.client;
        _turns.push_back({std::move(client), {}});
        _turns.back().requests.push_back(std::move(request));
    }
    if (!Clock::current().isVirtual() && !_running) {
        _startNextOnRealClock();
    }
}

std::size_t ControlCommandQueue::cancelRequestsOfClient(const std::shared_ptr<ControlClient>& client) {
    KS_ASSERT_MAIN_THREAD();
    const auto sender = std::find_if(_turns.begin(), _turns.end(),
                                     [&client](const Sender& waiting) { return waiting.client == client; });
    if (sender == _turns.end()) {
        return 0;
    }
    const std::size_t cancelled = sender->requests.size();
    _turns.erase(sender);
    return cancelled;
}

// Must not be called with _turns empty. With a1 and a2 waiting from one sender and b1 from
// another, the calls give a1, b1, a2.
ControlRequest ControlCommandQueue::_takeNext() {
    Sender& sender = _turns.front();
    ControlRequest request = std::move(sender.requests.front());
    sender.requests.pop_front();
    // The sender's next command waits for the others' turns.
    if (!sender.requests.empty()) {
        // Adding at the back of a deque leaves references to its elements valid, so `sender` may
        // be moved from here; the emptied front entry is then removed.
        _turns.push_back(std::move(sender));
    }
    _turns.pop_front();
    return request;
}

void ControlCommandQueue::_startNextOnRealClock() {
    if (_turns.empty()) {
        return;
    }
    // Set before start(), which may reply before it returns. Clearing it in a later turn also
    // means that _current is assigned by then and is not left holding a finished command.
    _running = true;
    ControlRequest request = _takeNext();
    _current = _table.start(
        request.line, request.folder, request.client,
        [weakSelf = weak_from_this(), reply = std::move(request.reply)](const ControlReply& answer) {
            reply(answer);
            // The next command starts in a later turn, so that a command
            // finishing at once does not nest the next one inside it.
            DispatchQueue::main()->async([weakSelf] {
                if (auto self = weakSelf.lock()) {
                    self->_running = false;
                    self->_current.reset();
                    self->_startNextOnRealClock();
                }
            });
        });
}

void ControlCommandQueue::runPendingOnVirtualClock() {
    KS_ASSERT_MAIN_THREAD();
    KS_ASSERT(Clock::current().isVirtual(), "the command queue is driven by hand only on the virtual clock");
    while (!_turns.empty()) {
        ControlRequest request = _takeNext();
        std::optional<ControlReply> answer;
        std::shared_ptr<ControlInvocation> invocation = _table.start(
            request.line, request.folder, request.client, [&answer](const ControlReply& reply) { answer = reply; });
        // The clock moves only as far as the command's own steps, never past
        // the moment it has finished.
        RunLoop::runUntilIdle();
        // start() returns null only after it has replied, so a null invocation never enters this
        // loop.
        while (!answer) {
            std::optional<TimeInterval> step = invocation->nextStepTime();
            if (!step) {
                // fail() has to deliver its reply through the completion, since `answer` is read
                // after the loop.
                invocation->fail("the command waits for a report that does not come");
                break;
            }
            // A step that is already due gives a negative difference, which becomes 0: the clock
            // stands still and the due work runs.
            RunLoop::advance(std::max(0.0, *step - Clock::current().mediaTime()));
        }
        RunLoop::runUntilIdle();
        request.reply(*answer);
    }
}
