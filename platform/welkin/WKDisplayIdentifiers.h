#pragma once

#include <cstdint>

class WKSDisplay;

// The compositor's number for a display, by which other processes name it:
// the main display's is 1; any other display identifier is given the next
// number the first time it is asked for, and keeps it for the life of the
// process. Safe from any thread.
std::uint32_t WKDisplayIdForDisplay(const WKSDisplay& display);
