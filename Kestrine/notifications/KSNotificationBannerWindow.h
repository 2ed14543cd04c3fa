#pragma once

#include "base/KSActiveInterfaceOrientationFollowingWindow.h"

// The window the banner destination presents its banners in, just above the
// bulletin window. Clear and hidden until a banner comes up; touches that
// land outside the banners reach the windows below. It has its own root view
// controller, which the banners are presented from. It turns itself with the
// active interface orientation, so banners come down from the top edge of the
// interface as it is held.
class KSNotificationBannerWindow final
    : public KSWindowSubclass<KSNotificationBannerWindow, KSActiveInterfaceOrientationFollowingWindow> {
public:
    static constexpr const char* kDebugName = "bannerPresentationWindow";

    static std::shared_ptr<KSNotificationBannerWindow> make();

    std::shared_ptr<TKView> hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;
    void setHidden(bool hidden) override;
    void activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
        TKInterfaceOrientation orientation, double duration, TKInterfaceOrientation fromOrientation) override;
};
