#pragma once

#include "animations/KSUIMainScreenAnimationController.h"

#include <memory>

class KSUIFullscreenAlertAdapter;
class Object;
class SWAnimationSettings;

// The common part of the fades that bring a full-screen plug-in alert on
// screen: they finish once both their own fade has ended and the adapter's
// plug-in view has animated itself in ("KSAlertAnimationInEndedNotification"
// from the adapter), whichever comes last, and then dismiss the overlays.
// Main thread only.
class KSUIPluginAlertFadeInAnimationController : public KSUIMainScreenAnimationController {
public:
    // The request's alert to activate must be a KSUIFullscreenAlertAdapter.
    explicit KSUIPluginAlertFadeInAnimationController(std::shared_ptr<KSWorkspaceTransitionRequest> request);
    ~KSUIPluginAlertFadeInAnimationController() override;

    // 0.3 s, no delay, default timing.
    TimeInterval animationDuration() const;
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

    const std::shared_ptr<KSUIFullscreenAlertAdapter>& alert() const { return _alert; }
    bool alertIsTransparent() const { return _alertIsTransparent; }
    bool alertViewIsAnimatingItself() const { return _alertViewIsAnimatingItself; }
    bool finishedPrimaryFadeAnimation() const { return _finishedPrimaryFadeAnimation; }

protected:
    // Takes the adapter's answer now and, while it animates itself, waits for it.
    void _watchAlertAnimatingItself();
    void _fadeAnimationFinished();
    void _alertViewFinishedAnimatingItself();
    void _evaluateTotalAnimationCompletion();
    void _animationFinished();
    void _stopObserving();
    void _cleanupAnimation() override;

    bool _alertIsTransparent = false;

private:
    const std::shared_ptr<KSUIFullscreenAlertAdapter> _alert;
    std::shared_ptr<Object> _animationInEndedObservation;
    bool _alertViewIsAnimatingItself = false;
    bool _finishedPrimaryFadeAnimation = false;
    bool _finished = false;
};
