/*
 * Forwards a mode straight to the controller's own setter and hands back that setter's result with
 * its exact type, reference or not.
 */
#pragma once

#include "search/KSSearchEtceteraMultiplexingViewController.h"

// What tests reach inside KSSearchEtceteraMultiplexingViewController.
class KSSearchEtceteraMultiplexingViewControllerTestApi {
public:
    static decltype(auto) setCurrentMode(KSSearchEtceteraMultiplexingViewController& self,
                                         KSSearchEtceteraViewControllerModes mode) {
        return self._setCurrentMode(mode);
    }
};
