/*
 * Gives tests the provider's private snapshot count, reachable because the provider declares this
 * class a friend.
 */
#pragma once

#include "switcher/KSDeckSwitcherPageViewProvider.h"

// What tests reach inside KSDeckSwitcherPageViewProvider.
class KSDeckSwitcherPageViewProviderTestApi {
public:
    static decltype(auto) totalItemsForWhichToKeepAroundSnapshots() {
        return KSDeckSwitcherPageViewProvider::_totalItemsForWhichToKeepAroundSnapshots();
    }
};
