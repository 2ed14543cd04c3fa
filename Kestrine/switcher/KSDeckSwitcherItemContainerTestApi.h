/*
 * Passes a test's page view tap straight to the container, keeping the handler's exact return
 * type.
 */
#pragma once

#include "switcher/KSDeckSwitcherItemContainer.h"

// What tests reach inside KSDeckSwitcherItemContainer.
class KSDeckSwitcherItemContainerTestApi {
public:
    static decltype(auto) handlePageViewTap(KSDeckSwitcherItemContainer& self) {
        return self._handlePageViewTap();
    }
};
