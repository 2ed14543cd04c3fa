/*
 * Forwards to three private handlers of the controller, so that a test can drive a tap, one step
 * of a drag, or the final choice between presenting and going back with plain numbers. It keeps no
 * state, and decltype(auto) passes on whatever a handler returns, void included.
 */
#pragma once

#include "switcher/KSSwitcherAppSuggestionViewController.h"

// What tests reach inside KSSwitcherAppSuggestionViewController.
class KSSwitcherAppSuggestionViewControllerTestApi {
public:
    static decltype(auto) handleBannerTap(KSSwitcherAppSuggestionViewController& self) {
        return self._handleBannerTap();
    }
    static decltype(auto) handleBannerPan(KSSwitcherAppSuggestionViewController& self,
                                          TKGestureRecognizerState state, double translationY,
                                          double velocityY) {
        return self._handleBannerPan(state, translationY, velocityY);
    }
    static decltype(auto)
    finishPresentationOrDismissalForProgressVelocity(KSSwitcherAppSuggestionViewController& self,
                                                     double progress, double velocity) {
        return self._finishPresentationOrDismissalForProgressVelocity(progress, velocity);
    }
};
