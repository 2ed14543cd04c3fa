/*
 * Names the task states and visibilities of a process and gives the state record its equality,
 * hash and log text. All three work on the same fields: pid, task state and visibility. The log
 * text takes its wording from the two naming functions at the top.
 */
#include "welkin/WKProcessState.h"

#include "sillwork/SWEqualsBuilder.h"
#include "sillwork/SWHashBuilder.h"

std::string WKProcessTaskStateDescription(WKProcessTaskState taskState) {
    switch (taskState) {
    case WKProcessTaskState::None:
        return "none";
    case WKProcessTaskState::NotRunning:
        return "not running";
    case WKProcessTaskState::Running:
        return "running";
    case WKProcessTaskState::Suspended:
        return "suspended";
    }
    // Only a number outside the enum gets here: 7 gives "unknown (7)".
    return "unknown (" + std::to_string(static_cast<int>(taskState)) + ")";
}

std::string WKProcessVisibilityDescription(WKProcessVisibility visibility) {
    switch (visibility) {
    case WKProcessVisibility::None:
        return "none";
    case WKProcessVisibility::Background:
        return "background";
    case WKProcessVisibility::Foreground:
        return "foreground";
    }
    return "unknown (" + std::to_string(static_cast<int>(visibility)) + ")";
}

bool WKProcessState::isRunning() const {
    // None and NotRunning both give false, so a default-constructed state does not count as
    // running.
    return _taskState == WKProcessTaskState::Running || _taskState == WKProcessTaskState::Suspended;
}

bool WKProcessState::isEqual(const Object& other) const {
    // The pid takes part, so two running foreground states with pids 100 and 101 are different.
    return SWEqualsBuilder<WKProcessState>(other)
        .appendIntegerCounterpart(_pid, &WKProcessState::pid)
        .appendObjectCounterpart(_taskState, &WKProcessState::taskState)
        .appendObjectCounterpart(_visibility, &WKProcessState::visibility)
        .isEqual();
}

std::size_t WKProcessState::hash() const {
    // Uses exactly the fields isEqual() compares, so equal states get equal hashes; a field added
    // here must be compared there too.
    return SWHashBuilder()
        .appendInteger(_pid)
        .appendInteger(static_cast<int>(_taskState))
        .appendInteger(static_cast<int>(_visibility))
        .hash();
}

SWDescriptionBuilder WKProcessState::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendIntegerWithName(_pid, "pid");
    builder.appendStringWithName(WKProcessTaskStateDescription(_taskState), "taskState");
    builder.appendStringWithName(WKProcessVisibilityDescription(_visibility), "visibility");
    return builder;
}
