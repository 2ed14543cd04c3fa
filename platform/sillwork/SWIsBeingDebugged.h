#pragma once

#include <optional>
#include <string_view>
#include <sys/types.h>

// True when a debugger (or any tracer) is attached to this process, read from
// the kernel's status of the process; NO when that cannot be read.
bool SWIsBeingDebugged();

// The tracer's process id from the text of a process status file ("TracerPid:"
// line; 0 when untraced), or nothing when the text holds no readable one.
std::optional<pid_t> SWTracerPIDFromProcessStatus(std::string_view status);
