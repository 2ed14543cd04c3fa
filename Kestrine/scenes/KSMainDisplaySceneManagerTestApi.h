#pragma once

#include "scenes/KSMainDisplaySceneManager.h"

// What tests reach inside KSMainDisplaySceneManager.
class KSMainDisplaySceneManagerTestApi {
public:
    static decltype(auto)
    applicationInitiatedChangefromInterfaceOrientationToInterfaceOrientationSceneSceneSettingsTransitionContext(
        KSMainDisplaySceneManager& self, const std::shared_ptr<KSApplication>& application,
        TKInterfaceOrientation from, TKInterfaceOrientation to, const std::shared_ptr<WKScene>& scene,
        const std::shared_ptr<const WKSSceneSettings>& settings,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) {
        return self
            ._applicationInitiatedChangefromInterfaceOrientationToInterfaceOrientationSceneSceneSettingsTransitionContext(
                application, from, to, scene, settings, transitionContext);
    }
    static decltype(auto) updateExternalForegroundApplicationScenesToInterfaceOrientationForce(
        KSMainDisplaySceneManager& self, TKInterfaceOrientation orientation, bool force) {
        return self._updateExternalForegroundApplicationScenesToInterfaceOrientationForce(orientation, force);
    }
    static decltype(auto)
    rotationAnimationSettingsForRotationFromInterfaceOrientationToInterfaceOrientationTrellisSettings(
        TKInterfaceOrientation from, TKInterfaceOrientation to, const KSTrellisSettings& settings) {
        return KSMainDisplaySceneManager::
            _rotationAnimationSettingsForRotationFromInterfaceOrientationToInterfaceOrientationTrellisSettings(
                from, to, settings);
    }
};
