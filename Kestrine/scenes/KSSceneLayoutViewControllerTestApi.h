#pragma once

#include "scenes/KSSceneLayoutViewController.h"

// What tests reach inside KSSceneLayoutViewController.
class KSSceneLayoutViewControllerTestApi {
public:
    static decltype(auto) reusableLayoutElementControllerCountOfClass(const KSSceneLayoutViewController& self,
                                                                      std::string_view className) {
        return self._reusableLayoutElementControllerCountOfClass(className);
    }
    static decltype(auto) placeAppViewControllersInDisplayModeOptionsWithAnimationFactoryCompletion(
        KSSceneLayoutViewController& self, KSAppViewDisplayMode displayMode, std::uint64_t options,
        const std::shared_ptr<SWUIAnimationFactory>& animationFactory, std::function<void()> completion) {
        return self._placeAppViewControllersInDisplayModeOptionsWithAnimationFactoryCompletion(
            displayMode, options, animationFactory, completion);
    }
    static decltype(auto) transitioningFromLayoutOrientation(const KSSceneLayoutViewController& self) {
        return self._transitioningFromLayoutOrientation();
    }
    static decltype(auto) isCurrentlyRotating(const KSSceneLayoutViewController& self) {
        return self._isCurrentlyRotating();
    }
};
