#include "alerts/KSUIAnimationSwitcherDismissToRemoteAlert.h"

#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSShellServices.h"
#include "scenes/KSDisplayItem.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSNotificationsWorkspaceProvider.h"
#include "workspace/KSSwitcherTransitionAnimations.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"

namespace {

constexpr double kSettingsDuration = 0.5;
// The banner goes as for any other animation that takes the screen.
constexpr std::int64_t kBannerDismissalReason = 1;
constexpr std::string_view kRemoteAlertDisplayItemType = "RemoteAlert";

std::shared_ptr<KSRemoteAlertAdapter> remoteAlertToActivate(const KSWorkspaceTransitionRequest& request) {
    const auto entity = KSAlertAnimationWorkspaceAlertToActivate(request);
    KS_ASSERT(entity && entity->representsAlertOfClass<KSRemoteAlertAdapter>(),
              "Invalid parameter not satisfying: alertToActivate represents a KSRemoteAlertAdapter");
    return std::static_pointer_cast<KSRemoteAlertAdapter>(entity->alert());
}

} // namespace

KSUIAnimationSwitcherDismissToRemoteAlert::KSUIAnimationSwitcherDismissToRemoteAlert(
    std::shared_ptr<KSWorkspaceTransitionRequest> request)
    : KSUIMainScreenAnimationController(std::move(request)),
      _alert(remoteAlertToActivate(*transitionRequest())),
      _alertManager(transitionRequest()->alertManager()) {}

std::shared_ptr<const SWAnimationSettings>
KSUIAnimationSwitcherDismissToRemoteAlert::animationSettings() const {
    return SWAnimationSettings::settingsWithDuration(kSettingsDuration);
}

void KSUIAnimationSwitcherDismissToRemoteAlert::_prepareAnimation() {
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(true,
                                                                                         kRotationLockReason);
}

void KSUIAnimationSwitcherDismissToRemoteAlert::startAnimation() {
    const auto item = KSDisplayItem::displayItemWithTypeDisplayIdentifier(kRemoteAlertDisplayItemType,
                                                                          _alert->serviceBundleIdentifier());
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    if (const auto& notifications = workspace ? workspace->providers().notifications : nullptr) {
        notifications->dismissNotificationCenterAnimated(true);
    }
    _dismissBannerForReason(true, kBannerDismissalReason);
    std::weak_ptr<KSUIAnimationSwitcherDismissToRemoteAlert> weakSelf =
        sharedFromThis<KSUIAnimationSwitcherDismissToRemoteAlert>();
    const auto finished = [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->_noteAnimationDidFinish();
    };
    auto* const switcher = KSRegisteredSwitcherTransitionAnimations();
    if (!switcher || !switcher->performDismissAnimationToDisplayItem(transitionRequest(), item, finished)) {
        finished();
    }
}

void KSUIAnimationSwitcherDismissToRemoteAlert::_cleanupAnimation() {
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(false,
                                                                                         kRotationLockReason);
    if (KSWorkspaceActiveAlert() == _alert) {
        if (_alert->wantsWallpaperTunnel())
            _alert->setWallpaperTunnelActive(true);
        if (const std::int64_t style = _alert->requestedBackgroundStyle(); style != 0) {
            _alert->setBackgroundStyleWithAnimationFactory(style, nullptr);
        }
    }
    KSUIMainScreenAnimationController::_cleanupAnimation();
}
