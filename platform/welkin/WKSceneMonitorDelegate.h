#pragma once

#include <memory>
#include <set>
#include <string>

class WKScene;
class WKSceneMonitor;
class WKSSceneClientSettingsDiff;
class WKSSceneSettings;
class WKSSceneSettingsDiff;
class WKSSceneTransitionContext;

// Hears, on the main thread, what happens to the scene its monitor watches.
// Diffs list only the fields that changed; a change that changes nothing is
// not reported. Held weakly; every operation is optional.
class WKSceneMonitorDelegate {
public:
    virtual ~WKSceneMonitorDelegate() = default;

    // A scene with the monitor's identifier was made (after the scene
    // manager's observers heard of it).
    virtual void sceneMonitorSceneWasCreated(const std::shared_ptr<WKSceneMonitor>& /*monitor*/,
                                             const std::shared_ptr<WKScene>& /*scene*/) {}
    // It was destroyed (after the scene manager's did-destroy).
    virtual void sceneMonitorSceneWasDestroyed(const std::shared_ptr<WKSceneMonitor>& /*monitor*/,
                                               const std::shared_ptr<WKScene>& /*scene*/) {}
    // The host changed its settings (they apply at once).
    virtual void sceneMonitorSceneSettingsDidChangeWithDiffPreviousSettings(
        const std::shared_ptr<WKSceneMonitor>& /*monitor*/,
        const std::shared_ptr<const WKSSceneSettingsDiff>& /*diff*/,
        const std::shared_ptr<const WKSSceneSettings>& /*previousSettings*/) {}
    // The client committed settings that differ from those it showed before
    // (WKScene::effectiveSettings).
    virtual void sceneMonitorEffectiveSceneSettingsDidChangeWithDiffPreviousSettings(
        const std::shared_ptr<WKSceneMonitor>& /*monitor*/,
        const std::shared_ptr<const WKSSceneSettingsDiff>& /*diff*/,
        const std::shared_ptr<const WKSSceneSettings>& /*previousSettings*/) {}
    // The client wrote new client settings, while committing the change
    // that `transitionContext` (may be nullptr) came with.
    virtual void sceneMonitorSceneClientSettingsDidChangeWithDiffTransitionContext(
        const std::shared_ptr<WKSceneMonitor>& /*monitor*/,
        const std::shared_ptr<const WKSSceneClientSettingsDiff>& /*diff*/,
        const std::shared_ptr<WKSSceneTransitionContext>& /*transitionContext*/) {}
    // The scene was paired with, or unpaired from, these scenes of other processes.
    virtual void
    sceneMonitorPairingStatusDidChangeForExternalSceneIDs(const std::shared_ptr<WKSceneMonitor>& /*monitor*/,
                                                          const std::set<std::string>& /*sceneIDs*/) {}
};
