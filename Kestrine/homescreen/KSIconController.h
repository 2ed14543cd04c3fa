#pragma once

#include "foundation/Object.h"

#include <memory>

// The home-screen controller. Made on first use; main thread only.
class KSIconController final : public Object {
public:
    static std::shared_ptr<KSIconController> sharedInstance();
    static std::shared_ptr<KSIconController> sharedInstanceIfExists();

    KSIconController() = default;

    // Another process changed the stored icon state: it is read again.
    void noteIconStateChangedExternally();
};
