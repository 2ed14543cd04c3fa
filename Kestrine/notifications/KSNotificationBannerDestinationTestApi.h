/*
 * Passes two presentation tests straight through to the destination, handing the begin block and
 * the completion on as they came; decltype(auto) returns exactly what the destination's method
 * returns, be it a value, a reference or nothing.
 */
#pragma once

#include "notifications/KSNotificationBannerDestination.h"

// What tests reach inside KSNotificationBannerDestination.
class KSNotificationBannerDestinationTestApi {
public:
    static decltype(auto) runBannerPresentationTestWithBeginBlockCompletion(
        KSNotificationBannerDestination& self, std::function<void()> begin,
        KSNotificationBannerDestination::TestCompletion completion) {
        return self._runBannerPresentationTestWithBeginBlockCompletion(begin, completion);
    }
    static decltype(auto) runLongLookPresentationTestWithBeginBlockCompletion(
        KSNotificationBannerDestination& self, std::function<void()> begin,
        KSNotificationBannerDestination::TestCompletion completion) {
        return self._runLongLookPresentationTestWithBeginBlockCompletion(begin, completion);
    }
};
