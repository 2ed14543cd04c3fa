#pragma once

#include "animations/KSUIMainScreenAnimationController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSLockScreenClippedSlideController;
class KSLockScreenViewControllerBase;
class KSSceneLayoutAnimationWrapperView;

// The lock screen sliding vertically over the applications when the device
// locks (style 1), or off them when it unlocks (style 0): the applications
// show through a clipping view that follows the lock screen's edge. An
// unlock from the notification list slides as the notification centre goes
// up. An unlock finishes only once the slide has ended and the activating
// applications have launched (an application counts once it is activated
// or has stopped running). The request must activate or deactivate a lock
// screen, not both and not neither. Main queue only.
class KSUILockscreenSlideAnimationController final : public KSUIMainScreenAnimationController {
public:
    static constexpr int kTransitionStyleDeactivating = 0;
    static constexpr int kTransitionStyleActivating = 1;
    static constexpr double kDefaultAnimationDuration = 0.4;

    // The lock screen's grabbers stay hidden under this name while the
    // notification centre leads the slide.
    static constexpr const char* kNotificationCenterSlideRequester = "AnimatingNCOnLSToApp";

    explicit KSUILockscreenSlideAnimationController(
        std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest);
    ~KSUILockscreenSlideAnimationController() override;

    int transitionStyle() const { return _transitionStyle; }
    const std::shared_ptr<KSLockScreenViewControllerBase>& lockscreenViewController() const {
        return _lockscreenViewController;
    }
    // Set when the animation is prepared: the notification centre's
    // transition time for an unlock from the notification list; else 0.4 s,
    // or the leaving application's own animation duration when it has one.
    double animationDuration() const { return _animationDuration; }
    // An unlocking application comes from the control centre, or from the
    // notification list.
    bool fromCC() const { return _fromCC; }
    bool fromNC() const { return _fromNC; }
    // The applications to show live rather than as pictures, and whether the
    // transition waits for them to activate: an unlock into one not running yet.
    const std::vector<std::string>& appsNeedingContextHosting() const { return _appsNeedingContextHosting; }
    bool waitForAppActivationForContextHostView() const { return _waitForAppActivationForContextHostView; }
    const std::unique_ptr<KSLockScreenClippedSlideController>& lockscreenClippedSlideController() const {
        return _lockscreenClippedSlideController;
    }
    // The applications' picture the slide uncovers or covers; made when the
    // animation is prepared, while the layout transition runs.
    const std::shared_ptr<KSSceneLayoutAnimationWrapperView>& animationWrapperView() const {
        return _animationWrapperView;
    }
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

    Value::Dictionary _customizedDescriptionProperties() const override;

protected:
    std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>>
    _animationProgressDependencies() const override;
    void _willSetupStartDependencies() override;
    bool _waitsForApplicationActivationIfNecessary() const override {
        return !_appsNeedingContextHosting.empty() && _waitForAppActivationForContextHostView;
    }
    void _prepareAnimation() override;
    void startAnimation() override;
    void _applicationDependencyStateChanged() override;
    void _cleanupAnimation() override;

private:
    void _finishedSliding();
    bool areApplicationLaunchesFinished() const;
    void _maybeReportAnimationFinished();
    void _setGrabbersHiddenForNotificationCenterSlide(bool hidden) const;

    int _transitionStyle = kTransitionStyleDeactivating;
    std::shared_ptr<KSLockScreenViewControllerBase> _lockscreenViewController;
    std::unique_ptr<KSLockScreenClippedSlideController> _lockscreenClippedSlideController;
    std::shared_ptr<KSSceneLayoutAnimationWrapperView> _animationWrapperView;
    double _animationDuration = kDefaultAnimationDuration;
    bool _fromCC = false;
    bool _fromNC = false;
    std::vector<std::string> _appsNeedingContextHosting;
    bool _waitForAppActivationForContextHostView = false;
    bool _finishedSlidingFlag = false;
    bool _reportedFinished = false;
};
