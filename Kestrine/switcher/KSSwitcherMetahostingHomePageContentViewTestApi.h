/*
 * Uses friendship to forward to the card's private _addSnapshotPreventionReason, letting a test
 * hold back the still picture without posting a notification.
 */
#pragma once

#include "switcher/KSSwitcherMetahostingHomePageContentView.h"

// What tests reach inside KSSwitcherMetahostingHomePageContentView.
class KSSwitcherMetahostingHomePageContentViewTestApi {
public:
    static decltype(auto) addSnapshotPreventionReason(KSSwitcherMetahostingHomePageContentView& self,
                                                      const std::string& reason) {
        return self._addSnapshotPreventionReason(reason);
    }
};
