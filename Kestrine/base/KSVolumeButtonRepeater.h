#pragma once

#include <functional>
#include <memory>
#include <string>

class RWSHIDEvent;

// The volume buttons' presses as steps repeated while a button is held: one
// step at once, the next after kFirstRepeatDelay, then one every
// kRepeatDelay, until the button is let go, the other button is pressed or
// the repeats are cancelled. On a tablet a held volume-down takes two
// ordinary steps and then the whole volume. The owner says what a step
// does; the repeater keeps the button bookkeeping. Main thread only.
class KSVolumeButtonRepeater final {
public:
    static constexpr double kFirstRepeatDelay = 0.6;
    static constexpr double kRepeatDelay = 0.1;
    static constexpr std::uint32_t kVolumeIncrementUsage = 0xE9;
    static constexpr std::uint32_t kVolumeDecrementUsage = 0xEA;

    struct Steps {
        std::function<void()> up;
        // `wholeVolume`: the step takes the volume to nothing.
        std::function<void(bool wholeVolume)> down;
        // Before the first step of a volume-up press.
        std::function<void()> upPressed;
    };

    // `name` starts the press logs ("<name> -- volume increment down:1").
    KSVolumeButtonRepeater(std::string name, Steps steps);
    ~KSVolumeButtonRepeater();
    KSVolumeButtonRepeater(const KSVolumeButtonRepeater&) = delete;
    KSVolumeButtonRepeater& operator=(const KSVolumeButtonRepeater&) = delete;

    // A volume-up or volume-down key's press or release; other keys change nothing.
    void handleVolumeEvent(const RWSHIDEvent& event);
    // One step, then its repeats.
    void increaseVolume();
    void decreaseVolume();
    // Cancels the repeats of both buttons.
    void cancelVolumeEvent();

    bool isVolumeUpButtonDown() const { return _volumeUpButtonIsDown; }
    bool isVolumeDownButtonDown() const { return _volumeDownButtonIsDown; }

private:
    double _calcButtonRepeatDelay() const { return _debounce ? kFirstRepeatDelay : kRepeatDelay; }

    const std::string _name;
    const Steps _steps;
    bool _debounce = false;
    int _numberOfVolumeDecreasesSinceDownButtonDown = 0;
    bool _volumeDownButtonIsDown = false;
    bool _volumeUpButtonIsDown = false;
};
