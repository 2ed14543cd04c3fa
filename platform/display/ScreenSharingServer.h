#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string_view>

// Posted in process (object: the server, no user info) when the shell tells
// the server that its status bar was tapped.
inline constexpr std::string_view ScreenSharingServerStatusBarTappedNotification =
    "ScreenSharingServerStatusBarTappedNotification";

// The device's screen-sharing server as the shell reaches it: while a
// session shares the screen, the status bar shows its band, and a tap on
// that band goes back to the server, which brings up its own controls.
// Simulated inside the shell's process. A registry singleton; main thread only.
class ScreenSharingServer final : public Object {
public:
    static std::shared_ptr<ScreenSharingServer> sharedInstance();

    // The band of the status bar was tapped.
    void statusBarTapped();
    // How many taps the server has been told of.
    std::uint64_t statusBarTapCount() const { return _statusBarTapCount; }

private:
    std::uint64_t _statusBarTapCount = 0;
};
