/*
 * Lets tests put the bar's window up or down without a key command, policy check or timer.
 */
#pragma once

#include "assistant/KSCommandTabController.h"

// What tests reach inside KSCommandTabController.
class KSCommandTabControllerTestApi {
public:
    static decltype(auto) showWindow(KSCommandTabController& self, bool show) {
        return self._showWindow(show);
    }
};
