#pragma once

#include "foundation/Object.h"

#include <memory>

// Shows the bulletins that ask for a modal alert instead of a banner. Made
// when the bulletin server starts. A registry singleton; main thread only.
class KSBulletinModalController final : public Object {
public:
    static std::shared_ptr<KSBulletinModalController> sharedInstance();
    static std::shared_ptr<KSBulletinModalController> sharedInstanceIfExists();

    KSBulletinModalController() = default;
};
