#pragma once

#include "foundation/Date.h"

#include <limits>

// A time-out that never passes: waits without a time limit, timers that fire once.
inline constexpr TimeInterval DispatchTimeForever = std::numeric_limits<TimeInterval>::infinity();
