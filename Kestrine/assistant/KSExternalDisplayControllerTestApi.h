/*
 * Gives tests static forwarders to two underscore-named checks of the external display controller;
 * each takes the controller by const reference, and decltype(auto) hands back exactly the callee's
 * return type, references included.
 */
#pragma once

#include "assistant/KSExternalDisplayController.h"

// What tests reach inside KSExternalDisplayController.
class KSExternalDisplayControllerTestApi {
public:
    static decltype(auto) shouldConnectDisplayNow(const KSExternalDisplayController& self,
                                                  const std::shared_ptr<WKSDisplay>& display) {
        return self._shouldConnectDisplayNow(display);
    }
    static decltype(auto) displayConnectShouldWaitForAppRunning(const KSExternalDisplayController& self,
                                                                const std::shared_ptr<WKSDisplay>& display) {
        return self._displayConnectShouldWaitForAppRunning(display);
    }
};
