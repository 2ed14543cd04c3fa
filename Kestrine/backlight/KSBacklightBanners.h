#pragma once

#include "base/KSRegisteredInstance.h"

// What the backlight asks of the banners: whether one is pulled down over the
// screen, and that the shown one go when the screen dims for idleness. The
// banner controller registers itself here when it is made; like it, the
// registration is a singleton of the registry, so the backlight finds the
// banners exactly while the controller exists. Main thread only.
class KSBacklightBanners : public KSRegisteredInstance<KSBacklightBanners> {
public:
    virtual ~KSBacklightBanners() = default;

    virtual bool isShowingModalBanner() const = 0;
    virtual void dismissBannerForIdleDim() = 0;
};
