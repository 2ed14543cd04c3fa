/*
 * Takes a playback command for a running process, records it, and updates the playing state when
 * the target is the now-playing application.
 */
#include "simulator/SimulatedNowPlaying.h"

#include "sillwork/SWProcessInfo.h"

bool SimulatedNowPlaying::sendCommand(std::uint32_t command, std::int32_t pid) {
    KS_ASSERT_MAIN_THREAD();
    // A pid of 0 or less selects the now-playing application. Without a live target the command is
    // refused and not recorded.
    const std::int32_t target = pid > 0 ? pid : state().applicationPID;
    if (target <= 0 || !SWPIDExists(target)) {
        return false;
    }
    _commands.emplace_back(command, target);
    if (target != state().applicationPID) {
        return true;
    }
    NowPlayingState next = state();
    switch (command) {
    case kPlay:
        next.applicationIsPlaying = true;
        break;
    case kPause:
    case kStop:
        next.applicationIsPlaying = false;
        break;
    case kTogglePlayPause:
        next.applicationIsPlaying = !next.applicationIsPlaying;
        break;
    // An unlisted command is still recorded and accepted, but leaves the state as it was.
    default:
        break;
    }
    setState(next);
    return true;
}
