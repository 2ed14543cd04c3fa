#pragma once

#include "animations/KSUIMainScreenAnimationController.h"

#include <memory>

class KSAlert;
class KSLockToAppStatusBarAnimator;
class SWAnimationSettings;

// The lock-screen controller that goes away fades out, its status bar hands
// over to the home screen's, and then the home screen's content is restored
// and its icons come back in. A legacy lock screen whose current page is
// transparent goes at once, without the fade. Main thread only.
class KSUIAnimationFadeAlertToKestrine final : public KSUIMainScreenAnimationController {
public:
    static constexpr double kFadeDuration = 0.25;
    static constexpr double kSettingsDuration = 0.75;
    static constexpr double kNoFadeSettingsDuration = 0.5;

    explicit KSUIAnimationFadeAlertToKestrine(std::shared_ptr<KSWorkspaceTransitionRequest> request);

    // 0.75 s, although the fade itself lasts 0.25 s before the home content
    // is restored; 0.5 s without the fade.
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;
    const std::shared_ptr<KSLockToAppStatusBarAnimator>& statusBarAnimator() const { return _statusBarAnimator; }

protected:
    void _prepareAnimation() override;
    void startAnimation() override;

private:
    const std::shared_ptr<KSAlert> _fromAlert;
    std::shared_ptr<KSLockToAppStatusBarAnimator> _statusBarAnimator;
    bool _needsAnimatedFade = true;
};
