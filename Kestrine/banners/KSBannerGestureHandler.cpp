/*
 * Picks the concrete drag handler and supplies what handlers share. Both factories return the base
 * type, so callers drive either handler through the same virtual calls. A handler owns the
 * banner's container but refers to the controller weakly, so it must cope with the controller
 * having gone.
 */
#include "banners/KSBannerGestureHandler.h"

#include "banners/KSBannerContainerViewController.h"
#include "banners/KSBannerContextView.h"
#include "banners/KSBannerPullDownGestureHandler.h"
#include "banners/KSBannerToNotificationCenterGestureHandler.h"

// make_shared matters here: the pull-down handler calls sharedFromThis when it settles, which
// needs an object already owned by a shared_ptr.
std::shared_ptr<KSBannerGestureHandler> KSBannerGestureHandler::pullDownHandlerWithBannerControllerBannerViewController(
    const std::shared_ptr<KSBannerController>& bannerController,
    const std::shared_ptr<KSBannerContainerViewController>& bannerViewController) {
    return std::make_shared<KSBannerPullDownGestureHandler>(bannerController, bannerViewController);
}

std::shared_ptr<KSBannerGestureHandler>
KSBannerGestureHandler::notificationCenterHandlerWithBannerControllerBannerViewController(
    const std::shared_ptr<KSBannerController>& bannerController,
    const std::shared_ptr<KSBannerContainerViewController>& bannerViewController) {
    return std::make_shared<KSBannerToNotificationCenterGestureHandler>(bannerController, bannerViewController);
}

KSBannerGestureHandler::KSBannerGestureHandler(const std::shared_ptr<KSBannerController>& bannerController,
                                               std::shared_ptr<KSBannerContainerViewController> bannerViewController)
    : _bannerViewController(std::move(bannerViewController)), _bannerController(bannerController) {}

std::shared_ptr<KSBannerContextView> KSBannerGestureHandler::bannerView() const {
    // Looked up afresh on each call and null without a container, so callers check the result
    // every time.
    return _bannerViewController ? _bannerViewController->bannerContextView() : nullptr;
}

bool KSBannerGestureHandler::handleGestureTypeStateLocationDisplacementVelocity(std::int64_t, std::int64_t,
                                                                                const Point&, double, double) {
    // Reports the drag as over at the first event, whatever its state.
    return true;
}
