#pragma once

#include "toolkit/TKStatusBarData.h"

#include <cstdint>

// The system-wide status-bar server: the system application posts the status
// bar's content here, and every status bar of the device shows the last post.
// Main thread only.
class TKStatusBarServer {
public:
    static void postStatusBarData(const TKStatusBarData& data, std::uint32_t actions);
    // The last post (all zero before the first), its actions, and how many there were.
    static const TKStatusBarData& lastPostedData();
    static std::uint32_t lastPostedActions();
    static int postCount();
};
