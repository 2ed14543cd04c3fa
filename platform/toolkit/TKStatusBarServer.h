#pragma once

#include "toolkit/TKStatusBarData.h"

#include <cstdint>
#include <optional>
#include <string>

// The system-wide status-bar server: the system application posts the status
// bar's content here, and every status bar of the device shows the last post.
// Main thread only.
class TKStatusBarServer {
public:
    // Posted on the process's notification centre after each post of data.
    static constexpr const char* kDidPostStatusBarDataNotification =
        "TKStatusBarServerDidPostStatusBarDataNotification";

    static void postStatusBarData(const TKStatusBarData& data, std::uint32_t actions);
    // The last post (all zero before the first), its actions, and how many there were.
    static const TKStatusBarData& lastPostedData();
    static std::uint32_t lastPostedActions();
    static int postCount();

    // The style overrides in force on every status bar of the device (the
    // bands of TKStatusBar's style overrides): added and removed bit by bit.
    static void addStyleOverrides(std::uint32_t overrides);
    static void removeStyleOverrides(std::uint32_t overrides);
    static std::uint32_t styleOverrides();
    // The second line's text of a double-height style; none until posted.
    static void postDoubleHeightStatusStringForStyle(const std::string& statusString, long style);
    static std::optional<std::string> getDoubleHeightStatusStringForStyle(long style);
    // How many texts were posted.
    static int doubleHeightStatusStringPostCount();
};
