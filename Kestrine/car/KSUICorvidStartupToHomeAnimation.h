#pragma once

#include "car/KSUICorvidStartupAnimation.h"

#include <memory>

class KSIconAnimator;
class TKStatusBarView;

// A lock-out screen (or nothing) to the car launcher: the lock-out screen
// fades, the launcher's icons fly in from beyond the screen and the status
// bar's separator comes back. It draws in the car's launcher window and ends
// when the icons have landed. Main queue only.
class KSUICorvidStartupToHomeAnimation final : public KSUICorvidStartupAnimation {
public:
    static constexpr double kDistantScale = 0.26;
    static constexpr double kFadeOutDuration = 0.3;

    KSUICorvidStartupToHomeAnimation(std::shared_ptr<TKView> fromLockoutView,
                                     std::shared_ptr<KSCorvidScreenController> corvidScreenController);

    const std::shared_ptr<KSIconAnimator>& iconAnimator() const { return _iconAnimator; }
    // The copy of the car status bar that slides in from the driver's edge.
    const std::shared_ptr<TKStatusBarView>& fakeStatusBar() const { return _fakeStatusBar; }
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;
    void startAnimation() override;

protected:
    std::shared_ptr<TKWindow> _getTransitionWindow() const override;
    void _prepareAnimation() override;
    void __startAnimation() override;
    void _abortAnimation() override;
    void _cleanupAnimation() override;

private:
    // Runs once, from the abort or the clean-up.
    void _cleanupEverything();

    std::shared_ptr<KSIconAnimator> _iconAnimator;
    std::shared_ptr<TKStatusBarView> _fakeStatusBar;
    bool _finishedCleanup = false;
};
