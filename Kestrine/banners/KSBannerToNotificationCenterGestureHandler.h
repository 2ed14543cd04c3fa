#pragma once

#include "banners/KSBannerGestureHandler.h"

#include "graphics/Geometry.h"

#include <memory>

class TKDynamicValueAnimation;

// Drags the notification centre down behind a banner that is pulled down:
// the centre follows the finger and covers the banner once the drag passes
// the banner's height; on release the centre either completes its
// presentation and the banner goes (reason 5), or the centre goes back and
// the banner goes (reason 1). A drag the bulletin window does not allow to
// pull the centre leaves the banner where it is. The bulletin window is busy
// for "BannerPan" from the start of the drag until it has settled. Made
// through KSBannerGestureHandler's notification-centre factory.
class KSBannerToNotificationCenterGestureHandler final : public KSBannerGestureHandler {
public:
    static constexpr std::int64_t kBannerBackdropStyle = 11050;

    using KSBannerGestureHandler::KSBannerGestureHandler;

    // false for began and changed; true for ended and cancelled, once the
    // settling has started; false for any other state. The location is not used.
    bool handleGestureTypeStateLocationDisplacementVelocity(std::int64_t type, std::int64_t state,
                                                            const Point& location, double displacement,
                                                            double velocity) override;

    bool canPullDown() const { return _canPullDown; }
    bool didPreparePullDown() const { return _didPreparePullDown; }
    bool isBannerHidden() const { return _bannerHidden; }
    bool shouldObscure() const { return _shouldObscure; }

private:
    void _updateWithDisplacementVelocity(double displacement, double velocity);
    void _settleWithDisplacementVelocityCancelled(double displacement, double velocity, bool cancelled);
    void _finishShowing(bool show);

    bool _canPullDown = false;
    bool _didPreparePullDown = false;
    Size _rootSize;
    Size _pullDownSize;
    Rect _pullDownTargetRect;
    double _bannerHeight = 0;
    bool _bannerHidden = false;
    bool _shouldObscure = false;
    std::shared_ptr<TKDynamicValueAnimation> _animation;
};
