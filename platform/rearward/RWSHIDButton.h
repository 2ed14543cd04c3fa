#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class TKPressType : long;

// The buttons of the simulated device that tests and the control channel
// press by name. Each sends the keyboard events of one page and usage.
enum class RWSHIDButton {
    Home,       // consumer page, menu (0x0C / 0x40)
    Lock,       // consumer page, power (0x0C / 0x30)
    VolumeUp,   // consumer page, volume up (0x0C / 0xE9)
    VolumeDown, // consumer page, volume down (0x0C / 0xEA)
    Headset,    // telephony page, flash (0x0B / 0x21)
    HomeTouch,  // the home button's touch sensor (0xFF0A / 0x01): a touch, not a press
};

struct RWSHIDButtonUsage {
    std::uint32_t usagePage;
    std::uint32_t usage;
};

RWSHIDButtonUsage RWSHIDButtonGetUsage(RWSHIDButton button);

// "home", "lock", "volume-up", "volume-down", "headset", "home-touch".
std::string_view RWSHIDButtonName(RWSHIDButton button);
// The button of one of those names; nothing for any other text.
std::optional<RWSHIDButton> RWSHIDButtonFromName(std::string_view name);

// The toolkit's press type of the physical button a page and usage belong to
// (the home button, the lock button); nothing for keys that are not such a
// button. Only the device's own buttons make presses.
std::optional<TKPressType> RWSHIDPressTypeForUsage(std::uint32_t usagePage, std::uint32_t usage);
