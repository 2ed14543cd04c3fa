#pragma once

#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "animations/KSUIMainScreenAnimationController.h"

#include "graphics/InterfaceOrientation.h"
#include "sillwork/SWTimingFunction.h"

#include <memory>
#include <optional>
#include <vector>

class KSAlert;
class KSAppStatusBarSettingsAssertion;
class KSDisableAppStatusBarAlphaChangesAssertion;
class KSSecureWindow;
class SWUIAnimationFactory;
class TKView;
class WKSceneHostView;

// An alert (the lock screen too) leaves the main screen while an
// application comes up in its place, seen through a host view of its main
// scene in a window of its own above the lock screen. It waits for the
// activating applications to finish launching, carries a fake status bar of
// its own in the orientation the application comes up in, and switches the
// wallpaper from the lock screen's look to the home screen's before it
// reports that it is done. Main queue only.
class KSUIAnimationFadeAlertToHostedApp final : public KSUIMainScreenAnimationController {
public:
    static constexpr const char* kWindowDebugName = "AlertToPhone";
    static constexpr double kDuration = 0.35;
    static constexpr double kDelay = 0.15;
    // Each of a translucent application's two fades, and the status bar's step.
    static constexpr double kHalfDuration = 0.175;
    static constexpr std::int64_t kWallpaperPriority = 2;

    explicit KSUIAnimationFadeAlertToHostedApp(std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest);
    ~KSUIAnimationFadeAlertToHostedApp() override;

    // 0.35 s after 0.15 s, on the curve below.
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;
    static bool _shouldAnimateWallpaper() { return true; }

    const std::shared_ptr<KSAlert>& _deactivatingAlert() const { return _deactivatingAlertValue; }
    const std::shared_ptr<WKSceneHostView>& viewToAnimate() const { return _viewToAnimate; }
    TKInterfaceOrientation launchingOrientation() const { return _launchingOrientation; }
    bool appIsTranslucent() const { return _appIsTranslucent; }
    bool reallyFinishedAnimating() const { return _reallyFinishedAnimatingFlag; }
    const std::shared_ptr<TKView>& fakeStatusBarViewContainer() const { return _fakeStatusBarViewContainer; }
    const std::shared_ptr<KSAppStatusBarSettingsAssertion>& hideStatusBarAssertion() const {
        return _hideStatusBar.assertion();
    }
    const std::shared_ptr<KSDisableAppStatusBarAlphaChangesAssertion>& disableStatusBarAlphaChangeAssertion() const {
        return _disableStatusBarAlphaChangeAssertion;
    }
    // Every activating application is ACTIVATED or NOT RUNNING (none: true).
    bool areApplicationLaunchesFinished() const;

protected:
    std::shared_ptr<TKWindow> _getTransitionWindow() const override;
    void _setHidden(bool hidden) override;
    std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>> _animationProgressDependencies() const override;
    bool _waitsForApplicationActivationIfNecessary() const override { return true; }
    void _prepareAnimation() override;
    void startAnimation() override;
    void _applicationDependencyStateChanged() override;
    void _noteAnimationDidFinish() override;
    void _cleanupAnimation() override;
    void _removeWallpaperAnimationPriorityWithFactory(const std::shared_ptr<SWUIAnimationFactory>& factory) override;

private:
    std::shared_ptr<SWUIAnimationFactory> _factoryWithDuration(double duration) const;
    void _reallyFinishedAnimating();
    void _maybeReportAnimationFinished();
    void _setupFakeStatusBarIfNecessary();
    void _showFakeStatusBarIfNecessary();
    void _removeFakeStatusBarIfNecessary();
    void _endHostingAndAssertions();

    mutable std::shared_ptr<KSSecureWindow> _transitionWindow;
    const std::shared_ptr<KSAlert> _deactivatingAlertValue;
    std::shared_ptr<WKSceneHostView> _viewToAnimate;
    bool _reallyFinishedAnimatingFlag = false;
    std::shared_ptr<KSDisableAppStatusBarAlphaChangesAssertion> _disableStatusBarAlphaChangeAssertion;
    KSAlertAnimationStatusBarHiding _hideStatusBar;
    TKInterfaceOrientation _launchingOrientation = TKInterfaceOrientation::Portrait;
    std::shared_ptr<TKView> _fakeStatusBarViewContainer;
    bool _appIsTranslucent = false;

    static SWTimingFunction _animationTimingFunction();
};
