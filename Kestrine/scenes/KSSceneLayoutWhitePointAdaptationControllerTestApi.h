#pragma once

#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"

// What tests reach inside KSSceneLayoutWhitePointAdaptationController.
class KSSceneLayoutWhitePointAdaptationControllerTestApi {
public:
    static decltype(auto)
    whitePointAdaptivityStylesForLayoutState(const KSSceneLayoutWhitePointAdaptationController& self) {
        return self._whitePointAdaptivityStylesForLayoutState();
    }
};
