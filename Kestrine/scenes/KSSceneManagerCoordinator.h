#pragma once

#include "foundation/Object.h"

#include <memory>

class KSSceneManager;

// Holds one scene manager per display. So far there is the main display's,
// shown on the main screen. A registry singleton; main thread only.
class KSSceneManagerCoordinator final : public Object {
public:
    static std::shared_ptr<KSSceneManagerCoordinator> sharedInstance();
    static std::shared_ptr<KSSceneManagerCoordinator> sharedInstanceIfExists();

    KSSceneManagerCoordinator();

    const std::shared_ptr<KSSceneManager>& mainDisplaySceneManager() const {
        return _mainDisplaySceneManager;
    }

private:
    std::shared_ptr<KSSceneManager> _mainDisplaySceneManager;
};
