/*
 * Forwards calls from tests to the underscore-named members of the isolated view controller, so
 * that a test can drive a mode change, install the child controllers and query the pop and status
 * bar logic directly. The class holds no state: every function takes the controller as its first
 * argument and returns what the member returns.
 */
#pragma once

#include "search/KSSearchEtceteraIsolatedViewController.h"

// What tests reach inside KSSearchEtceteraIsolatedViewController.
class KSSearchEtceteraIsolatedViewControllerTestApi {
public:
    // decltype(auto) repeats the member's exact return type, void and references included, so a
    // changed return type needs no edit here.
    static decltype(auto) setCurrentModeAnimatedInteractiveAnimationsCompletion(
        KSSearchEtceteraIsolatedViewController& self, KSSearchEtceteraViewControllerModes mode, bool animated,
        bool interactive, KSSearchEtceteraIsolatedViewController::Animations animations,
        KSSearchEtceteraIsolatedViewController::Completion completion) {
        // Both callables arrive by value and are passed on as named objects, not moved.
        return self._setCurrentModeAnimatedInteractiveAnimationsCompletion(mode, animated, interactive,
                                                                           animations, completion);
    }
    static decltype(auto) setSearchViewController(KSSearchEtceteraIsolatedViewController& self,
                                                  const std::shared_ptr<QSUISearchViewController>& child) {
        return self._setSearchViewController(child);
    }
    static decltype(auto) setTodayViewController(KSSearchEtceteraIsolatedViewController& self,
                                                 const std::shared_ptr<WGWidgetGroupViewController>& child) {
        return self._setTodayViewController(child);
    }
    // The controller is const here, so the call compiles only while the member is const too.
    static decltype(auto) scrollViewsForStatusBarTap(const KSSearchEtceteraIsolatedViewController& self) {
        return self._scrollViewsForStatusBarTap();
    }
    static decltype(auto) isInteractivePopToSearch(const KSSearchEtceteraIsolatedViewController& self,
                                                   const std::shared_ptr<TKViewController>& child) {
        return self._isInteractivePopToSearch(child);
    }
    static decltype(auto) isPoppingToSearch(const KSSearchEtceteraIsolatedViewController& self,
                                            const std::shared_ptr<TKViewController>& child) {
        return self._isPoppingToSearch(child);
    }
};
