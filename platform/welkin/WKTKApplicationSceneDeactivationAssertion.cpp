/*
 * Keeps the deactivation assertions that are held in one shared list and answers whether any of
 * them applies to a scene. Acquiring and relinquishing change the list first, then have the client
 * of each enumerated scene refresh its active state. The list holds bare pointers and owns
 * nothing, so an assertion has to leave it before it is destroyed. The public calls to acquire and
 * relinquish assert the main thread, and the list has no lock of its own.
 */
#include "welkin/WKTKApplicationSceneDeactivationAssertion.h"

#include "welkin/WKScene.h"
#include "welkin/WKSceneClient.h"
#include "welkin/WKSceneManager.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The assertions held now, in the order they were acquired.
struct HeldAssertions {
    std::vector<const WKTKApplicationSceneDeactivationAssertion*> assertions;

    bool contains(const WKTKApplicationSceneDeactivationAssertion* assertion) const {
        return std::find(assertions.begin(), assertions.end(), assertion) != assertions.end();
    }
};

std::shared_ptr<HeldAssertions> heldAssertions() {
    return SharedInstance<HeldAssertions>::get([] { return std::make_shared<HeldAssertions>(); });
}

} // namespace

WKTKApplicationSceneDeactivationAssertion::WKTKApplicationSceneDeactivationAssertion(
    WKTKApplicationSceneDeactivationReason reason)
    : _reason(reason) {}

WKTKApplicationSceneDeactivationAssertion::~WKTKApplicationSceneDeactivationAssertion() {
    // Without this the shared list would keep a pointer to a destroyed object. It does nothing
    // when the assertion is not held.
    _relinquish();
}

void WKTKApplicationSceneDeactivationAssertion::acquire() {
    acquireWithPredicate(nullptr);
}

void WKTKApplicationSceneDeactivationAssertion::acquireWithPredicate(ScenePredicate predicate) {
    KS_ASSERT_MAIN_THREAD();
    // Replaced even when the assertion is already held: a second acquire changes which scenes
    // match but adds no second entry, so a single relinquish ends it.
    _predicate = std::move(predicate);
    if (!_acquired) {
        _acquired = true;
        heldAssertions()->assertions.push_back(this);
    }
    WKLogSceneManager().info("Acquired %{public}@", description());
    _updateActiveStateOfScenes();
}

void WKTKApplicationSceneDeactivationAssertion::relinquish() {
    KS_ASSERT_MAIN_THREAD();
    _relinquish();
}

void WKTKApplicationSceneDeactivationAssertion::_relinquish() {
    if (!_acquired) {
        return;
    }
    // Flag and list change before the scenes are told, so a client that asks _deactivatesScene()
    // during the update no longer finds this assertion.
    _acquired = false;
    _predicate = nullptr;
    std::vector<const WKTKApplicationSceneDeactivationAssertion*>& held = heldAssertions()->assertions;
    held.erase(std::remove(held.begin(), held.end(), this), held.end());
    WKLogSceneManager().info("Relinquished %{public}@", description());
    _updateActiveStateOfScenes();
}

std::string WKTKApplicationSceneDeactivationAssertion::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendIntegerWithName(_reason, "reason");
    builder.appendBoolWithName(_acquired, "acquired");
    return builder.build();
}

bool WKTKApplicationSceneDeactivationAssertion::_deactivatesScene(const std::shared_ptr<WKScene>& scene) {
    std::shared_ptr<HeldAssertions> held = heldAssertions();
    // A predicate may acquire or relinquish assertions: ask those of a
    // snapshot that are still held.
    const std::vector<const WKTKApplicationSceneDeactivationAssertion*> snapshot = held->assertions;
    return std::any_of(snapshot.begin(), snapshot.end(),
                       [&](const WKTKApplicationSceneDeactivationAssertion* assertion) {
                           // The live list is checked first: if the predicate of A relinquishes B,
                           // B is skipped and its pointer is not followed. An assertion acquired
                           // meanwhile is not asked.
                           return held->contains(assertion) && assertion->_matchesScene(scene);
                       });
}

void WKTKApplicationSceneDeactivationAssertion::_updateActiveStateOfScenes() {
    std::shared_ptr<WKSceneManager> manager = WKSceneManager::sharedInstanceIfExists();
    if (!manager) {
        return;
    }
    manager->enumerateScenesWithBlock([](const std::shared_ptr<WKScene>& scene) {
        if (scene->client()) {
            scene->client()->_updateActiveState();
        }
    });
}

bool WKTKApplicationSceneDeactivationAssertion::_matchesScene(const std::shared_ptr<WKScene>& scene) const {
    // No predicate means that every scene matches, which is what acquire() relies on.
    return !_predicate || _predicate(scene);
}
