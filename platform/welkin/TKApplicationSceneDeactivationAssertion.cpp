/*
 * Lets a holder keep scenes deactivated for a stated reason, for all scenes or those a predicate
 * picks. Acquiring puts the assertion on a process-wide list and relinquishing takes it off; after
 * either, the client of each scene is told to update its active state. Questions about a scene are
 * answered by searching that list.
 */
#include "welkin/TKApplicationSceneDeactivationAssertion.h"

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
    // These pointers do not own the assertions; each one takes itself off the list in its
    // destructor.
    std::vector<const TKApplicationSceneDeactivationAssertion*> assertions;

    bool contains(const TKApplicationSceneDeactivationAssertion* assertion) const {
        return std::find(assertions.begin(), assertions.end(), assertion) != assertions.end();
    }
};

std::shared_ptr<HeldAssertions> heldAssertions() {
    return SharedInstance<HeldAssertions>::get([] { return std::make_shared<HeldAssertions>(); });
}

} // namespace

TKApplicationSceneDeactivationAssertion::TKApplicationSceneDeactivationAssertion(
    TKApplicationSceneDeactivationReason reason)
    : _reason(reason) {}

TKApplicationSceneDeactivationAssertion::~TKApplicationSceneDeactivationAssertion() {
    // Ends the hold if the owner did not, so the list is not left with a pointer to a destroyed
    // object.
    _relinquish();
}

void TKApplicationSceneDeactivationAssertion::acquire() {
    acquireWithPredicate(nullptr);
}

void TKApplicationSceneDeactivationAssertion::acquireWithPredicate(ScenePredicate predicate) {
    KS_ASSERT_MAIN_THREAD();
    // Acquiring again replaces the predicate but adds no second entry. Holds are not counted: one
    // relinquish ends them however often acquire was called.
    _predicate = std::move(predicate);
    if (!_acquired) {
        _acquired = true;
        heldAssertions()->assertions.push_back(this);
    }
    WKLogSceneManager().info("Acquired %{public}@", description());
    _updateActiveStateOfScenes();
}

void TKApplicationSceneDeactivationAssertion::relinquish() {
    KS_ASSERT_MAIN_THREAD();
    _relinquish();
}

void TKApplicationSceneDeactivationAssertion::_relinquish() {
    if (!_acquired) {
        return;
    }
    // Cleared first, so a second call finds nothing to do.
    _acquired = false;
    _predicate = nullptr;
    std::vector<const TKApplicationSceneDeactivationAssertion*>& held = heldAssertions()->assertions;
    held.erase(std::remove(held.begin(), held.end(), this), held.end());
    WKLogSceneManager().info("Relinquished %{public}@", description());
    // Comes after the removal, so scenes that ask again no longer find this assertion.
    _updateActiveStateOfScenes();
}

std::string TKApplicationSceneDeactivationAssertion::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendIntegerWithName(_reason, "reason");
    builder.appendBoolWithName(_acquired, "acquired");
    return builder.build();
}

bool TKApplicationSceneDeactivationAssertion::_deactivatesScene(const std::shared_ptr<WKScene>& scene) {
    // No reason given means that an assertion of any reason counts.
    return _heldAssertionMatches(scene, std::nullopt);
}

bool TKApplicationSceneDeactivationAssertion::isSceneDeactivatedForReason(
    const std::shared_ptr<WKScene>& scene, TKApplicationSceneDeactivationReason reason) {
    KS_ASSERT_MAIN_THREAD();
    return _heldAssertionMatches(scene, reason);
}

bool TKApplicationSceneDeactivationAssertion::_heldAssertionMatches(
    const std::shared_ptr<WKScene>& scene, std::optional<TKApplicationSceneDeactivationReason> reason) {
    std::shared_ptr<HeldAssertions> held = heldAssertions();
    // A predicate may acquire or relinquish assertions: ask those of a
    // snapshot that are still held.
    const std::vector<const TKApplicationSceneDeactivationAssertion*> snapshot = held->assertions;
    return std::any_of(snapshot.begin(), snapshot.end(),
                       [&](const TKApplicationSceneDeactivationAssertion* assertion) {
                           return (!reason || assertion->_reason == *reason) && held->contains(assertion) &&
                                  assertion->_matchesScene(scene);
                       });
}

void TKApplicationSceneDeactivationAssertion::_updateActiveStateOfScenes() {
    // Uses the manager only if it exists; without one there are no scenes to update, and none is
    // created for this.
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

bool TKApplicationSceneDeactivationAssertion::_matchesScene(const std::shared_ptr<WKScene>& scene) const {
    // Without a predicate the assertion covers every scene.
    return !_predicate || _predicate(scene);
}
