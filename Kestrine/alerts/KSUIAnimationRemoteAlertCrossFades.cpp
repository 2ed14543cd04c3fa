#include "alerts/KSUIAnimationRemoteAlertCrossFades.h"

#include "alerts/KSMainAlertManager.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "applications/KSActivationSettings.h"
#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWSettingFlag.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "toolkit/TKView.h"

namespace {

std::shared_ptr<KSMainAlertManager> mainAlertManagerOf(const KSWorkspaceTransitionRequest& request) {
    auto manager = std::dynamic_pointer_cast<KSMainAlertManager>(request.alertManager());
    KS_ASSERT(manager != nullptr, "Invalid parameter not satisfying: alertManager is a KSMainAlertManager");
    return manager;
}

std::shared_ptr<KSRemoteAlertAdapter> remoteAlert(std::shared_ptr<KSAlert> alert, const char* condition) {
    auto remote = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(std::move(alert));
    KS_ASSERT(remote != nullptr, std::string("Invalid parameter not satisfying: ") + condition);
    return remote;
}

std::shared_ptr<SWUIAnimationFactory> factoryForDuration(TimeInterval duration) {
    return duration > 0 ? SWUIAnimationFactory::factoryWithDuration(duration) : nullptr;
}

void setViewAlpha(const std::shared_ptr<KSAlert>& alert, double alpha) {
    if (const auto view = alert ? alert->viewIfLoaded() : nullptr)
        view->setAlpha(alpha);
}

} // namespace

KSRemoteAlertCrossFade::KSRemoteAlertCrossFade(std::shared_ptr<KSRemoteAlertAdapter> remoteAlert,
                                               std::shared_ptr<KSAlert> otherAlert,
                                               const KSWorkspaceTransitionRequest& request)
    : _remoteAlert(std::move(remoteAlert)), _otherAlert(std::move(otherAlert)),
      _alertManager(mainAlertManagerOf(request)) {
    const bool statusBarHidden = KSAlertAnimationIsKestrineStatusBarHidden();
    _initialFakeStatusBarNeeded = !statusBarHidden;
    if (statusBarHidden) {
        _remoteAlert->setWantsToManageStatusBarAtActivation(true);
    } else {
        _remoteAlert->setCanManageStatusBarVisibility(false);
    }
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    const bool screenOff = backlight && !backlight->screenIsOn();
    const bool noAnimation = SWSettingFlagIsExplicitNo(
        _remoteAlert->flagForActivationSetting(kKSAppActivationSettingAnimateOthersSuspension));
    _animationDuration = screenOff || noAnimation ? 0 : KSAlertAnimationDeviceDuration();
}

TimeInterval KSRemoteAlertCrossFade::animationDuration() const {
    return _remoteAlert->disablesFadeInAnimation() ? 0 : _animationDuration;
}

void KSRemoteAlertCrossFade::prepare(const std::string& animationIdentifier) {
    _statusBarHiding.begin(animationIdentifier);
    const auto& styled = _initialFakeStatusBarNeeded && _otherAlert
                             ? _otherAlert
                             : std::static_pointer_cast<KSAlert>(_remoteAlert);
    KSAlertAnimationConfigureFakeStatusBar(styled->effectiveStatusBarStyleRequest());
    KSAlertAnimationSetFakeStatusBarVisible(_initialFakeStatusBarNeeded);
}

void KSRemoteAlertCrossFade::animateStatusBarTo(
    const std::shared_ptr<const TKStatusBarStyleRequest>& request) {
    const TimeInterval duration = animationDuration();
    if (_initialFakeStatusBarNeeded) {
        KSAlertAnimationRestyleFakeStatusBar(request, duration);
    } else {
        KSAlertAnimationPlainFade(
            duration, [] { KSAlertAnimationSetFakeStatusBarVisible(true); }, nullptr);
    }
}

void KSRemoteAlertCrossFade::cleanUp() {
    KSAlertAnimationRemoveFakeStatusBar();
    _statusBarHiding.end();
    _remoteAlert->setWantsToManageStatusBarAtActivation(false);
    _remoteAlert->setCanManageStatusBarVisibility(true);
}

// --- An alert to a remote alert

KSUIAnimationFadeAlertToRemoteAlert::KSUIAnimationFadeAlertToRemoteAlert(
    std::shared_ptr<KSWorkspaceTransitionRequest> request)
    : KSUIMainScreenAnimationController(std::move(request)),
      _crossFade(remoteAlert(KSAlertAnimationAlertToActivate(*transitionRequest()),
                             "alertToActivate is a KSRemoteAlertAdapter"),
                 KSAlertAnimationAlertToDeactivate(*transitionRequest()), *transitionRequest()) {}

std::shared_ptr<const SWAnimationSettings> KSUIAnimationFadeAlertToRemoteAlert::animationSettings() const {
    return SWAnimationSettings::settingsWithDuration(animationDuration());
}

void KSUIAnimationFadeAlertToRemoteAlert::_prepareAnimation() {
    _crossFade.prepare(_animationIdentifier());
    setViewAlpha(_crossFade.remoteAlert(), 0);
}

void KSUIAnimationFadeAlertToRemoteAlert::startAnimation() {
    const TimeInterval duration = animationDuration();
    const auto remote = _crossFade.remoteAlert();
    const auto manager = _crossFade.alertManager();
    std::weak_ptr<KSUIAnimationFadeAlertToRemoteAlert> weakSelf =
        sharedFromThis<KSUIAnimationFadeAlertToRemoteAlert>();
    KSAlertAnimationPlainFade(
        duration,
        [remote, manager] {
            if (remote->wantsWallpaperTunnel())
                KSAlertAnimationSetWallpaperTunnel(remote, true);
            setViewAlpha(remote, 1);
            // The overlays would show through a translucent alert: they fade out as it comes.
            if (remote->hasTranslucentBackground())
                manager->hideHostedAccessoryViewsForAlert(remote);
        },
        [weakSelf] {
            if (const auto self = weakSelf.lock())
                self->_animationFinished();
        });
    if (const std::int64_t style = remote->requestedBackgroundStyle(); style != 0) {
        remote->setBackgroundStyleWithAnimationFactory(style, factoryForDuration(duration));
    }
    _crossFade.animateStatusBarTo(remote->effectiveStatusBarStyleRequest());
    KSAlertAnimationHandOffAlertItems();
}

void KSUIAnimationFadeAlertToRemoteAlert::_animationFinished() {
    std::weak_ptr<KSUIAnimationFadeAlertToRemoteAlert> weakSelf =
        sharedFromThis<KSUIAnimationFadeAlertToRemoteAlert>();
    KSAlertAnimationDismissOverlays(KSAlertOverlayDismissalFor(*_crossFade.remoteAlert()), [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->_noteAnimationDidFinish();
    });
}

void KSUIAnimationFadeAlertToRemoteAlert::_cleanupAnimation() {
    _crossFade.cleanUp();
    KSUIMainScreenAnimationController::_cleanupAnimation();
}

// --- A remote alert to an alert

KSUIAnimationRemoteAlertToAlert::KSUIAnimationRemoteAlertToAlert(
    std::shared_ptr<KSWorkspaceTransitionRequest> request)
    : KSUIMainScreenAnimationController(std::move(request)),
      _crossFade(remoteAlert(KSAlertAnimationAlertToDeactivate(*transitionRequest()),
                             "alertToDeactivate is a KSRemoteAlertAdapter"),
                 KSAlertAnimationAlertToActivate(*transitionRequest()), *transitionRequest()) {}

std::shared_ptr<const SWAnimationSettings> KSUIAnimationRemoteAlertToAlert::animationSettings() const {
    return SWAnimationSettings::settingsWithDuration(animationDuration());
}

void KSUIAnimationRemoteAlertToAlert::_prepareAnimation() {
    _crossFade.prepare(_animationIdentifier());
    setViewAlpha(_crossFade.otherAlert(), 1);
}

void KSUIAnimationRemoteAlertToAlert::startAnimation() {
    const TimeInterval duration = animationDuration();
    const auto remote = _crossFade.remoteAlert();
    std::weak_ptr<KSUIAnimationRemoteAlertToAlert> weakSelf =
        sharedFromThis<KSUIAnimationRemoteAlertToAlert>();
    KSAlertAnimationPlainFade(
        duration,
        [remote] {
            if (remote->wantsWallpaperTunnel())
                KSAlertAnimationSetWallpaperTunnel(remote, false);
            setViewAlpha(remote, 0);
        },
        [weakSelf] {
            if (const auto self = weakSelf.lock())
                self->_noteAnimationDidFinish();
        });
    if (remote->requestedBackgroundStyle() != 0) {
        remote->setBackgroundStyleWithAnimationFactory(0, factoryForDuration(duration));
    }
    const auto& incoming = _crossFade.otherAlert();
    _crossFade.animateStatusBarTo(incoming ? incoming->effectiveStatusBarStyleRequest() : nullptr);
}

void KSUIAnimationRemoteAlertToAlert::_cleanupAnimation() {
    _crossFade.cleanUp();
    KSUIMainScreenAnimationController::_cleanupAnimation();
}
