#pragma once

#include "foundation/Date.h"

#include <string>

// Starts the capture pipeline before a client asks for it, so that its first
// picture comes sooner. A prewarm lasts kDuration on the clock; a later one
// starts it again. Main thread.
class CapturePrewarm {
public:
    static constexpr TimeInterval kDuration = 10.0;

    static void prewarmWithClient(const std::string& client);
    // Whether `client`'s last prewarm is still in force.
    static bool isPrewarmedForClient(const std::string& client);
    // How many prewarms were asked for.
    static int prewarmCount();
};
