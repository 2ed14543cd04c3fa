#pragma once

#include <cstdint>

// The banners of the main screen as the workspace, the hardware buttons and
// the backlight reach them: whether a pulled-down banner shows, and the
// dismissal of the banner that shows, for one of the banner controller's
// dismiss reasons or as the screen dims for idleness. The banner controller
// registers itself when it is made.
class KSBannerPresenter {
public:
    virtual ~KSBannerPresenter() = default;

    virtual bool isShowingModalBanner() const = 0;
    virtual void dismissBannerWithAnimationReasonForceEvenIfBusy(bool animated, std::int64_t reason,
                                                                 bool forceEvenIfBusy) = 0;
    virtual void dismissBannerWithAnimationReason(bool animated, std::int64_t reason) = 0;
    // When the screen dims for idleness: dismissed, animated, even while busy.
    virtual void dismissBannerForIdleDim() = 0;
};
