/*
 * Fades a plugin alert in over the home screen, choosing the fade by whether the alert is
 * translucent, has its wallpaper tunnel open or is already animating itself. Each path ends in the
 * same completion, and the alert's own animation is watched separately.
 */
#include "alerts/KSUIAnimationFadeHomeToPluginAlert.h"

#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "alerts/KSAlertView.h"
#include "alerts/KSUIFullscreenAlertAdapter.h"

#include "dispatch/DispatchQueue.h"

KSUIAnimationFadeHomeToPluginAlert::KSUIAnimationFadeHomeToPluginAlert(
    std::shared_ptr<KSWorkspaceTransitionRequest> request)
    : KSUIPluginAlertFadeInAnimationController(std::move(request)) {
    _alertIsTransparent = alert()->hasTranslucentBackground();
}

void KSUIAnimationFadeHomeToPluginAlert::startAnimation() {
    const auto display = alert()->display();
    const bool animatingItself = alert()->isCurrentlyAnimatingActivation();
    std::weak_ptr<KSUIAnimationFadeHomeToPluginAlert> weakSelf = sharedFromThis<KSUIAnimationFadeHomeToPluginAlert>();
    auto fadeFinished = [weakSelf] {
        if (const auto self = weakSelf.lock()) self->_fadeAnimationFinished();
    };
    const auto fadeDisplayIn = [display] {
        if (display) display->setAlpha(1);
    };
    // A translucent alert with a closed tunnel fades in by opening it; its display alpha is not
    // touched.
    if (_alertIsTransparent && !alert()->isWallpaperTunnelActive()) {
        const auto fadeAlert = alert();
        KSAlertAnimationStandardFade(animationDuration(), 0,
                                     [fadeAlert] { KSAlertAnimationSetWallpaperTunnel(fadeAlert, true); },
                                     std::move(fadeFinished));
    } else if (_alertIsTransparent && animatingItself) {
        // Nothing is left to fade, but the completion is queued rather than called, so the watch
        // below is in place before it runs.
        DispatchQueue::main()->async(std::move(fadeFinished));
    } else {
        // Only an opaque alert is reset to 0. A translucent one with its tunnel open keeps its
        // present alpha and goes to 1 from there.
        if (!_alertIsTransparent && display) {
            display->setAlpha(0);
        }
        KSAlertAnimationStandardFade(animationDuration(), 0, fadeDisplayIn, std::move(fadeFinished));
    }
    _watchAlertAnimatingItself();
    KSAlertAnimationHandOffAlertItems();
}
