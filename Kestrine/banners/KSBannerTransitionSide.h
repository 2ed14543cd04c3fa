#pragma once

#include "animations/KSTransitionBanners.h"

#include <functional>
#include <memory>

class KSBannerController;
class KSBulletinWindowController;
class KSNCNotificationDispatcher;

// The banners' side of the transition animations. What it reaches is made late
// or on demand, so it holds the ways to them: a lookup that answers nullptr
// finds nothing showing and dismisses nothing.
class KSBannerTransitionSide final : public KSTransitionBanners {
public:
    struct Lookups {
        // The banner controller that exists.
        std::function<std::shared_ptr<KSBannerController>()> bannerController;
        // The bulletin window's controller, made when asked for.
        std::function<std::shared_ptr<KSBulletinWindowController>()> bulletinWindowController;
        // The one notification hub, once the shell made it.
        std::function<std::shared_ptr<KSNCNotificationDispatcher>()> notificationDispatcher;
    };

    explicit KSBannerTransitionSide(Lookups lookups);

    bool isShowingBanner() const override;
    bool isShowingModalBanner() const override;
    void dismissBannerWithAnimationReason(bool animated, std::int64_t reason) override;
    void dismissPresentedNotificationBannerAnimated(bool animated) override;
    void setBulletinWindowBusyForReason(bool busy, const std::string& reason) override;

private:
    const Lookups _lookups;
};
