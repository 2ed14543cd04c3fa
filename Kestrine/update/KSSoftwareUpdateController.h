#pragma once

#include "foundation/Object.h"

#include <memory>

// Prompts for and follows the installation of operating-system updates. Made
// last among the deferred start-up items. A registry singleton; main thread only.
class KSSoftwareUpdateController final : public Object {
public:
    static std::shared_ptr<KSSoftwareUpdateController> sharedInstance();
    static std::shared_ptr<KSSoftwareUpdateController> sharedInstanceIfExists();

    KSSoftwareUpdateController() = default;
};
