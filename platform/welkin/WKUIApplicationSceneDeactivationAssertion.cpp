/*
 * Records which assertions are in force and tells scenes to work out their active state again
 * whenever that changes. An assertion enters the shared list on its first acquire and leaves it on
 * relinquish or destruction; a scene is deactivated while at least one listed assertion matches
 * it. The list does not keep its entries alive. HeldAssertions is in the unnamed namespace, which
 * makes it a type distinct from one of the same name in another source file.
 */
#include "welkin/WKUIApplicationSceneDeactivationAssertion.h"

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
    std::vector<const WKUIApplicationSceneDeactivationAssertion*> assertions;

    bool contains(const WKUIApplicationSceneDeactivationAssertion* assertion) const {
        return std::find(assertions.begin(), assertions.end(), assertion) != assertions.end();
    }
};

std::shared_ptr<HeldAssertions> heldAssertions() {
    return SharedInstance<HeldAssertions>::get([] { return std::make_shared<HeldAssertions>(); });
}

} // namespace

WKUIApplicationSceneDeactivationAssertion::WKUIApplicationSceneDeactivationAssertion(
    WKUIApplicationSceneDeactivationReason reason)
    : _reason(reason) {}

WKUIApplicationSceneDeactivationAssertion::~WKUIApplicationSceneDeactivationAssertion() {
    _relinquish();
}

void WKUIApplicationSceneDeactivationAssertion::acquire() {
    acquireWithPredicate(nullptr);
}

void WKUIApplicationSceneDeactivationAssertion::acquireWithPredicate(ScenePredicate predicate) {
    KS_ASSERT_MAIN_THREAD();
    // Acquiring again while held swaps the predicate and updates the scenes, but the list keeps
    // one entry. Two acquires therefore need one relinquish.
    _predicate = std::move(predicate);
    if (!_acquired) {
        _acquired = true;
        heldAssertions()->assertions.push_back(this);
    }
    WKLogSceneManager().info("Acquired %{public}@", description());
    _updateActiveStateOfScenes();
}

void WKUIApplicationSceneDeactivationAssertion::relinquish() {
    KS_ASSERT_MAIN_THREAD();
    _relinquish();
}

void WKUIApplicationSceneDeactivationAssertion::_relinquish() {
    // Lets the destructor and repeated calls pass without a log line or another round of scene
    // updates.
    if (!_acquired) {
        return;
    }
    _acquired = false;
    _predicate = nullptr;
    // The entry is gone before _updateActiveStateOfScenes() runs; in the other order scenes would
    // still count this assertion.
    std::vector<const WKUIApplicationSceneDeactivationAssertion*>& held = heldAssertions()->assertions;
    held.erase(std::remove(held.begin(), held.end(), this), held.end());
    WKLogSceneManager().info("Relinquished %{public}@", description());
    _updateActiveStateOfScenes();
}

std::string WKUIApplicationSceneDeactivationAssertion::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendIntegerWithName(_reason, "reason");
    builder.appendBoolWithName(_acquired, "acquired");
    return builder.build();
}

bool WKUIApplicationSceneDeactivationAssertion::_deactivatesScene(const std::shared_ptr<WKScene>& scene) {
    std::shared_ptr<HeldAssertions> held = heldAssertions();
    // A predicate may acquire or relinquish assertions: ask those of a
    // snapshot that are still held.
    const std::vector<const WKUIApplicationSceneDeactivationAssertion*> snapshot = held->assertions;
    return std::any_of(snapshot.begin(), snapshot.end(),
                       [&](const WKUIApplicationSceneDeactivationAssertion* assertion) {
                           // contains() has to come before _matchesScene(), since an earlier
                           // predicate may have relinquished, or even destroyed, a later entry of
                           // the snapshot.
                           return held->contains(assertion) && assertion->_matchesScene(scene);
                       });
}

void WKUIApplicationSceneDeactivationAssertion::_updateActiveStateOfScenes() {
    // Asks only for an existing manager, so a change of assertions does not create one. Without a
    // manager there is nothing to update.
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

bool WKUIApplicationSceneDeactivationAssertion::_matchesScene(const std::shared_ptr<WKScene>& scene) const {
    return !_predicate || _predicate(scene);
}
