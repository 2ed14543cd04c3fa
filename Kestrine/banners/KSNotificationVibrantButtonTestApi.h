/*
 * Forwards to two private static helpers of the button, which it can reach because the button
 * names this class as a friend; decltype(auto) keeps their exact return types.
 */
#pragma once

#include "banners/KSNotificationVibrantButton.h"

// What tests reach inside KSNotificationVibrantButton.
class KSNotificationVibrantButtonTestApi {
public:
    static decltype(auto) buttonImageForColorSelected(const std::shared_ptr<const TKColor>& color,
                                                      bool selected) {
        return KSNotificationVibrantButton::_buttonImageForColorSelected(color, selected);
    }
    static decltype(auto) buttonImageCacheCount() {
        return KSNotificationVibrantButton::_buttonImageCacheCount();
    }
};
