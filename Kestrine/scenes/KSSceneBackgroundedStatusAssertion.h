#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <vector>

class WKScene;

// Holds scenes out of their manager's reported foreground scenes until it is
// invalidated (KSSceneManager::assertBackgroundedStatusForScenes). Main thread only.
class KSSceneBackgroundedStatusAssertion final : public Object {
public:
    using Scenes = std::vector<std::shared_ptr<WKScene>>;
    using InvalidationHandler = std::function<void(const Scenes& scenes)>;

    KSSceneBackgroundedStatusAssertion(Scenes scenes, InvalidationHandler invalidationHandler);
    // An assertion dropped while still in force is a fault of its owner; it
    // is logged and the assertion ends, so the scenes are not held back forever.
    ~KSSceneBackgroundedStatusAssertion() override;

    const Scenes& scenes() const { return _scenes; }
    // Calls the handler once; later calls do nothing.
    void invalidate();

private:
    const Scenes _scenes;
    InvalidationHandler _invalidationHandler;
};
