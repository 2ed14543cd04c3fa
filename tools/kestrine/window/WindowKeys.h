#pragma once

#include "rearward/RWSHIDButton.h"

#include <SDL2/SDL_keycode.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ControlCommandQueue;

// The keys of the device's windows: the buttons (down for as long as their key
// is), the ringer switch, turning the device a quarter turn and, on the
// virtual clock, moving the clock on. The buttons are those of the display
// whose window has the keyboard; the rest belong to the device.
//
//   H home        L lock          Up, Down volume up and down
//   R the ringer switch, on or off (silent)
//   Left, Right   the device turns a quarter turn to the left or the right
//   T, I          the virtual clock moves 1 s or 60 s on, as "advance" does
//
// The clock moves through the control commands' queue, so a key waits for the
// command before it, as a command would. Main thread only.
class WindowKeys {
public:
    enum class Action { Button, RingerSwitch, TurnLeft, TurnRight, AdvanceClock };
    struct Key {
        SDL_Keycode code;
        // As the window's title shows it.
        const char* label;
        Action action;
        std::optional<RWSHIDButton> button = std::nullopt;
        // How far the clock moves.
        double seconds = 0;
    };

    static const std::vector<Key>& keys();
    // The keys for the window's title: "H home, L lock, ...", those that move
    // the clock only on the virtual clock.
    static std::string summary(bool virtualClock);

    explicit WindowKeys(std::shared_ptr<ControlCommandQueue> queue);

    // A key went down in the window of the display `displayIdentifier`
    // (empty for the main display); false for a key that is none of the
    // device's. A key already down does nothing.
    bool keyDown(SDL_Keycode code, const std::string& displayIdentifier);
    void keyUp(SDL_Keycode code);
    // The window lost the keyboard: every button held goes up.
    void releaseAll();

private:
    struct HeldButton {
        RWSHIDButton button;
        std::string displayIdentifier;
    };

    void _advanceClock(double seconds);

    std::shared_ptr<ControlCommandQueue> _queue;
    std::map<SDL_Keycode, HeldButton> _heldButtons;
};
