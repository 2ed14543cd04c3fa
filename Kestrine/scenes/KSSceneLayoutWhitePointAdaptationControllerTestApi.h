#pragma once

#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"

// What tests reach inside KSSceneLayoutWhitePointAdaptationController.
class KSSceneLayoutWhitePointAdaptationControllerTestApi {
public:
    static decltype(auto)
    whitePointAdaptivityStylesForLayoutState(const KSSceneLayoutWhitePointAdaptationController& self) {
        return self._whitePointAdaptivityStylesForLayoutState();
    }
    // A transition's update as its animation context would send it, with
    // `cancelled` as the context says.
    static void transition(KSSceneLayoutWhitePointAdaptationController& self,
                           const std::shared_ptr<KSWorkspaceTransitionRequest>& request, double fromPercentage,
                           double toPercentage, bool cancelled, bool interactive) {
        self._updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestFromPercentageToPercentageAnimationSettingsCancelledInteractive(
            request, fromPercentage, toPercentage, nullptr, cancelled, interactive);
    }
};
