#pragma once

#include "animations/KSUIAnimationZoomApp.h"

#include <memory>
#include <optional>

class KSAlert;
class KSIconAnimator;
class KSLockToAppStatusBarAnimator;
class KSWindowSelfHostWrapper;
class TKView;

// What the two unlocks to the home screen share: a picture of the lock
// screen's window, at full size, sinks into the middle of the home screen as
// the icons fly in around it (with reduced motion it fades against the home
// screen instead), while the status bar hands over from the lock screen's to
// the home screen's. The picture is the lock screen window's own content,
// hosted in the home screen for the animation. The animation ends when the
// icons have landed. Main queue only.
class KSUIAnimationZoomDownFromLockToHome : public KSUIAnimationZoomApp {
public:
    // The requester under which the lock screen's window is hosted.
    static constexpr const char* kHostRequester = "KSUIAnimationZoomDownLockScreenToHome";
    // How far away the picture starts, as a scale of its frame.
    static constexpr double kDistantScale = 0.26;

    // The icon animator's central animation: its duration and delay.
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

    const std::shared_ptr<KSIconAnimator>& iconAnimator() const { return _iconAnimator; }
    // The picture of the lock screen that sinks into the home screen.
    const std::shared_ptr<TKView>& viewToAnimate() const { return _viewToAnimate; }
    const std::shared_ptr<KSLockToAppStatusBarAnimator>& statusBarAnimator() const {
        return _statusBarAnimator;
    }
    // The lock-screen alert the request takes down.
    const std::shared_ptr<KSAlert>& dismissingAlert() const { return _dismissingAlert; }

    void startAnimation() override;

protected:
    // The request must take an alert down (a programming error otherwise).
    explicit KSUIAnimationZoomDownFromLockToHome(
        std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest);

    // A modal banner stays.
    bool _shouldDismissBanner() const override;
    void _prepareAnimation() override;
    void _cleanupAnimation() override;

    // The cover's zoom: the picture below the icons, in one phase.
    virtual bool _zoomsBelowIcons() const = 0;

private:
    std::shared_ptr<KSIconAnimator> _makeIconAnimator() const;
    // From the start of the zoom to the picture's arrival in the grid; none
    // for an animator without a picture of its own (the fade's completion
    // comes in time).
    std::optional<double> _pictureLandingDuration() const;
    // The first end of the zoom ends the animation.
    void _noteZoomEnded(bool finished);

    std::shared_ptr<KSAlert> _dismissingAlert;
    std::shared_ptr<KSLockToAppStatusBarAnimator> _statusBarAnimator;
    std::shared_ptr<KSIconAnimator> _iconAnimator;
    std::shared_ptr<KSWindowSelfHostWrapper> _alertWindowHostWrapper;
    std::shared_ptr<TKView> _viewToAnimate;
};

// The older lock screen to the home screen, after an unlock.
class KSUIAnimationZoomDownLockScreenToHome final : public KSUIAnimationZoomDownFromLockToHome {
public:
    explicit KSUIAnimationZoomDownLockScreenToHome(
        std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest)
        : KSUIAnimationZoomDownFromLockToHome(std::move(transitionRequest)) {}

protected:
    bool _zoomsBelowIcons() const override { return false; }
};
