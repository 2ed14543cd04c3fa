#include "ControlInvocation.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Object.h"

#include <utility>

ControlInvocation::ControlInvocation(ControlArguments arguments, Completion completion,
                                     std::shared_ptr<ControlClient> client)
    : _arguments(std::move(arguments)), _completion(std::move(completion)), _client(std::move(client)) {}

void ControlInvocation::after(TimeInterval seconds, std::function<void()> next) {
    KS_ASSERT_MAIN_THREAD();
    const TimeInterval due = Clock::current().mediaTime() + seconds;
    _pendingSteps.insert(due);
    DispatchQueue::main()->after(seconds, [self = shared_from_this(), due, next = std::move(next)] {
        self->_pendingSteps.erase(self->_pendingSteps.find(due));
        if (!self->_finished) {
            next();
        }
    });
}

std::optional<TimeInterval> ControlInvocation::nextStepTime() const {
    if (_finished || _pendingSteps.empty()) {
        return std::nullopt;
    }
    return *_pendingSteps.begin();
}

void ControlInvocation::keepUntilFinished(std::shared_ptr<Object> object) {
    _keptObjects.push_back(std::move(object));
}

void ControlInvocation::finish(const ControlReply& reply) {
    KS_ASSERT_MAIN_THREAD();
    if (_finished) {
        return;
    }
    _finished = true;
    _keptObjects.clear();
    Completion completion = std::move(_completion);
    completion(reply);
}

void ControlInvocation::succeed(std::string text, std::vector<std::string> body) {
    finish(ControlReply::ok(std::move(text), std::move(body)));
}

void ControlInvocation::fail(std::string message) {
    finish(ControlReply::failure(std::move(message)));
}

void ControlInvocation::failUsage(std::string message) {
    finish(ControlReply::usageError(_arguments.syntax().name + ": " + message +
                                    " (usage: " + _arguments.syntax().usage() + ")"));
}
