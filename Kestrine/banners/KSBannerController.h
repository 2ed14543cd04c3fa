#pragma once

#include "foundation/Object.h"

#include <memory>

// Presents banners at the top of the screen, one at a time. Made at start-up,
// once the bulletin server runs. A registry singleton; main thread only.
class KSBannerController final : public Object {
public:
    static std::shared_ptr<KSBannerController> sharedInstance();
    static std::shared_ptr<KSBannerController> sharedInstanceIfExists();

    KSBannerController() = default;
};
