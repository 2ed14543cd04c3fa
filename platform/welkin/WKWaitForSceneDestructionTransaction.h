#pragma once

#include "welkin/WKSceneManagerObserver.h"

#include "sillwork/SWTransaction.h"

#include <memory>

class WKScene;

// Waits for a scene to be destroyed: it completes once the scene manager has
// destroyed the scene (did destroy), at once when the scene is no longer
// valid at begin. Main thread only.
class WKWaitForSceneDestructionTransaction final : public SWTransaction, public WKSceneManagerObserver {
public:
    // `scene` must be given.
    explicit WKWaitForSceneDestructionTransaction(std::shared_ptr<WKScene> scene);

    const std::shared_ptr<WKScene>& scene() const { return _scene; }

    // "sceneID".
    Value::Dictionary _customizedDescriptionProperties() const override;

    void sceneManagerDidDestroyScene(const std::shared_ptr<WKSceneManager>& manager,
                                     const std::shared_ptr<WKScene>& scene) override;

protected:
    void _begin() override;
    void _didComplete() override;

private:
    const std::shared_ptr<WKScene> _scene;
};
