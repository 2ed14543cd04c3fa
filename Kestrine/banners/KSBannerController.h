#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>

// Presents banners at the top of the screen, one at a time. Made at start-up,
// once the bulletin server runs. A registry singleton; main thread only.
class KSBannerController final : public Object {
public:
    static std::shared_ptr<KSBannerController> sharedInstance();
    static std::shared_ptr<KSBannerController> sharedInstanceIfExists();

    KSBannerController() = default;

    static constexpr const char* kWillDismissBulletinNotification = "KSBannerControllerWillDismissBulletinNotification";

    // While any banner is on screen; a modal one counts.
    bool isShowingBanner() const { return _showingBanner; }
    bool isShowingModalBanner() const { return _showingBanner && _modal; }
    // Banner presentation: what is on screen now, and whether it is busy
    // (being interacted with), which keeps it up unless a dismissal forces it.
    void _noteBannerShownModalBusy(bool modal, bool busy);

    // With a banner on screen and not busy (or forced): posts
    // "KSBannerControllerWillDismissBulletinNotification" with the controller
    // as object, then takes the banner away. Otherwise nothing.
    void dismissBannerWithAnimationReasonForceEvenIfBusy(bool animated, std::int64_t reason, bool forceEvenIfBusy);
    void dismissBannerWithAnimationReason(bool animated, std::int64_t reason) {
        dismissBannerWithAnimationReasonForceEvenIfBusy(animated, reason, false);
    }
    // The reason the last banner was dismissed for; none before any.
    std::optional<std::int64_t> lastDismissReason() const { return _lastDismissReason; }

private:
    bool _showingBanner = false;
    bool _modal = false;
    bool _busy = false;
    std::optional<std::int64_t> _lastDismissReason;
};
