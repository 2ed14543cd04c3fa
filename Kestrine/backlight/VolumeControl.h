#pragma once

#include "foundation/Object.h"

#include <memory>

class RWSHIDEvent;

// The volume buttons as volume steps, repeated while a button is held: one
// step at once, the next after kFirstRepeatDelay, then one every
// kRepeatDelay until the button is let go or the other button is pressed.
// The platform has no audio system yet, so the steps
// change the media controller's volume. A registry singleton; main thread.
class VolumeControl final : public Object {
public:
    static constexpr double kFirstRepeatDelay = 0.6;
    static constexpr double kRepeatDelay = 0.1;
    static constexpr float kVolumeStep = 1.0F / 16.0F;

    static std::shared_ptr<VolumeControl> sharedVolumeControl();

    // A volume-up or volume-down key's press or release.
    void handleVolumeEvent(const std::shared_ptr<const RWSHIDEvent>& event);
    // One step, repeated until cancelled.
    void increaseVolume();
    void decreaseVolume();
    float volume() const;

private:
    void _changeVolumeBy(float delta);
    double _calcButtonRepeatDelay() const { return _debounce ? kFirstRepeatDelay : kRepeatDelay; }

    bool _debounce = false;
    int _numberOfVolumeDecreasesSinceDownButtonDown = 0;
    bool _volumeDownButtonIsDown = false;
    bool _volumeUpButtonIsDown = false;
};
