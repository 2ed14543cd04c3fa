#pragma once

// An object that takes the volume buttons away from the volume HUD while it is
// registered with the application object (Kestrine::addVolumePressBandit):
// every press then reaches every registered bandit instead of changing the
// volume.
class KSVolumePressBandit {
public:
    virtual ~KSVolumePressBandit() = default;

    virtual void handleVolumeIncrease() = 0;
    virtual void handleVolumeDecrease() = 0;
};
