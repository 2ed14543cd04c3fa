#include "animations/KSDismissOverlaysAnimationController.h"

#include "animations/KSAnimationProviders.h"
#include "animations/KSDismissableOverlay.h"
#include "animations/KSTransitionBanners.h"
#include "applications/KSActivationSettings.h"
#include "workspace/KSWorkspaceApplication.h"

#include "kestrineui/KSUIAppIconFirmpressController.h"
#include "kestrineui/KSUIIconFirmpressController.h"
#include "sillwork/SWAnimationSettings.h"

#include <algorithm>
#include <utility>

namespace {

using Overlay = KSDismissOverlaysAnimationController::Overlay;

// Why the banner goes: the application it opened comes up, or something else does.
constexpr std::int64_t kBannerDismissReasonOpened = 1;
constexpr std::int64_t kBannerDismissReasonOther = 3;

// The icon firm-press preview, which the platform shows.
class IconFirmpressOverlay final : public KSDismissableOverlay {
public:
    bool isShowing() const override { return KSUIIconFirmpressController::_isPeekingOrShowing(); }
    double dismissalDuration() const override { return KSUIAppIconFirmpressController::kDismissalDuration; }
    void dismissAnimatedWithCompletion(std::function<void()> completion) override {
        KSUIIconFirmpressController::_dismissAnimatedWithCompletionHandler(true, std::move(completion));
    }
    void dismissWithoutAnimation() override {
        KSUIIconFirmpressController::_dismissAnimatedWithCompletionHandler(false, nullptr);
    }
};

std::shared_ptr<KSDismissableOverlay> overlayOfKind(const KSAnimationProviders& overlays, Overlay kind) {
    switch (kind) {
    case Overlay::NotificationCenter:
        return overlays.notificationCenter;
    case Overlay::ControlCenter:
        return overlays.controlCenter;
    case Overlay::IconFirmpress:
        return std::make_shared<IconFirmpressOverlay>();
    case Overlay::Assistant:
        return overlays.assistant;
    case Overlay::CommandTab:
        return overlays.commandTab;
    default:
        return nullptr;
    }
}

// The overlays in the order they are looked at, each with its option's bit.
constexpr std::pair<Overlay, std::uint64_t> kOverlaysInOrder[] = {
    {Overlay::NotificationCenter, kKSOverlayDismissNotificationCenter},
    {Overlay::ControlCenter, kKSOverlayDismissControlCenter},
    {Overlay::IconFirmpress, kKSOverlayDismissIconFirmpress},
    {Overlay::Assistant, kKSOverlayDismissAssistant},
    {Overlay::CommandTab, kKSOverlayDismissCommandTab},
};

} // namespace

KSDismissOverlaysAnimationController::KSDismissOverlaysAnimationController(
    std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest, std::uint64_t options)
    : KSUIWorkspaceAnimationController(std::move(transitionRequest)), _dismissOptions(options) {}

KSDismissOverlaysAnimationController::Overlay
KSDismissOverlaysAnimationController::_overlayToDismissForOptions(std::uint64_t options) {
    const auto overlays = KSAnimationProviders::ofMainWorkspace();
    for (const auto& [kind, option] : kOverlaysInOrder) {
        if (!(options & option)) {
            continue;
        }
        if (const auto overlay = overlayOfKind(overlays, kind); overlay && overlay->isShowing()) {
            return kind;
        }
    }
    return Overlay::Nothing;
}

bool KSDismissOverlaysAnimationController::willDismissOverlaysForDismissOptions(std::uint64_t options) {
    if (_overlayToDismissForOptions(options) != Overlay::Nothing) {
        return true;
    }
    const auto banners = KSAnimationProviders::ofMainWorkspace().banners;
    return banners && banners->isShowingBanner();
}

std::shared_ptr<const SWAnimationSettings> KSDismissOverlaysAnimationController::animationSettings() const {
    const auto overlay =
        overlayOfKind(KSAnimationProviders::ofMainWorkspace(), _overlayToDismissForOptions(_dismissOptions));
    return overlay ? SWAnimationSettings::settingsWithDuration(overlay->dismissalDuration()) : nullptr;
}

void KSDismissOverlaysAnimationController::startAnimation() {
    const auto apps = activatingApps();
    const bool fromBanner = std::any_of(apps.begin(), apps.end(), [](const auto& application) {
        return application->boolForActivationSetting(kKSAppActivationSettingFromBanner);
    });
    const auto overlays = KSAnimationProviders::ofMainWorkspace();
    auto bannerDismissed = std::make_shared<bool>(false);
    const auto dismissBanner = [bannerDismissed, fromBanner, banners = overlays.banners] {
        if (std::exchange(*bannerDismissed, true)) {
            return;
        }
        if (banners) {
            banners->dismissBannerWithAnimationReason(true, fromBanner ? kBannerDismissReasonOpened
                                                                       : kBannerDismissReasonOther);
        }
    };
    std::weak_ptr<KSDismissOverlaysAnimationController> weakSelf =
        sharedFromThis<KSDismissOverlaysAnimationController>();
    const auto finish = [weakSelf, dismissBanner] {
        dismissBanner();
        if (const auto self = weakSelf.lock()) {
            self->_noteAnimationDidFinish();
        }
    };
    const auto overlay = overlayOfKind(overlays, _overlayToDismissForOptions(_dismissOptions));
    if (!overlay) {
        finish();
        return;
    }
    overlay->dismissAnimatedWithCompletion(finish);
    dismissBanner();
}
