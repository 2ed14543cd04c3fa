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
    _pending.push_back(std::move(request));
    if (!Clock::current().isVirtual() && !_running) {
        _startNextOnRealClock();
    }
}

std::size_t ControlCommandQueue::cancelRequestsOfClient(const std::shared_ptr<ControlClient>& client) {
    KS_ASSERT_MAIN_THREAD();
    return std::erase_if(_pending, [&client](const ControlRequest& request) { return request.client == client; });
}

void ControlCommandQueue::_startNextOnRealClock() {
    if (_pending.empty()) {
        return;
    }
    _running = true;
    ControlRequest request = std::move(_pending.front());
    _pending.pop_front();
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
    while (!_pending.empty()) {
        ControlRequest request = std::move(_pending.front());
        _pending.pop_front();
        std::optional<ControlReply> answer;
        std::shared_ptr<ControlInvocation> invocation = _table.start(
            request.line, request.folder, request.client, [&answer](const ControlReply& reply) { answer = reply; });
        // The clock moves only as far as the command's own steps, never past
        // the moment it has finished.
        RunLoop::runUntilIdle();
        while (!answer) {
            std::optional<TimeInterval> step = invocation->nextStepTime();
            if (!step) {
                invocation->fail("the command waits for a report that does not come");
                break;
            }
            RunLoop::advance(std::max(0.0, *step - Clock::current().mediaTime()));
        }
        RunLoop::runUntilIdle();
        request.reply(*answer);
    }
}
