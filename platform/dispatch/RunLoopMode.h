#pragma once

// The modes of the run loop. The loop runs in Default or Tracking (while the
// user drags a scroller); timers, observers and sources are added for one of
// them or for Common, the set of both.
enum class RunLoopMode { Default, Tracking, Common };

// True when something added for `added` is active while the loop runs in `running`.
inline bool RunLoopModeIncludes(RunLoopMode added, RunLoopMode running) {
    return added == running || added == RunLoopMode::Common;
}
