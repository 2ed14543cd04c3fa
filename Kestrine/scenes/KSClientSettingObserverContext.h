#pragma once

#include "foundation/Object.h"

#include <memory>

class WKScene;
class WKSSceneClientSettings;
class WKSSceneTransitionContext;

// What the main display's observers of a plug-in's or daemon's client
// settings are handed with one change: the scene, its client settings before
// the change and the transition it came with. Made fresh for each change.
class KSClientSettingObserverContext final : public Object {
public:
    std::shared_ptr<WKScene> scene;
    std::shared_ptr<const WKSSceneClientSettings> oldClientSettings;
    std::shared_ptr<WKSSceneTransitionContext> transition;
};
