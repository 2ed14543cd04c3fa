/*
 * Holds a transaction open on one named milestone until a given scene is destroyed. At begin, a
 * scene that is still valid adds the milestone and the transaction starts to observe the scene
 * manager. The manager's did-destroy call satisfies the milestone when it names the same scene,
 * and completion ends the observing.
 */
#include "welkin/WKWaitForSceneDestructionTransaction.h"

#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

#include "foundation/InternalInconsistencyException.h"

#include <utility>

namespace {

constexpr const char* kSceneDestructionMilestone = "sceneDestruction";

} // namespace

WKWaitForSceneDestructionTransaction::WKWaitForSceneDestructionTransaction(std::shared_ptr<WKScene> scene)
    : _scene(std::move(scene)) {
    KS_PARAMETER_ASSERT(_scene != nullptr);
}

Value::Dictionary WKWaitForSceneDestructionTransaction::_customizedDescriptionProperties() const {
    Value::Dictionary properties = SWTransaction::_customizedDescriptionProperties();
    properties["sceneID"] = _scene->identifier();
    return properties;
}

void WKWaitForSceneDestructionTransaction::sceneManagerDidDestroyScene(
    const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene) {
    (void)manager;
    if (scene == _scene) {
        satisfyMilestone(kSceneDestructionMilestone);
    }
}

void WKWaitForSceneDestructionTransaction::_begin() {
    SWTransaction::_begin();
    if (!_scene->isValid()) {
        return;
    }
    addMilestone(kSceneDestructionMilestone);
    // The milestone is in place before the observer is, so a destruction reported from here on
    // finds something to satisfy.
    WKSceneManager::sharedInstance()->addObserver(sharedFromThis<WKWaitForSceneDestructionTransaction>());
}

void WKWaitForSceneDestructionTransaction::_didComplete() {
    // Looked up without creating a manager just to leave it; this also runs when _begin returned
    // early and never registered.
    if (std::shared_ptr<WKSceneManager> manager = WKSceneManager::sharedInstanceIfExists()) {
        manager->removeObserver(this);
    }
    SWTransaction::_didComplete();
}
