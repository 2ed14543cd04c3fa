#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class WKScene;

// Why application scenes resign active; the values belong to whoever takes
// the assertion (the shell passes 0, 5 and 7).
using TKApplicationSceneDeactivationReason = std::int64_t;

// While held, makes the foreground scenes of applications (the scenes with
// a simulated client) that it matches resign active. A scene is active when
// it is in the foreground and no held assertion matches it; its client
// (WKSceneClient::isActive) takes each change at once, also for scenes made
// or brought to the foreground while assertions are held. An assertion that
// goes away is relinquished. Main thread only.
class TKApplicationSceneDeactivationAssertion final : public Object {
public:
    // Whether the assertion applies to the scene. It is asked again whenever
    // an assertion is acquired or relinquished and whenever a scene's
    // settings change, so it must answer the same for the same scene state.
    using ScenePredicate = std::function<bool(const std::shared_ptr<WKScene>& scene)>;

    explicit TKApplicationSceneDeactivationAssertion(TKApplicationSceneDeactivationReason reason);
    ~TKApplicationSceneDeactivationAssertion() override;
    TKApplicationSceneDeactivationAssertion(const TKApplicationSceneDeactivationAssertion&) = delete;
    TKApplicationSceneDeactivationAssertion&
    operator=(const TKApplicationSceneDeactivationAssertion&) = delete;

    TKApplicationSceneDeactivationReason reason() const { return _reason; }
    bool isAcquired() const { return _acquired; }

    // Holds the assertion over every application scene.
    void acquire();
    // Holds it over the scenes the predicate matches (nullptr: every one).
    // Acquiring again replaces the predicate.
    void acquireWithPredicate(ScenePredicate predicate);
    // Lets go; the scenes it held resign no more on its account. Harmless
    // when it is not held.
    void relinquish();

    // Whether a held assertion of `reason` makes the scene resign active (the
    // reason a system gesture's assertion takes is 0).
    static bool isSceneDeactivatedForReason(const std::shared_ptr<WKScene>& scene,
                                            TKApplicationSceneDeactivationReason reason);

    // "<TKApplicationSceneDeactivationAssertion: 0x...; reason = 5; acquired = YES>"
    std::string description() const override;

private:
    friend class WKSceneClient;

    // For the clients: whether a held assertion matches the scene.
    static bool _deactivatesScene(const std::shared_ptr<WKScene>& scene);
    // Every client takes its scene's active state anew.
    static void _updateActiveStateOfScenes();

    // Whether a held assertion (of `reason`, when given) matches the scene.
    static bool _heldAssertionMatches(const std::shared_ptr<WKScene>& scene,
                                      std::optional<TKApplicationSceneDeactivationReason> reason);
    bool _matchesScene(const std::shared_ptr<WKScene>& scene) const;
    void _relinquish();

    const TKApplicationSceneDeactivationReason _reason;
    ScenePredicate _predicate;
    bool _acquired = false;
};
