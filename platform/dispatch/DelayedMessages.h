#pragma once

#include "foundation/Date.h"
#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class RunLoop;
class RunLoopTimer;

// Cancellable delayed messages on a run loop (its default mode). A request
// names a target (any identity: an object's address), a message and an
// argument; its action runs once the delay has passed unless the request was
// cancelled first. A new request for the same target, message and an equal
// argument (Value equality; objects by isEqual) replaces the one pending.
// A cancelled request never runs. Main thread only.
class DelayedMessages {
public:
    explicit DelayedMessages(RunLoop& runLoop);
    ~DelayedMessages();
    DelayedMessages(const DelayedMessages&) = delete;
    DelayedMessages& operator=(const DelayedMessages&) = delete;

    void performAfterDelay(const void* target, std::string message, Value argument, TimeInterval delay,
                           std::function<void()> action);
    // Cancels the pending request for this target, message and an equal argument.
    void cancelPreviousPerformRequests(const void* target, std::string_view message, const Value& argument);
    // Cancels every pending request for the target.
    void cancelAllPerformRequests(const void* target);
    bool hasPendingRequest(const void* target, std::string_view message, const Value& argument) const;

private:
    struct Request {
        const void* target;
        std::string message;
        Value argument;
        std::shared_ptr<RunLoopTimer> timer;

        bool isFor(const void* otherTarget, std::string_view otherMessage, const Value& otherArgument) const {
            return target == otherTarget && message == otherMessage && argument == otherArgument;
        }
    };
    void cancelWhere(const std::function<bool(const Request&)>& matches);
    void forget(const RunLoopTimer& fired);

    RunLoop& _runLoop;
    std::vector<Request> _requests;
};
