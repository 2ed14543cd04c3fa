#pragma once

#include <cstdint>
#include <memory>

class KSUIBannerContext;
class TKView;

// What a banner's view offers its target: the context it draws and a few
// optional hooks, each with a query whether the view answers it. Views that
// adopt it are toolkit views.
class KSUIBannerView {
public:
    virtual ~KSUIBannerView() = default;

    virtual std::shared_ptr<KSUIBannerContext> bannerContext() const = 0;

    // Remote content shown inside the banner.
    virtual bool respondsToSetSecondaryContentView() const { return false; }
    virtual void setSecondaryContentView(const std::shared_ptr<TKView>& view) { (void)view; }
    // How far the banner is pulled down, 0 to 1.
    virtual bool respondsToSetPercentPulledDown() const { return false; }
    virtual void setPercentPulledDown(double percent) { (void)percent; }
    // Whether the banner takes the screen over while it shows.
    virtual bool respondsToShouldBorrowScreen() const { return false; }
    virtual bool shouldBorrowScreen() const { return false; }
};

// The height of a collapsed banner on a target of `idiom` (0 the device's own
// screen, 1 a car screen), in points.
inline double KSUIBannerViewHeightForTargetIdiom(std::int64_t idiom) {
    return idiom == 1 ? 60 : 64;
}
