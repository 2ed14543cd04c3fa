#pragma once

#include "foundation/PlatformStateService.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the now-playing application reports of its queue and of the track
// that plays; a key it left out is none.
struct NowPlayingInfo {
    std::optional<std::int64_t> repeatMode = std::nullopt;
    std::optional<std::int64_t> queueIndex = std::nullopt;
    std::optional<std::int64_t> totalQueueCount = std::nullopt;
    std::optional<std::string> title = std::nullopt;
    std::optional<std::string> artist = std::nullopt;

    bool operator==(const NowPlayingInfo& other) const = default;
};

struct NowPlayingState {
    // The process of the now-playing application, 0 for none.
    std::int32_t applicationPID = 0;
    bool applicationIsPlaying = false;
    // None while the application has reported nothing.
    std::optional<NowPlayingInfo> info = std::nullopt;
    // The application's activity status: 0 none, 1 and 2 active, 3 and 4
    // ended; none while no activity was reported.
    std::optional<std::int32_t> activityStatus = std::nullopt;

    bool operator==(const NowPlayingState& other) const = default;
};

// The system's now-playing service: which application plays, what it
// reports, and the media commands sent to it. Without an installed
// implementation nothing plays and every command fails.
class NowPlayingService : public PlatformStateService<NowPlayingService, NowPlayingState> {
public:
    static constexpr std::string_view kDidChangeNotification = "NowPlayingServiceDidChangeNotification";

    // Sends `command` to the now-playing application, or to the process
    // `pid` when it is above 0; false when no such application takes it.
    virtual bool sendCommand(std::uint32_t command, std::int32_t pid = 0) {
        (void)command;
        (void)pid;
        return false;
    }
    virtual void setPlaybackSpeed(std::int32_t speed) { (void)speed; }
};
