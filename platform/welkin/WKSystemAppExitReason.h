#pragma once

#include <cstdint>

// Why the system application's previous process ended, as the host recorded
// it when it relaunched the program: the exit-reason bits of
// WKApplicationProcessExitContext. 0 on a first launch. Safe from any thread.
std::uint32_t WKSystemAppLastExitReason();
void WKSystemAppSetLastExitReason(std::uint32_t exitReason);
