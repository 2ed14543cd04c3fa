#pragma once

#include "backlight/KSBacklightChangeSource.h"

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>

class KSActiveInterfaceOrientationFollowingWindow;
class TKView;

// The screen fade to black around the backlight. A fade-out ramps the
// backlight down while a black overlay fades in over everything in a window
// of its own ("FadeWindow"), and tells its caller when the screen is dark.
// Fade-ins are not run here yet, so none is ever in progress. A registry
// singleton; main thread only.
class KSScreenFadeAnimationController final : public Object {
public:
    static constexpr const char* kFadeWindowName = "FadeWindow";

    static std::shared_ptr<KSScreenFadeAnimationController> sharedInstance();
    static std::shared_ptr<KSScreenFadeAnimationController> sharedInstanceIfExists();
    ~KSScreenFadeAnimationController() override;

    // The fade animation settings' backlight fade duration divided by the
    // speed for the source and direction: lift to wake (source 20) runs at
    // its multiplier, and a fade-in also at the fade-in multiplier.
    static double backlightFadeDurationForSourceIsFadeIn(KSBacklightChangeSource source, bool isFadeIn);

    bool isFadeOutAnimationInProgress() const { return _fadeWindow && _animatingForFadeOut; }
    bool isFadeInAnimationInProgress() const { return false; }
    bool isFadeInAnimationInProgressForSource(KSBacklightChangeSource source) const {
        return isFadeInAnimationInProgress() && _lastBacklightChangeSource == source;
    }

    // Fades the screen to black for the source. The completion runs once:
    // when the fade ends, when it is cut short (the backlight reached off, or
    // `interruptFadeOutIfNeeded`), or when a newer fade-out replaces it.
    void fadeOutForSourceCompletion(KSBacklightChangeSource source, std::function<void()> completion);
    // Cuts a running fade-out short; answers whether one was running.
    bool interruptFadeOutIfNeeded();

    // The window of the running fade; none while idle.
    const std::shared_ptr<KSActiveInterfaceOrientationFollowingWindow>& fadeWindow() const { return _fadeWindow; }
    const std::shared_ptr<TKView>& overlayView() const { return _overlayView; }

private:
    void _createFadeWindowIfNecessary();
    void _startFadeOutAnimations();
    void _handleFadeOutCompletionIfNecessary();
    void _cleanUpInterruptedFadeOut();
    void _runFadeOutCompletion();
    void _tearDownFadeWindow();

    std::shared_ptr<KSActiveInterfaceOrientationFollowingWindow> _fadeWindow;
    std::shared_ptr<TKView> _overlayView;
    std::function<void()> _fadeOutCompletionBlock;
    std::uint32_t _animationToken = 0;
    KSBacklightChangeSource _lastBacklightChangeSource = KSBacklightChangeSourceInvalid;
    bool _animatingForFadeOut = false;
    bool _animatingOverlay = false;
};
