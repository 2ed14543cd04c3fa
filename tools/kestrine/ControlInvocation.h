#pragma once

#include "kestrine/protocol/ControlArguments.h"
#include "kestrine/protocol/ControlReply.h"

#include "foundation/Date.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class ControlClient;
class Object;

// One control command while it runs: its arguments, and the one reply it
// finishes with. A command that takes time (a long press, a wait) goes on in
// steps on the main queue; a command that waits for a report of another
// queue keeps the observer here until it finishes. Main thread only.
class ControlInvocation : public std::enable_shared_from_this<ControlInvocation> {
public:
    using Completion = std::function<void(const ControlReply& reply)>;

    ControlInvocation(ControlArguments arguments, Completion completion,
                      std::shared_ptr<ControlClient> client = nullptr);

    const ControlArguments& arguments() const { return _arguments; }
    // The process that sent the command over the control socket; none for a script.
    const std::shared_ptr<ControlClient>& client() const { return _client; }

    // Runs `next` on the main queue `seconds` from now on the clock, unless
    // the command has finished by then.
    void after(TimeInterval seconds, std::function<void()> next);
    // The media time of the earliest step still to run; nothing when the
    // command waits for no time (it waits for a report, or has finished).
    std::optional<TimeInterval> nextStepTime() const;
    // Keeps `object` alive until the command finishes.
    void keepUntilFinished(std::shared_ptr<Object> object);

    // The first reply counts; the command is over then.
    void finish(const ControlReply& reply);
    void succeed(std::string text = {}, std::vector<std::string> body = {});
    void fail(std::string message);
    // A usage error: the words were a command, but not one that makes sense.
    void failUsage(std::string message);
    bool isFinished() const { return _finished; }

private:
    ControlArguments _arguments;
    Completion _completion;
    std::shared_ptr<ControlClient> _client;
    std::vector<std::shared_ptr<Object>> _keptObjects;
    std::multiset<TimeInterval> _pendingSteps;
    bool _finished = false;
};
