/*
 * Forwards to the private gesture handlers of KSCorvidNotificationViewController, which declares
 * this class a friend, so the handlers run without a recognizer having to fire.
 */
#pragma once

#include "car/KSCorvidNotificationViewController.h"

// What tests reach inside KSCorvidNotificationViewController.
class KSCorvidNotificationViewControllerTestApi {
public:
    static decltype(auto) performBackGesture(KSCorvidNotificationViewController& self) {
        return self._performBackGesture();
    }
    static decltype(auto) performSelectGesture(KSCorvidNotificationViewController& self) {
        return self._performSelectGesture();
    }
    // The recognizer must be a TKSwipeGestureRecognizer whose direction includes up; with another
    // one the handler does nothing.
    static decltype(auto) performSwipeGesture(KSCorvidNotificationViewController& self,
                                              TKGestureRecognizer& recognizer) {
        return self._performSwipeGesture(recognizer);
    }
    static decltype(auto) performCancelNotificationTapGesture(KSCorvidNotificationViewController& self) {
        return self._performCancelNotificationTapGesture();
    }
};
