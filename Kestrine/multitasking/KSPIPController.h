#pragma once

#include "foundation/Object.h"

#include <memory>

// Picture-in-picture. A registry singleton; main thread only.
class KSPIPController final : public Object {
public:
    static std::shared_ptr<KSPIPController> sharedInstance();
    static std::shared_ptr<KSPIPController> sharedInstanceIfExists();

    // The window exists and no reason hides it. There is no window yet.
    bool isPictureInPictureWindowVisible() const { return false; }
};
