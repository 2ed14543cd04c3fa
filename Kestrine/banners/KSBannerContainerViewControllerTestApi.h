/*
 * Passes a controller and a recognizer straight on to the controller's own tap handlers, with
 * decltype(auto) keeping each handler's exact return type, so a changed return type needs no edit
 * here.
 */
#pragma once

#include "banners/KSBannerContainerViewController.h"

// What tests reach inside KSBannerContainerViewController.
class KSBannerContainerViewControllerTestApi {
public:
    static decltype(auto) handleBannerTapGesture(KSBannerContainerViewController& self,
                                                 TKGestureRecognizer& recognizer) {
        return self._handleBannerTapGesture(recognizer);
    }
    static decltype(auto) handleBannerContainerTapGesture(KSBannerContainerViewController& self,
                                                          TKGestureRecognizer& recognizer) {
        return self._handleBannerContainerTapGesture(recognizer);
    }
};
