#pragma once

#include <string>

// What the panel's modules ask of the system that hosts them: the ringer,
// the rotation lock, airplane mode and Wi-Fi, the audio route and what
// plays, the screen's brightness and the media volume. The host hands its
// agent to the panel through its delegate. Main thread only.
class CCUIControlCenterSystemAgent {
public:
    virtual ~CCUIControlCenterSystemAgent() = default;

    virtual bool isRingerMuted() const = 0;
    virtual void setRingerMuted(bool muted) const = 0;
    virtual void lockOrientation() const = 0;
    virtual void unlockOrientation() const = 0;
    virtual bool isOrientationLocked() const = 0;
    virtual bool isInAirplaneMode() const = 0;
    // Turns airplane mode on (the radios off) or off.
    virtual void setInAirplaneMode(bool enabled) const = 0;
    virtual void updateWifiDevicePresence() const = 0;
    virtual void setWifiPowered(bool powered) const = 0;
    virtual bool wifiDevicePresent() const = 0;
    virtual bool wifiIsPowered() const = 0;
    virtual bool handsetRouteIsSelected() const = 0;
    // The name of the audio route in use; empty when the device's own
    // speaker plays.
    virtual std::string nameOfPickedRoute() const = 0;
    virtual bool wirelessDisplayRouteIsPicked() const = 0;
    virtual bool isMediaPlaying() const = 0;
    // 0 to 1.
    virtual float brightness() const = 0;
    virtual void setBrightness(float brightness) const = 0;
    virtual float volume() const = 0;
    virtual void setVolume(float volume) const = 0;
};
