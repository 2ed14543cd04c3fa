#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <cstdint>
#include <memory>

class KSBannerContainerViewController;
class KSBannerContextView;
class KSBannerController;
class KSBannerGestureHandler;

// Hears where a drag moves the banner (the banner controller).
class KSBannerGestureHandlerDelegate {
public:
    virtual ~KSBannerGestureHandlerDelegate() = default;

    // Points, positive downwards.
    virtual void handlerPulledBannerByDisplacement(KSBannerGestureHandler& handler, double displacement) = 0;
};

// Turns one drag of a shown banner into banner displacements and, when the
// finger lifts, settles the banner and asks the banner controller to dismiss
// it when it went. Gesture types: 1 a pan on the banner, 2 the system gesture
// that pushes the banner up. States are the toolkit's (1 began, 2 changed,
// 3 ended, 4 cancelled). The base class does nothing. Main thread only.
class KSBannerGestureHandler : public Object {
public:
    static constexpr std::int64_t kGestureTypePan = 1;
    static constexpr std::int64_t kGestureTypeSystemDismiss = 2;
    // Held on the bulletin window while a drag or its settling runs.
    static constexpr const char* kBusyReason = "BannerPan";

    static std::shared_ptr<KSBannerGestureHandler>
    pullDownHandlerWithBannerControllerBannerViewController(
        const std::shared_ptr<KSBannerController>& bannerController,
        const std::shared_ptr<KSBannerContainerViewController>& bannerViewController);

    // Pulls the notification centre down behind the banner instead of opening it.
    static std::shared_ptr<KSBannerGestureHandler>
    notificationCenterHandlerWithBannerControllerBannerViewController(
        const std::shared_ptr<KSBannerController>& bannerController,
        const std::shared_ptr<KSBannerContainerViewController>& bannerViewController);

    KSBannerGestureHandler(const std::shared_ptr<KSBannerController>& bannerController,
                           std::shared_ptr<KSBannerContainerViewController> bannerViewController);
    ~KSBannerGestureHandler() override = default;

    std::shared_ptr<KSBannerGestureHandlerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSBannerGestureHandlerDelegate>& delegate) { _delegate = delegate; }
    const std::shared_ptr<KSBannerContainerViewController>& bannerViewController() const {
        return _bannerViewController;
    }
    std::shared_ptr<KSBannerController> bannerController() const { return _bannerController.lock(); }
    // The container's banner.
    std::shared_ptr<KSBannerContextView> bannerView() const;

    // `location` is the touch in the window (type 1) or in the banner's
    // superview (type 2); `displacement` the vertical translation and
    // `velocity` the vertical velocity in points per second. true when the drag
    // is over for the handler.
    virtual bool handleGestureTypeStateLocationDisplacementVelocity(std::int64_t type, std::int64_t state,
                                                                    const Point& location, double displacement,
                                                                    double velocity);
    virtual void invalidate() {}

private:
    std::weak_ptr<KSBannerGestureHandlerDelegate> _delegate;
    std::shared_ptr<KSBannerContainerViewController> _bannerViewController;
    std::weak_ptr<KSBannerController> _bannerController;
};
