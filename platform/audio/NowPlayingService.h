#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

// The now-playing service, simulated: the shell sends it media commands
// (play, pause, seek, change track and the others, by number) for the
// application that plays, and sets the playback speed. Every command is
// recorded for tests; the simulation can make the service refuse them, as
// it does when no application plays. A registry singleton; main thread only.
class NowPlayingService final : public Object {
public:
    struct SentCommand {
        std::uint32_t command;
        Value options;
    };

    static std::shared_ptr<NowPlayingService> sharedInstance();

    // False when the service refuses the command.
    bool sendCommand(std::uint32_t command, const Value& options);
    void setPlaybackSpeed(std::int32_t speed) { _playbackSpeed = speed; }
    std::int32_t playbackSpeed() const { return _playbackSpeed; }

    const std::vector<SentCommand>& sentCommands() const { return _sentCommands; }

    // Simulation.
    void setRefusesCommands(bool refuses) { _refusesCommands = refuses; }

private:
    std::vector<SentCommand> _sentCommands;
    std::int32_t _playbackSpeed = 0;
    bool _refusesCommands = false;
};
