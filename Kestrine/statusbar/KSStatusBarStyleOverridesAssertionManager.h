#pragma once

#include "foundation/Object.h"

#include <memory>

// Holds the assertions with which other processes ask for a status-bar style
// override (a coloured bar while they record or navigate, say). Made at
// start-up. A registry singleton; main thread only.
class KSStatusBarStyleOverridesAssertionManager final : public Object {
public:
    static std::shared_ptr<KSStatusBarStyleOverridesAssertionManager> sharedInstance();
    static std::shared_ptr<KSStatusBarStyleOverridesAssertionManager> sharedInstanceIfExists();

    KSStatusBarStyleOverridesAssertionManager() = default;
};
