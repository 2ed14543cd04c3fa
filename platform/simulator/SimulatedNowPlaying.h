#pragma once

#include "audio/NowPlayingService.h"
#include "simulator/SimulatedStateSource.h"

#include <cstdint>
#include <utility>
#include <vector>

// The simulated device's now-playing service, set by simulation. The
// now-playing application takes every command: play, pause, the toggle and
// stop change whether it plays; each command taken is kept for tests.
class SimulatedNowPlaying final : public SimulatedStateSource<SimulatedNowPlaying, NowPlayingService> {
public:
    static constexpr std::uint32_t kPlay = 0;
    static constexpr std::uint32_t kPause = 1;
    static constexpr std::uint32_t kTogglePlayPause = 2;
    static constexpr std::uint32_t kStop = 3;

    bool sendCommand(std::uint32_t command, std::int32_t pid = 0) override;
    void setPlaybackSpeed(std::int32_t speed) override { _playbackSpeeds.push_back(speed); }

    // The commands taken, with the process each went to.
    const std::vector<std::pair<std::uint32_t, std::int32_t>>& commands() const { return _commands; }
    const std::vector<std::int32_t>& playbackSpeeds() const { return _playbackSpeeds; }

private:
    std::vector<std::pair<std::uint32_t, std::int32_t>> _commands;
    std::vector<std::int32_t> _playbackSpeeds;
};
