#pragma once

#include "foundation/Object.h"

#include <memory>

// Watches the rentals of the media store, whose expiry the shell announces.
// Made among the deferred start-up items. A registry singleton; main thread only.
class KSVODController final : public Object {
public:
    static std::shared_ptr<KSVODController> sharedInstance();
    static std::shared_ptr<KSVODController> sharedInstanceIfExists();

    KSVODController() = default;
};
