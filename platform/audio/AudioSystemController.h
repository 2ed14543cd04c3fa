#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>
#include <string_view>

// Posted in process (object: the controller, no user info) when the active
// audio route changes.
inline constexpr std::string_view AudioSystemControllerActiveAudioRouteDidChangeNotification =
    "AudioSystemControllerActiveAudioRouteDidChangeNotification";

// The system's audio routing as the shell's process sees it: the route
// sound plays through ("Speaker", "Headphone", ...). The route is changed by
// simulation (a headset plugged in or out). A registry singleton; main
// thread only.
class AudioSystemController final : public Object {
public:
    static std::shared_ptr<AudioSystemController> sharedInstance();

    const std::string& activeAudioRoute() const { return _activeAudioRoute; }
    // Posts the change, only when there is one.
    void setActiveAudioRoute(std::string route);

private:
    std::string _activeAudioRoute = "Speaker";
};
