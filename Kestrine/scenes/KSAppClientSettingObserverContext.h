#pragma once

#include "foundation/Object.h"

#include <memory>

class KSApplication;
class WKScene;
class WKSSceneClientSettings;
class WKSSceneSettings;
class WKSSceneTransitionContext;

// What the main display's observers of an application's client settings are
// handed with one change: the scene, its application (nullptr when the
// registry knows none), the scene's settings, the client settings before and
// after, and the transition the change came with. Made fresh for each change.
class KSAppClientSettingObserverContext final : public Object {
public:
    std::shared_ptr<WKScene> scene;
    std::shared_ptr<KSApplication> app;
    std::shared_ptr<const WKSSceneSettings> settings;
    std::shared_ptr<const WKSSceneClientSettings> oldClientSettings;
    std::shared_ptr<const WKSSceneClientSettings> updatedClientSettings;
    std::shared_ptr<WKSSceneTransitionContext> transition;
};
