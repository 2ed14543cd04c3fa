#pragma once

#include "foundation/Object.h"

#include <memory>

class KSSceneManager;
class WKSDisplay;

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
    // The manager registered for `display`; nullptr when there is none (one is never made here).
    std::shared_ptr<KSSceneManager> sceneManagerForDisplay(const std::shared_ptr<WKSDisplay>& display) const;

private:
    std::shared_ptr<KSSceneManager> _mainDisplaySceneManager;
};
