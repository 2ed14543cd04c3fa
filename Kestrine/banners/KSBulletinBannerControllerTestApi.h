/*
 * Lets tests replace the banner controller's badge-clear time source through friendship, passing
 * the given function on to the private static setter.
 */
#pragma once

#include "banners/KSBulletinBannerController.h"

// What tests reach inside KSBulletinBannerController.
class KSBulletinBannerControllerTestApi {
public:
    static decltype(auto)
    setLastBadgeClearTimeProvider(std::function<double(const std::string& bundleIdentifier)> provider) {
        return KSBulletinBannerController::_setLastBadgeClearTimeProvider(provider);
    }
};
