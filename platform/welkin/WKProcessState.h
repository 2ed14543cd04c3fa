#pragma once

#include "sillwork/SWDescriptionProviding.h"

#include "foundation/Object.h"

#include <cstddef>
#include <string>

#include <sys/types.h>

// Whether a process runs, and whether it is given time: a suspended process
// exists but runs no code.
enum class WKProcessTaskState : int {
    None = 0,
    NotRunning = 1,
    Running = 2,
    Suspended = 3,
};

// Whether the user sees the process: foreground means one of its scenes is on
// screen (or it was launched to be); a process that does not run has none.
enum class WKProcessVisibility : int {
    None = 0,
    Background = 1,
    Foreground = 2,
};

std::string WKProcessTaskStateDescription(WKProcessTaskState taskState);
std::string WKProcessVisibilityDescription(WKProcessVisibility visibility);

// A process's state as the host reported it at one moment. Records compare by value.
class WKProcessState : public Object, public SWDescriptionProviding {
public:
    // The state of a process that has not started: no pid, not running.
    WKProcessState() = default;
    WKProcessState(pid_t pid, WKProcessTaskState taskState, WKProcessVisibility visibility)
        : _pid(pid), _taskState(taskState), _visibility(visibility) {}

    // -1 before the process has started.
    pid_t pid() const { return _pid; }
    WKProcessTaskState taskState() const { return _taskState; }
    WKProcessVisibility visibility() const { return _visibility; }
    // Running or suspended: the process exists.
    bool isRunning() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    bool operator==(const WKProcessState& other) const { return isEqual(other); }

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    pid_t _pid = -1;
    WKProcessTaskState _taskState = WKProcessTaskState::NotRunning;
    WKProcessVisibility _visibility = WKProcessVisibility::None;
};
