#pragma once

#include "foundation/Object.h"

#include <memory>

// Turns the bulletins the bulletin server hands the shell into banners. Made
// when the bulletin server starts. A registry singleton; main thread only.
class KSBulletinBannerController final : public Object {
public:
    static std::shared_ptr<KSBulletinBannerController> sharedInstance();
    static std::shared_ptr<KSBulletinBannerController> sharedInstanceIfExists();

    KSBulletinBannerController() = default;
};
