#pragma once

#include <string>

// What a client asks of the proximity sensor: detection on while it wants it.
// The backlight's KSProximitySensorManager implements it; the scenes'
// face-contact expectation asks it, handed through the scenes' providers
// (KSSceneProviders.h). Main thread only.
class KSProximityDetectionRequesting {
public:
    virtual ~KSProximityDetectionRequesting() = default;

    // An empty client identifier is a programming error.
    virtual void clientWantsProximityDetectionEnabled(const std::string& clientID, bool wantsEnabled) = 0;
};
