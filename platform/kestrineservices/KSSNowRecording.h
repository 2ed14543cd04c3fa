#pragma once

#include <cstdint>

// The process the shell shows as recording audio (its status-bar band and
// indicator follow it), 0 when none; kept system-wide.
std::int32_t KSSGetNowRecordingPid();
void KSSSetNowRecordingPid(std::int32_t pid);
