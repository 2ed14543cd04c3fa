/*
 * Forwards calls from tests to five private methods of the gesture manager, which names this class
 * as a friend. It keeps no state of its own: three of the methods are plain calculations on
 * numbers, and the other two read the manager passed in by const reference.
 */
#pragma once

#include "multitasking/KSMainDisplaySceneLayoutGestureManager.h"

// What tests reach inside KSMainDisplaySceneLayoutGestureManager.
class KSMainDisplaySceneLayoutGestureManagerTestApi {
public:
    // decltype(auto) keeps the exact return type of the private method, so a change there needs
    // none here.
    static decltype(auto) sidePullSucceeds(double velocity, double fraction) {
        return KSMainDisplaySceneLayoutGestureManager::_sidePullSucceeds(velocity, fraction);
    }
    static decltype(auto) rubberBandedProgress(double x) {
        return KSMainDisplaySceneLayoutGestureManager::_rubberBandedProgress(x);
    }
    static decltype(auto) effectiveValue(double x) {
        return KSMainDisplaySceneLayoutGestureManager::_effectiveValue(x);
    }
    static decltype(auto)
    sidePullGestureSucceededForRequestID(const KSMainDisplaySceneLayoutGestureManager& self,
                                         const std::optional<UUID>& requestID) {
        return self._sidePullGestureSucceededForRequestID(requestID);
    }
    static decltype(auto)
    disableGestureWithTypeForCommonReasons(const KSMainDisplaySceneLayoutGestureManager& self,
                                           KSSystemGestureType type) {
        return self._disableGestureWithTypeForCommonReasons(type);
    }
};
