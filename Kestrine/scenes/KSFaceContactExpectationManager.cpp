/*
 * Reads the scene manager's scenes, picks the foreground ones at the highest level that use
 * proximity detection, and turns their modes into one yes-or-no answer.
 * updateFaceContactExpectation compares that answer with the stored one and passes it to the
 * proximity sensor manager only when the two differ. Both managers are held weakly and locked for
 * each use, so either may be gone when an update runs.
 */
#include "scenes/KSFaceContactExpectationManager.h"

#include "scenes/KSProximityDetectionRequesting.h"
#include "scenes/KSSceneManager.h"

#include "dispatch/DispatchQueue.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"

#include <algorithm>
#include <limits>
#include <vector>

std::shared_ptr<KSFaceContactExpectationManager>
KSFaceContactExpectationManager::withSceneManagerProximitySensorManager(
    const std::shared_ptr<KSSceneManager>& sceneManager,
    const std::shared_ptr<KSProximityDetectionRequesting>& proximitySensorManager) {
    auto manager = std::make_shared<KSFaceContactExpectationManager>(sceneManager, proximitySensorManager);
    // The queued block holds the manager weakly, so a manager dropped before the main queue
    // reaches the block is not kept alive and its first evaluation is skipped.
    DispatchQueue::main()->async([weakManager = std::weak_ptr<KSFaceContactExpectationManager>(manager)] {
        if (const auto self = weakManager.lock()) {
            self->updateFaceContactExpectation();
        }
    });
    return manager;
}

KSFaceContactExpectationManager::KSFaceContactExpectationManager(
    const std::shared_ptr<KSSceneManager>& sceneManager,
    const std::shared_ptr<KSProximityDetectionRequesting>& proximitySensorManager)
    : _sceneManager(sceneManager), _proximitySensorManager(proximitySensorManager) {}

void KSFaceContactExpectationManager::updateFaceContactExpectation() {
    KS_ASSERT_MAIN_THREAD();
    const bool expected = _frontmostSceneExpectsFaceContact();
    if (expected == _faceExpected) {
        return;
    }
    // Stored before the call out, so an update that comes in during that call and finds the same
    // answer returns early.
    _setFaceExpected(expected);
    if (const auto proximitySensorManager = _proximitySensorManager.lock()) {
        proximitySensorManager->clientWantsProximityDetectionEnabled(_proximitySensorClientID(), expected);
    }
}

bool KSFaceContactExpectationManager::_frontmostSceneExpectsFaceContact() const {
    const auto sceneManager = _sceneManager.lock();
    if (!sceneManager) {
        return false;
    }
    // Scenes at level 0 or below never count.
    double highestLevel = std::numeric_limits<double>::min();
    std::vector<std::shared_ptr<const WKSSceneClientSettings>> frontmost;
    for (const auto& scene : *sceneManager->allScenes()) {
        const auto& settings = scene->settings();
        const auto& clientSettings = scene->clientSettings();
        // A foreground scene without proximity modes is skipped altogether, so it does not hide a
        // lower scene that has some.
        if (!settings || settings->isBackgrounded() || !clientSettings ||
            clientSettings->proximityDetectionModes() == 0) {
            continue;
        }
        // With levels 5, 10 and 10, the second scene replaces the first and the third joins it;
        // mode 4 or 8 on either of the two is enough for true.
        if (settings->level() > highestLevel) {
            highestLevel = settings->level();
            frontmost = {clientSettings};
        } else if (settings->level() == highestLevel) {
            frontmost.push_back(clientSettings);
        }
    }
    return std::ranges::any_of(frontmost, [](const auto& clientSettings) {
        return (clientSettings->proximityDetectionModes() & kFaceContactProximityModes) != 0;
    });
}

std::string KSFaceContactExpectationManager::_proximitySensorClientID() const {
    const auto sceneManager = _sceneManager.lock();
    return className() + "-" + (sceneManager ? sceneManager->className() : std::string("(null)"));
}

std::string KSFaceContactExpectationManager::description() const {
    SWDescriptionBuilder builder = SWDescriptionBuilder::builderWithObject(this);
    builder.appendBoolWithName(_faceExpected, "_faceExpected");
    return builder.build();
}
