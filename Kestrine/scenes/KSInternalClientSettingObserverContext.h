#pragma once

#include "foundation/Object.h"

#include <memory>

class WKScene;
class WKSSceneClientSettings;
class WKSSceneTransitionContext;

// What the main display's observers of the shell's own application-style
// scenes are handed with one change: the scene, its client settings before
// and after, and the transition it came with. Made fresh for each change.
class KSInternalClientSettingObserverContext final : public Object {
public:
    std::shared_ptr<WKScene> scene;
    std::shared_ptr<const WKSSceneClientSettings> oldClientSettings;
    std::shared_ptr<const WKSSceneClientSettings> updatedClientSettings;
    std::shared_ptr<WKSSceneTransitionContext> transition;
};
