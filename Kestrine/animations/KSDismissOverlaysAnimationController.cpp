#include "animations/KSDismissOverlaysAnimationController.h"

#include "applications/KSActivationSettings.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSCommandTabController.h"
#include "banners/KSBannerController.h"
#include "base/KSShellServices.h"
#include "controlcenter/KSControlCenterController.h"
#include "notifications/KSNotificationCenterController.h"
#include "workspace/KSWorkspaceApplication.h"

#include "kestrineui/KSUIAppIconFirmpressController.h"
#include "kestrineui/KSUIIconFirmpressController.h"
#include "sillwork/SWAnimationSettings.h"

#include <algorithm>
#include <utility>

namespace {

// Why the banner goes: the application it opened comes up, or something else does.
constexpr std::int64_t kBannerDismissReasonOpened = 1;
constexpr std::int64_t kBannerDismissReasonOther = 3;
constexpr double kAssistantDismissDuration = 0.3;
constexpr std::int64_t kAssistantDismissAnimated = 1;

} // namespace

KSDismissOverlaysAnimationController::KSDismissOverlaysAnimationController(
    std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest, std::uint64_t options)
    : KSUIWorkspaceAnimationController(std::move(transitionRequest)), _dismissOptions(options) {}

KSDismissOverlaysAnimationController::Overlay
KSDismissOverlaysAnimationController::_overlayToDismissForOptions(std::uint64_t options) {
    const auto notificationCenter = KSShellServices::current().notificationCenterControllerIfExists();
    if ((options & kKSOverlayDismissNotificationCenter) && notificationCenter && notificationCenter->isVisible()) {
        return Overlay::NotificationCenter;
    }
    const auto controlCenter = KSShellServices::current().controlCenterControllerIfExists();
    if ((options & kKSOverlayDismissControlCenter) && controlCenter && controlCenter->isVisible()) {
        return Overlay::ControlCenter;
    }
    if ((options & kKSOverlayDismissIconFirmpress) && KSUIIconFirmpressController::_isPeekingOrShowing()) {
        return Overlay::IconFirmpress;
    }
    if ((options & kKSOverlayDismissAssistant) && KSAssistantController::isAssistantVisible()) {
        return Overlay::Assistant;
    }
    const auto commandTab = KSShellServices::current().commandTabControllerIfExists();
    if ((options & kKSOverlayDismissCommandTab) && commandTab && commandTab->isVisible()) {
        return Overlay::CommandTab;
    }
    return Overlay::Nothing;
}

bool KSDismissOverlaysAnimationController::willDismissOverlaysForDismissOptions(std::uint64_t options) {
    if (_overlayToDismissForOptions(options) != Overlay::Nothing) {
        return true;
    }
    const auto banners = KSShellServices::current().bannerControllerIfExists();
    return banners && banners->isShowingBanner();
}

std::shared_ptr<const SWAnimationSettings> KSDismissOverlaysAnimationController::animationSettings() const {
    switch (_overlayToDismissForOptions(_dismissOptions)) {
    case Overlay::NotificationCenter:
        return SWAnimationSettings::settingsWithDuration(KSNotificationCenterController::kTransitionAnimationDuration);
    case Overlay::ControlCenter:
        return SWAnimationSettings::settingsWithDuration(KSControlCenterController::transitionAnimationDuration());
    case Overlay::IconFirmpress:
        return SWAnimationSettings::settingsWithDuration(KSUIAppIconFirmpressController::kDismissalDuration);
    case Overlay::Assistant:
        return SWAnimationSettings::settingsWithDuration(kAssistantDismissDuration);
    case Overlay::CommandTab:
        return SWAnimationSettings::settingsWithDuration(0);
    default:
        return nullptr;
    }
}

void KSDismissOverlaysAnimationController::startAnimation() {
    const auto apps = activatingApps();
    const bool fromBanner = std::any_of(apps.begin(), apps.end(), [](const auto& application) {
        return application->boolForActivationSetting(kKSAppActivationSettingFromBanner);
    });
    auto bannerDismissed = std::make_shared<bool>(false);
    const auto dismissBanner = [bannerDismissed, fromBanner] {
        if (std::exchange(*bannerDismissed, true)) {
            return;
        }
        if (const auto banners = KSShellServices::current().bannerControllerIfExists()) {
            banners->dismissBannerWithAnimationReasonForceEvenIfBusy(
                true, fromBanner ? kBannerDismissReasonOpened : kBannerDismissReasonOther, true);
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
    switch (_overlayToDismissForOptions(_dismissOptions)) {
    case Overlay::NotificationCenter:
        KSShellServices::current().notificationCenterController()->dismissAnimatedCompletion(true, finish);
        dismissBanner();
        break;
    case Overlay::ControlCenter:
        KSShellServices::current()
            .controlCenterController()
            ->dismissAnimatedWithAdditionalAnimationsCompletion(true, nullptr, finish);
        dismissBanner();
        break;
    case Overlay::IconFirmpress:
        KSUIIconFirmpressController::_dismissAnimatedWithCompletionHandler(true, finish);
        dismissBanner();
        break;
    case Overlay::Assistant:
        KSShellServices::current()
            .assistantController()
            ->dismissAssistantViewIfNecessaryWithAnimationCompletion(KSAssistantViewTypeMainScreen,
                                                                     kAssistantDismissAnimated, finish);
        dismissBanner();
        break;
    case Overlay::CommandTab:
        KSShellServices::current().commandTabController()->dismiss();
        finish();
        break;
    default:
        finish();
        break;
    }
}
