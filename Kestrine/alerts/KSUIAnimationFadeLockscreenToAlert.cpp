#include "alerts/KSUIAnimationFadeLockscreenToAlert.h"

#include "alerts/KSAlertView.h"
#include "alerts/KSUIFullscreenAlertAdapter.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"

namespace {

std::shared_ptr<KSLockScreenViewControllerBase> lockScreenToDeactivate(const KSWorkspaceTransitionRequest& request) {
    auto lockScreen =
        std::dynamic_pointer_cast<KSLockScreenViewControllerBase>(KSAlertAnimationAlertToDeactivate(request));
    KS_ASSERT(lockScreen != nullptr,
              "Invalid parameter not satisfying: fromAlert is a KSLockScreenViewControllerBase");
    return lockScreen;
}

} // namespace

KSUIAnimationFadeLockscreenToAlert::KSUIAnimationFadeLockscreenToAlert(
    std::shared_ptr<KSWorkspaceTransitionRequest> request)
    : KSUIPluginAlertFadeInAnimationController(std::move(request)),
      _lockScreenViewController(lockScreenToDeactivate(*transitionRequest())) {}

KSUIAnimationFadeLockscreenToAlert::~KSUIAnimationFadeLockscreenToAlert() {
    if (const auto view = _lockScreenViewController->viewIfLoaded()) {
        view->setHidden(false);
    }
}

void KSUIAnimationFadeLockscreenToAlert::_prepareAnimation() {
    _alertIsTransparent = alert()->hasTranslucentBackground();
    _watchAlertAnimatingItself();
    _statusBarHiding.begin(_animationIdentifier());
    // The fake status bar starts in the lock screen's style.
    KSAlertAnimationConfigureFakeStatusBar(_lockScreenViewController->effectiveStatusBarStyleRequest());
    KSAlertAnimationSetFakeStatusBarVisible(false);
}

void KSUIAnimationFadeLockscreenToAlert::startAnimation() {
    const auto display = alert()->display();
    std::weak_ptr<KSUIAnimationFadeLockscreenToAlert> weakSelf = sharedFromThis<KSUIAnimationFadeLockscreenToAlert>();
    auto fadeFinished = [weakSelf] {
        if (const auto self = weakSelf.lock()) self->_fadeAnimationFinished();
    };
    if (_alertIsTransparent) {
        const auto fadeAlert = alert();
        KSAlertAnimationStandardFade(
            animationDuration(), 0,
            [fadeAlert, display] {
                KSAlertAnimationSetWallpaperTunnel(fadeAlert, true);
                if (display) display->setAlpha(1);
            },
            std::move(fadeFinished));
    } else {
        if (display) display->setAlpha(0);
        _needsLockScreenAlphaRestoredOnCompletion = true;
        const auto lockScreenView = _lockScreenViewController->viewIfLoaded();
        KSAlertAnimationStandardFade(
            animationDuration(), 0,
            [display, lockScreenView] {
                if (display) display->setAlpha(1);
                if (lockScreenView) lockScreenView->setAlpha(0);
            },
            std::move(fadeFinished));
    }
    // It crosses over to the alert's style.
    KSAlertAnimationSetFakeStatusBarVisible(true);
    KSAlertAnimationRestyleFakeStatusBar(alert()->effectiveStatusBarStyleRequest(), animationDuration());
    KSAlertAnimationHandOffAlertItems();
}

void KSUIAnimationFadeLockscreenToAlert::_cleanupAnimation() {
    const auto lockScreenView = _lockScreenViewController->viewIfLoaded();
    if (_needsLockScreenAlphaRestoredOnCompletion && lockScreenView) {
        lockScreenView->setAlpha(1);
    }
    KSAlertAnimationRemoveFakeStatusBar();
    _statusBarHiding.end();
    KSUIPluginAlertFadeInAnimationController::_cleanupAnimation();
}
