#pragma once

#include "animations/KSUIMainScreenAnimationController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KSAlert;
class KSAppStatusBarSettingsAssertion;
class KSLockScreenViewController;
class KSSceneLayoutAnimationWrapperView;
class KSUILockScreenNotificationAnimationHandler;
class KSWindowSelfHostWrapper;
class SWUIAnimationFactory;
class TKView;

// The lock screen into one or more applications, after an unlock: the
// applications' layout comes in from a large scale down to its place while
// the lock screen fades away. The applications are shown as pictures unless
// one must be seen live; once every one has activated they cross-fade to
// their live content. A floating picture-in-picture window zooms with them,
// and the older lock screen's notification choreography, when it lists
// notifications, leads the zoom. It plays in a window of its own just above
// the lock screen. It ends once the zoom, the cross-fade (or an application
// that stopped running) and the notification choreography are done.
// Main queue only.
class KSUIAnimationLockScreenToAppZoomIn : public KSUIMainScreenAnimationController {
public:
    static constexpr const char* kWindowDebugName = "LockScreenToAppZoomIn";
    static constexpr const char* kKeyboardSuppressionReason = "LockScreenToAppZoomIn";
    static constexpr const char* kFirstRunSetupBundleIdentifier = "com.orvane.mauvelgreetel";
    static constexpr double kDuration = 0.5;
    static constexpr double kZoomScale = 5.0;
    static constexpr double kLockScreenFadeDuration = 1.0 / 3.0;
    static constexpr double kStatusBarFadeDuration = 0.25;
    static constexpr double kCrossfadeDuration = 0.35;
    // The level of the assertion that hides the applications' status bar while zooming.
    static constexpr unsigned kHideStatusBarAssertionLevel = 5;

    // The request must take an alert down (a programming error otherwise).
    explicit KSUIAnimationLockScreenToAppZoomIn(
        std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest);
    ~KSUIAnimationLockScreenToAppZoomIn() override;

    // The scale the applications start from: 5, or 1 with reduced motion.
    virtual double initialAppViewScale() const;
    // 0.5 s; with reduced motion the reduced-motion settings' central animation.
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;
    // Only between the zoom's end and the activation, with no application shown live.
    bool isReasonableMomentToInterrupt() const override;

    const std::shared_ptr<KSAlert>& fromAlert() const { return _fromAlert; }
    const std::shared_ptr<TKView>& viewToAnimate() const { return _viewToAnimate; }
    const std::shared_ptr<KSSceneLayoutAnimationWrapperView>& animationWrapperView() const {
        return _animationWrapperView;
    }
    const std::vector<std::string>& appsRequiringHostView() const { return _appsRequiringHostView; }
    const std::shared_ptr<KSUILockScreenNotificationAnimationHandler>& notificationAnimationHandler() const {
        return _notificationAnimationHandler;
    }
    const std::shared_ptr<KSAppStatusBarSettingsAssertion>& hideStatusBarAssertion() const {
        return _hideStatusBarAssertion;
    }
    bool finishedZooming() const { return _finishedZooming; }
    bool finishedActivating() const { return _finishedActivating; }
    bool finishedCrossfadingToHostView() const { return _finishedCrossfadingToHostView; }
    bool finishedNotificationAnimations() const { return _finishedNotificationAnimations; }

    // The window every unlock into applications plays in.
    static std::shared_ptr<TKWindow> transitionWindow();

    void startAnimation() override;

protected:
    std::shared_ptr<TKWindow> _getTransitionWindow() const override;
    bool _shouldDismissBanner() const override { return false; }
    void _setHidden(bool hidden) override;
    bool _waitsForApplicationActivationIfNecessary() const override {
        return !_appsRequiringHostView.empty();
    }
    std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>>
    _animationProgressDependencies() const override;
    void _willSetupStartDependencies() override;
    void _prepareAnimation() override;
    void _cleanupAnimation() override;
    void _applicationDependencyStateChanged() override;
    void _removeWallpaperAnimationPriorityWithFactory(
        const std::shared_ptr<SWUIAnimationFactory>& factory) override;

private:
    void _doAnimation(std::function<void(bool)> completion);
    void _finishedZoomingAnimation();
    void _noteNotificationAnimationsDidFinish();
    void _maybeStartCrossfade();
    void _noteContextHostCrossfadeDidFinish();
    void _maybeReportAnimationFinished();
    // The older lock screen being taken down, else nullptr.
    std::shared_ptr<KSLockScreenViewController> _lockScreenViewController() const;

    std::shared_ptr<KSAlert> _fromAlert;
    std::shared_ptr<KSSceneLayoutAnimationWrapperView> _animationWrapperView;
    std::shared_ptr<KSWindowSelfHostWrapper> _pipWindowWrapper;
    std::shared_ptr<TKView> _viewToAnimate;
    std::vector<std::string> _appsRequiringHostView;
    bool _finishedZooming = false;
    bool _finishedActivating = false;
    bool _finishedCrossfadingToHostView = false;
    bool _finishedNotificationAnimations = true;
    bool _startedCrossfade = false;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _hideStatusBarAssertion;
    std::shared_ptr<KSUILockScreenNotificationAnimationHandler> _notificationAnimationHandler;
};

// The same, without the zoom: the applications cross-fade in at their size
// (the camera opened from the lock screen's corner).
class KSUIAnimationLockScreenToAppCrossfade final : public KSUIAnimationLockScreenToAppZoomIn {
public:
    using KSUIAnimationLockScreenToAppZoomIn::KSUIAnimationLockScreenToAppZoomIn;

    double initialAppViewScale() const override { return 1.0; }
};
