/*
 * Gives tests a static doorway to underscore-named KSUIController methods: each function passes
 * its arguments straight to the method it names and hands the result back. It holds no state and
 * adds no checks, so any precondition of the wrapped method falls on the test. With decltype(auto)
 * the return type follows the wrapped method exactly, references included.
 */
#pragma once

#include "homescreen/KSUIController.h"

// What tests reach inside KSUIController.
class KSUIControllerTestApi {
public:
    // Takes the controller as const, so the wrapped query must stay const; the other forwarders
    // need a mutable controller.
    static decltype(auto) isIconListAndBarTornDown(const KSUIController& self) {
        return self._isIconListAndBarTornDown();
    }
    static decltype(auto) switchToHomeScreenWallpaperAnimated(KSUIController& self, bool animated) {
        return self._switchToHomeScreenWallpaperAnimated(animated);
    }
    static decltype(auto) hideKeyboard(KSUIController& self) { return self._hideKeyboard(); }
    static decltype(auto) handlerForVolumePress(KSUIController& self) { return self._handlerForVolumePress(); }
    // The out pointer is passed on unchecked, so the wrapped method alone decides what null means.
    static decltype(auto)
    handleButtonEventToSuspendDisplaysDisplayWasSuspendedOut(KSUIController& self, bool tellTopAlert,
                                                             bool* displayWasSuspendedOut) {
        return self._handleButtonEventToSuspendDisplaysDisplayWasSuspendedOut(tellTopAlert,
                                                                              displayWasSuspendedOut);
    }
    static decltype(auto)
    dismissSheetsAndDetermineAlertStateForMenuClickOrSystemGesture(KSUIController& self) {
        return self._dismissSheetsAndDetermineAlertStateForMenuClickOrSystemGesture();
    }
    static decltype(auto)
    activateApplicationFromAccessibility(KSUIController& self,
                                         const std::shared_ptr<KSApplication>& application) {
        return self._activateApplicationFromAccessibility(application);
    }
    // Nothing here pairs begin with end, so a test that calls this one has to make the matching
    // end call itself.
    static decltype(auto) beginIgnoringSwitchAppListClearRequests(KSUIController& self) {
        return self._beginIgnoringSwitchAppListClearRequests();
    }
    static decltype(auto) endIgnoringSwitchAppListClearRequests(KSUIController& self) {
        return self._endIgnoringSwitchAppListClearRequests();
    }
    static decltype(auto) switchAppSystemGestureShouldBegin(KSUIController& self,
                                                            TKGestureRecognizer& recognizer) {
        return self._switchAppSystemGestureShouldBegin(recognizer);
    }
    static decltype(auto) appSwitcherForcePressSystemGestureShouldBegin(KSUIController& self,
                                                                        TKGestureRecognizer& recognizer) {
        return self._appSwitcherForcePressSystemGestureShouldBegin(recognizer);
    }
    static decltype(auto) addRemoveSwitcherGesture(KSUIController& self) {
        return self._addRemoveSwitcherGesture();
    }
};
