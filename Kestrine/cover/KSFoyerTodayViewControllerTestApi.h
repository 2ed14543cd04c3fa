/*
 * Opens private methods of the today controller to tests by forwarding through a class the
 * controller names as its friend, so a call here runs the same code, with the same effects, as one
 * made inside the controller.
 */
#pragma once

#include "cover/KSFoyerTodayViewController.h"

// What tests reach inside KSFoyerTodayViewController.
class KSFoyerTodayViewControllerTestApi {
public:
    // decltype(auto) passes on exactly what the private method returns.
    static decltype(auto) dateMovingScrollView(const KSFoyerTodayViewController& self) {
        return self._dateMovingScrollView();
    }
    static decltype(auto) setFoyerScrollingDisabledForReason(KSFoyerTodayViewController& self, bool disabled,
                                                             const std::string& reason) {
        return self._setFoyerScrollingDisabledForReason(disabled, reason);
    }
    static decltype(auto)
    changeQuesaVisibleCompletion(KSFoyerTodayViewController& self, bool visible,
                                 KSFoyerTodayViewController::TestCompletion completion) {
        return self._changeQuesaVisibleCompletion(visible, completion);
    }
};
