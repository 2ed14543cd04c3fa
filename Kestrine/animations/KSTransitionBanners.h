#pragma once

#include <cstdint>
#include <string>

// The main screen's banners as the transition animations reach them: the
// banner controller's banner (whether one shows, a modal one, its dismissal,
// busy or not, for one of the controller's dismiss reasons: 1 the user, 3
// automatic, ...), the notification banner up in its destination, and the
// bulletin window, kept busy while an animation runs. The banners implement it
// (`KSBannerTransitionSide`); the shell hands it to the workspace as it starts
// it (`KSAnimationProviders`). Main queue only.
class KSTransitionBanners {
public:
    virtual ~KSTransitionBanners() = default;

    virtual bool isShowingBanner() const = 0;
    // A modal banner, which a transition leaves in place.
    virtual bool isShowingModalBanner() const = 0;
    virtual void dismissBannerWithAnimationReason(bool animated, std::int64_t reason) = 0;
    // Whatever notification banner is up goes (nothing without the notification hub).
    virtual void dismissPresentedNotificationBannerAnimated(bool animated) = 0;
    virtual void setBulletinWindowBusyForReason(bool busy, const std::string& reason) = 0;
};
