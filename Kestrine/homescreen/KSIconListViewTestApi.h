/*
 * Lends tests the view's private focus check, its return type kept exact by decltype(auto).
 */
#pragma once

#include "homescreen/KSIconListView.h"

// What tests reach inside KSIconListView.
class KSIconListViewTestApi {
public:
    static decltype(auto) allowsFocusToLeaveViaHeading(const KSIconListView& self, TKFocusHeading heading) {
        return self._allowsFocusToLeaveViaHeading(heading);
    }
};
