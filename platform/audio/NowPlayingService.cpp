/*
 * Hands out the shared now-playing service and records the commands sent to it in order, except
 * while it refuses commands.
 */
#include "audio/NowPlayingService.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<NowPlayingService> NowPlayingService::sharedInstance() {
    return SharedInstance<NowPlayingService>::get([] { return std::make_shared<NowPlayingService>(); });
}

bool NowPlayingService::sendCommand(std::uint32_t command, const Value& options) {
    if (_refusesCommands) {
        return false;
    }
    _sentCommands.push_back({command, options});
    return true;
}
