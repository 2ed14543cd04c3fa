#include "alerts/KSUIAnimationFadePluginAlertToHome.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "alerts/KSAlertView.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "sillwork/SWAnimationSettings.h"

KSUIAnimationFadePluginAlertToHome::KSUIAnimationFadePluginAlertToHome(
    std::shared_ptr<KSWorkspaceTransitionRequest> request)
    : KSUIMainScreenAnimationController(std::move(request)),
      _alert(KSAlertAnimationAlertToDeactivate(*transitionRequest())) {}

TimeInterval KSUIAnimationFadePluginAlertToHome::animationDuration() const {
    return _alert ? KSAlertAnimationFadeOutDuration(*_alert) : kKSAlertAnimationFadeDuration;
}

TimeInterval KSUIAnimationFadePluginAlertToHome::animationDelay() const {
    return _alert ? KSAlertAnimationFadeOutDelay(*_alert) : kKSAlertAnimationDelayAfterAlert;
}

std::shared_ptr<const SWAnimationSettings> KSUIAnimationFadePluginAlertToHome::animationSettings() const {
    return SWAnimationSettings::settingsWithDurationDelay(animationDuration(), animationDelay());
}

void KSUIAnimationFadePluginAlertToHome::startAnimation() {
    const auto display = _alert ? _alert->display() : nullptr;
    const auto alert = _alert;
    std::weak_ptr<KSUIAnimationFadePluginAlertToHome> weakSelf = sharedFromThis<KSUIAnimationFadePluginAlertToHome>();
    KSAlertAnimationStandardFade(
        animationDuration(), animationDelay(),
        [alert, display] {
            KSAlertAnimationSetWallpaperTunnel(alert, false);
            if (display) display->setAlpha(0);
        },
        [weakSelf] {
            if (const auto self = weakSelf.lock()) self->_noteAnimationDidFinish();
        });
    if (display) display->dismiss();
}
