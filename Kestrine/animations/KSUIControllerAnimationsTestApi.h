/*
 * Forwards to two private static functions of KSUIControllerAnimations, which it may name because
 * that class declares it a friend.
 */
#pragma once

#include "animations/KSUIControllerAnimations.h"

// What tests reach inside KSUIControllerAnimations.
class KSUIControllerAnimationsTestApi {
public:
    // The deduced type is exactly what the private function returns, so a change of that type
    // needs no edit here.
    static decltype(auto) transformForStatusBarWithOrientationScaleFactor(TKInterfaceOrientation orientation,
                                                                          double scaleFactor) {
        return KSUIControllerAnimations::_transformForStatusBarWithOrientationScaleFactor(orientation,
                                                                                          scaleFactor);
    }
    static decltype(auto)
    effectiveStatusBarSettingsForSnapshotApplication(const std::shared_ptr<VGApplicationSnapshot>& snapshot,
                                                     const std::shared_ptr<KSApplication>& application) {
        return KSUIControllerAnimations::_effectiveStatusBarSettingsForSnapshotApplication(snapshot,
                                                                                           application);
    }
};
