/*
 * Forwards to the private client ID method, which the class's friend declaration makes reachable
 * from here.
 */
#pragma once

#include "scenes/KSFaceContactExpectationManager.h"

// What tests reach inside KSFaceContactExpectationManager.
class KSFaceContactExpectationManagerTestApi {
public:
    static decltype(auto) proximitySensorClientID(const KSFaceContactExpectationManager& self) {
        return self._proximitySensorClientID();
    }
};
