/*
 * Holds the simulated jack and route list and tells observers when either is set. The list is
 * stored whole and filtered by category only when read, so a change of category needs no update
 * here. There is no lock, because the state belongs to the main thread.
 */
#include "audio/AudioInputRoutes.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>

std::shared_ptr<AudioInputRoutes> AudioInputRoutes::sharedInstance() {
    return SharedInstance<AudioInputRoutes>::get([] { return std::make_shared<AudioInputRoutes>(); });
}

std::vector<AudioInputRoute> AudioInputRoutes::pickableRoutesForCategory(std::string_view category) const {
    std::vector<AudioInputRoute> routes;
    const bool withBluetooth = category == kVoiceCommandWithBluetoothCategory;
    for (const AudioInputRoute& route : _routes) {
        // Wired routes pass for every category; a wireless one passes only for the category with
        // Bluetooth.
        if (!route.wireless || withBluetooth) {
            routes.push_back(route);
        }
    }
    return routes;
}

void AudioInputRoutes::setHeadphoneJack(bool connected, bool hasMicrophone) {
    _jackConnected = connected;
    _jackHasInput = hasMicrophone;
    // Both fields are set before the post, so observers read the new state; setting the same state
    // again posts too.
    NotificationCenter::defaultCenter()->post(std::string(AudioInputRoutesHeadphoneJackDidChangeNotification),
                                              sharedFromThis<AudioInputRoutes>());
}

void AudioInputRoutes::setPickableRoutes(std::vector<AudioInputRoute> routes) {
    _routes = std::move(routes);
    NotificationCenter::defaultCenter()->post(std::string(AudioInputRoutesPickableRoutesDidChangeNotification),
                                              sharedFromThis<AudioInputRoutes>());
}

std::optional<std::string> AudioInputRoutes::pickRoute(const AudioInputRoute& route) {
    // The match covers name, uid and wireless together, against the unfiltered list. A refused
    // route leaves the earlier pick in place.
    if (std::find(_routes.begin(), _routes.end(), route) == _routes.end()) {
        return "the route " + route.uid + " cannot be picked";
    }
    _picked = route;
    return std::nullopt;
}
