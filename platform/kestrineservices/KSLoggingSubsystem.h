#pragma once

#include "foundation/Logger.h"

#include <string_view>

// The shell's logging subsystem: every category of the shell's own logs lives
// under it (the button categories have their own subsystem).
inline constexpr std::string_view KSLoggingSubsystem = "com.orvane.kestrine";

// The common category ("Common"), for the shell's logs that belong to no area.
Logger& KSLogCommon();
