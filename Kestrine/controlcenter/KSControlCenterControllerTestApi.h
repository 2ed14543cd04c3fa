/*
 * Passes a call through to one underscore-named member of the controller, returning exactly the
 * type that member returns.
 */
#pragma once

#include "controlcenter/KSControlCenterController.h"

// What tests reach inside KSControlCenterController.
class KSControlCenterControllerTestApi {
public:
    static decltype(auto) shouldUseControlCenterRevealConfirmation(const KSControlCenterController& self) {
        return self._shouldUseControlCenterRevealConfirmation();
    }
};
