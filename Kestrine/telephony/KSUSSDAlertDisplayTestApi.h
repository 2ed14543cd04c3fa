/*
 * Calls the private reply and okay handlers of KSUSSDAlertDisplay through its friendship, passing
 * on their results.
 */
#pragma once

#include "telephony/KSUSSDAlertDisplay.h"

// What tests reach inside KSUSSDAlertDisplay.
class KSUSSDAlertDisplayTestApi {
public:
    static decltype(auto) replyClicked(KSUSSDAlertDisplay& self) { return self._replyClicked(); }
    static decltype(auto) okayClicked(KSUSSDAlertDisplay& self) { return self._okayClicked(); }
};
