#include "rearward/RWSHIDButton.h"

#include "rearward/RWSHIDUsage.h"

#include "toolkit/TKPress.h"

#include <array>
#include <cstddef>

namespace {

struct ButtonEntry {
    RWSHIDButton button;
    std::string_view name;
    RWSHIDButtonUsage usage;
};

constexpr std::array kButtons{
    ButtonEntry{RWSHIDButton::Home, "home", {kRWSHIDPageConsumer, kRWSHIDUsageConsumerMenu}},
    ButtonEntry{RWSHIDButton::Lock, "lock", {kRWSHIDPageConsumer, kRWSHIDUsageConsumerPower}},
    ButtonEntry{RWSHIDButton::VolumeUp, "volume-up", {kRWSHIDPageConsumer, kRWSHIDUsageConsumerVolumeUp}},
    ButtonEntry{
        RWSHIDButton::VolumeDown, "volume-down", {kRWSHIDPageConsumer, kRWSHIDUsageConsumerVolumeDown}},
    ButtonEntry{RWSHIDButton::Headset, "headset", {kRWSHIDPageTelephony, kRWSHIDUsageTelephonyFlash}},
    ButtonEntry{RWSHIDButton::HomeTouch,
                "home-touch",
                {kRWSHIDPageVendorHomeButtonTouch, kRWSHIDUsageVendorHomeButtonTouch}},
};

constexpr bool isInEnumerationOrder() {
    for (std::size_t index = 0; index < kButtons.size(); ++index) {
        if (static_cast<std::size_t>(kButtons[index].button) != index) {
            return false;
        }
    }
    return true;
}
static_assert(isInEnumerationOrder());

const ButtonEntry& entryFor(RWSHIDButton button) {
    return kButtons.at(static_cast<std::size_t>(button));
}

} // namespace

RWSHIDButtonUsage RWSHIDButtonGetUsage(RWSHIDButton button) {
    return entryFor(button).usage;
}

std::string_view RWSHIDButtonName(RWSHIDButton button) {
    return entryFor(button).name;
}

std::optional<RWSHIDButton> RWSHIDButtonFromName(std::string_view name) {
    for (const ButtonEntry& entry : kButtons) {
        if (entry.name == name) {
            return entry.button;
        }
    }
    return std::nullopt;
}

std::optional<TKPressType> RWSHIDPressTypeForUsage(std::uint32_t usagePage, std::uint32_t usage) {
    switch (RWSHIDUsageKey(usagePage, usage)) {
    case RWSHIDUsageKey(kRWSHIDPageConsumer, kRWSHIDUsageConsumerMenu):
        return TKPressType::HomeButton;
    case RWSHIDUsageKey(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPower):
        return TKPressType::LockButton;
    case RWSHIDUsageKey(kRWSHIDPageVendorHomeButtonTouch, kRWSHIDUsageVendorHomeButtonTouch):
        return TKPressType::HomeButtonTouch;
    default:
        return std::nullopt;
    }
}
