/*
 * Runs a lookup anew on each request and keeps the result only for that call, so a controller that
 * appears or is replaced later is picked up without registration.
 */
#include "banners/KSBannerTransitionSide.h"

#include "banners/KSBannerController.h"
#include "banners/KSBulletinWindowController.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationBannerDestination.h"

#include <utility>

// The lookups must hold callable functions by the time they are used: calling an empty
// std::function throws, whereas a lookup that returns null is handled.
KSBannerTransitionSide::KSBannerTransitionSide(Lookups lookups) : _lookups(std::move(lookups)) {}

bool KSBannerTransitionSide::isShowingBanner() const {
    const auto controller = _lookups.bannerController();
    return controller && controller->isShowingBanner();
}

bool KSBannerTransitionSide::isShowingModalBanner() const {
    const auto controller = _lookups.bannerController();
    return controller && controller->isShowingModalBanner();
}

void KSBannerTransitionSide::dismissBannerWithAnimationReason(bool animated, std::int64_t reason) {
    if (const auto controller = _lookups.bannerController()) {
        // The last argument forces the dismissal, so it is requested even while the banners are
        // busy.
        controller->dismissBannerWithAnimationReasonForceEvenIfBusy(animated, reason, true);
    }
}

void KSBannerTransitionSide::dismissPresentedNotificationBannerAnimated(bool animated) {
    const auto dispatcher = _lookups.notificationDispatcher();
    // Either the dispatcher or its destination may be absent; both cases end here without a call.
    if (const auto destination = dispatcher ? dispatcher->bannerDestination() : nullptr) {
        destination->_dismissPresentedBannerAnimated(animated);
    }
}

void KSBannerTransitionSide::setBulletinWindowBusyForReason(bool busy, const std::string& reason) {
    if (const auto controller = _lookups.bulletinWindowController()) {
        controller->setBusyForReason(busy, reason);
    }
}
