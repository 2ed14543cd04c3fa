/*
 * Lets tests reach private parts of the main switcher, which names this class a friend. They can
 * dismiss with a chosen source, put another assistant hand-off in place, or ask whether a switcher
 * transition is under way.
 */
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
    static void setAssistantHandOff(KSMainSwitcherViewController& self,
                                    std::unique_ptr<KSSwitcherAssistantHandOff> handOff) {
        self._assistantHandOff = std::move(handOff);
    }
    static decltype(auto) isSwitcherTransitionUnderway() {
        return KSMainSwitcherViewController::_isSwitcherTransitionUnderway();
    }
};
