/*
 * Static forwarders that let a test drive the controller's internals directly, without real
 * touches or a real presentation. The class keeps no state: each call acts on the controller
 * passed in, so effects last as long as that controller does.
 */
#pragma once

#include "banners/KSBannerController.h"

// What tests reach inside KSBannerController.
class KSBannerControllerTestApi {
public:
    // A banner whose view controller has not made its view yet.
    static void showBannerWithoutItsView(KSBannerController& controller) {
        // Replaces whichever container the controller held and does nothing more, so no
        // presentation steps run here.
        controller._bannerViewController = KSBannerContainerViewController::make();
    }
    // decltype(auto) hands back exactly what the internal method returns, void or a reference
    // included, so a changed return type needs no edit here.
    static decltype(auto) noteBannerShownModalBusy(KSBannerController& self, bool modal, bool busy) {
        return self._noteBannerShownModalBusy(modal, busy);
    }
    static decltype(auto) handleSystemDismissGestureWithStatePositionVelocity(KSBannerController& self,
                                                                              std::int64_t state,
                                                                              const Point& position,
                                                                              double velocity) {
        return self._handleSystemDismissGestureWithStatePositionVelocity(state, position, velocity);
    }
    static decltype(auto) performTransitionWithAnimationContextReasonCompletion(
        KSBannerController& self, KSBannerTransitionKind kind, bool animated,
        const std::shared_ptr<KSUIBannerContext>& context, KSBannerDismissReason reason,
        std::function<void()> completion) {
        return self._performTransitionWithAnimationContextReasonCompletion(kind, animated, context, reason,
                                                                           completion);
    }
};
