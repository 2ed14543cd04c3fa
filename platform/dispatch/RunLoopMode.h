#pragma once

// The modes of the run loop. The loop runs in Default or Tracking (while the
// user drags a scroller); timers, observers and sources are added for one of
// them or for Common, the set of both.
enum class RunLoopMode { Default, Tracking, Common };
