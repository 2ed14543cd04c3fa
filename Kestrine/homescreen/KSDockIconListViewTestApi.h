/*
 * Forwards to the dock list's two private centring insets as its friend, so that tests can read
 * them apart from icon positions.
 */
#pragma once

#include "homescreen/KSDockIconListView.h"

// What tests reach inside KSDockIconListView.
class KSDockIconListViewTestApi {
public:
    static decltype(auto) additionalHorizontalInsetToCenterIcons(const KSDockIconListView& self) {
        return self._additionalHorizontalInsetToCenterIcons();
    }
    static decltype(auto) additionalVerticalInsetToCenterIcons(const KSDockIconListView& self) {
        return self._additionalVerticalInsetToCenterIcons();
    }
};
