#pragma once

#include "scenes/KSMainDisplaySceneLayoutViewController.h"

// What tests reach inside KSMainDisplaySceneLayoutViewController.
class KSMainDisplaySceneLayoutViewControllerTestApi {
public:
    static decltype(auto) reenableSubviewReordering(KSMainDisplaySceneLayoutViewController& self) {
        return self._reenableSubviewReordering();
    }
    static decltype(auto) stopSuppressingKeyboardForEndingLayoutStateTransition(
        KSMainDisplaySceneLayoutViewController& self) {
        return self._stopSuppressingKeyboardForEndingLayoutStateTransition();
    }
    static decltype(auto) rotateAppViewsWithAnimationSettingsCompletion(
        KSMainDisplaySceneLayoutViewController& self,
        const std::shared_ptr<const SWAnimationSettings>& settings,
        KSMainDisplaySceneLayoutViewController::ElementAnimationCompletion completion) {
        return self._rotateAppViewsWithAnimationSettingsCompletion(settings, completion);
    }
    static decltype(auto)
    rotationAngleFromInterfaceOrientationToInterfaceOrientation(TKInterfaceOrientation from,
                                                                TKInterfaceOrientation to) {
        return KSMainDisplaySceneLayoutViewController::
            _rotationAngleFromInterfaceOrientationToInterfaceOrientation(from, to);
    }
};
