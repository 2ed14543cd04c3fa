#pragma once

#include <string>
#include <string_view>
#include <vector>

// "kestrinectl selfcheck [--home DIR]" exercises the platform layer for real:
// property lists, preferences across a restart, notifications, logging, and
// the run loop and queues on the real clock. It prints one line per check and
// exits non-zero when any fails.
class SelfCheckCommand {
public:
    static constexpr std::string_view kName = "selfcheck";
    static constexpr std::string_view kUsage = "selfcheck [--home DIR]";

    static int run(const std::vector<std::string>& arguments);
};
