#pragma once

#include <cstdint>
#include <memory>

class KSNotificationSeparatorView;
class TKColor;

// A separator view class as the row-action buttons use it: it makes
// separators for the current state and gives their colour and blending.
struct KSNotificationSeparatorClass {
    std::shared_ptr<KSNotificationSeparatorView> (*separatorForCurrentState)();
    std::shared_ptr<const TKColor> (*color)();
    std::int64_t (*blendMode)();

    // The lock screen's separators, and the notification centre's.
    static KSNotificationSeparatorClass lockScreen();
    static KSNotificationSeparatorClass notificationCenter();
};
