#pragma once

#include "switcher/KSMainSwitcherViewController.h"

// What tests reach inside KSMainSwitcherViewController.
class KSMainSwitcherViewControllerTestApi {
public:
    static decltype(auto)
    dismissSwitcherNoninteractivelyWithSource(KSMainSwitcherViewController& self,
                                              KSMainSwitcherViewController::Source source) {
        return self._dismissSwitcherNoninteractivelyWithSource(source);
    }
    static decltype(auto) isSwitcherTransitionUnderway() {
        return KSMainSwitcherViewController::_isSwitcherTransitionUnderway();
    }
};
