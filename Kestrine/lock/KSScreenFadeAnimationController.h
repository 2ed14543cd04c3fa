#pragma once

#include "workspace/KSBacklightChangeSource.h"

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class KSActiveInterfaceOrientationFollowingWindow;
class KSAnimationSettings;
class KSAppStatusBarSettingsAssertion;
class KSFadeAnimationSettings;
class KSLockScreenDateView;
class KSScreenFadeAnimationController;
class TKColor;
class TKView;

// A lock screen whose views the fade hides while the screen comes on, and
// shows again once it is lit. The requester is always "ScreenFadeAnimation".
class KSScreenFadeAnimationControllerDelegate {
public:
    virtual ~KSScreenFadeAnimationControllerDelegate() = default;
    virtual void screenFadeAnimationControllerSetRelevantViewsHiddenForRequester(
        KSScreenFadeAnimationController& controller, bool hidden, const std::string& requester) = 0;
};

// The screen fades around the backlight, in a window of their own
// ("FadeWindow"). A fade-out ramps the backlight down while a black overlay
// fades in over everything. A fade-in is prepared by the lock screen before
// the backlight comes on: the overlay covers the lock screen, whose own
// views and date are hidden while a copy of the date fades in, the wallpaper
// settles from a slight zoom and the status bar is held hidden; then the
// backlight ramps up while the overlay fades away. Each fade tells its caller
// once when it is done. A registry singleton; main thread only.
class KSScreenFadeAnimationController final : public Object {
public:
    static constexpr const char* kFadeWindowName = "FadeWindow";
    static constexpr const char* kRelevantViewsRequester = "ScreenFadeAnimation";
    static constexpr const char* kStatusBarAssertionReason = "screenFadeAnimationController";
    static constexpr unsigned kStatusBarAssertionLevel = 5;

    static std::shared_ptr<KSScreenFadeAnimationController> create();
    // Use sharedInstance: it also starts following the assistant.
    KSScreenFadeAnimationController() = default;
    ~KSScreenFadeAnimationController() override;

    // The fade animation settings' backlight fade duration divided by the
    // speed for the source and direction: lift to wake (source 20) runs at
    // its multiplier, and a fade-in also at the fade-in multiplier.
    static double backlightFadeDurationForSourceIsFadeIn(KSBacklightChangeSource source, bool isFadeIn);

    bool isFadeOutAnimationInProgress() const { return _fadeWindow && _animatingForFadeOut; }
    // While a fade-in is being prepared or runs.
    bool isFadeInAnimationInProgress() const {
        return _fadeWindow && (_preparingToAnimateFadeIn || _animatingForFadeIn);
    }
    bool isFadeInAnimationInProgressForSource(KSBacklightChangeSource source) const {
        return isFadeInAnimationInProgress() && _lastBacklightChangeSource == source;
    }

    // Prepares the screen to come on to the lock screen for the source: cuts
    // a fade-out short, ends an earlier fade-in for its caller, and, unless a
    // fade-out was cut short (the screen is partly lit and shows the lock
    // screen already), blacks the screen out over a copy of `existingDateView`
    // (nullptr: none) and hides the lock screen's views and status bar. The
    // fade itself starts at once, or when the backlight comes up if the
    // screen is blanked. The time, date and status bar end at the given
    // alphas. The completion runs once: when the fade-in ends, is cut short
    // by a fade-out or by the UI unlocking (the lock screen leaves; the
    // screen is then fully lit), or is replaced by another fade-in.
    void prepareToFadeInForSourceTimeAlphaDateAlphaStatusBarAlphaDelegateExistingDateViewCompletion(
        KSBacklightChangeSource source, double timeAlpha, double dateAlpha, double statusBarAlpha,
        const std::shared_ptr<KSScreenFadeAnimationControllerDelegate>& delegate,
        const std::shared_ptr<KSLockScreenDateView>& existingDateView, std::function<void()> completion);

    // Fades the screen to black for the source, cutting a fade-in short. The
    // completion runs once: when the fade ends, when it is cut short (the
    // backlight reached off, or `interruptFadeOutIfNeeded`), or when a newer
    // fade-out or a fade-in replaces it.
    void fadeOutForSourceCompletion(KSBacklightChangeSource source, std::function<void()> completion);
    // Cuts a running fade-out short; answers whether one was running.
    bool interruptFadeOutIfNeeded();

    // Moves the copied date by the offsets from where it was placed, as the
    // lock screen's content slides during a fade-in; on a tablet the offsets
    // follow the interface orientation.
    void updateDateFrameHorizontalOffsetVerticalOffset(double horizontalOffset, double verticalOffset);
    // Stops a running move of the copied date where it is shown now.
    void abortAnimatedDateFrameChange();
    // The lock screen's passcode page comes up over its date: the copied
    // date goes at once and the real one is shown again, while the rest of
    // the fade runs on.
    void dropFakeDateView();

    // The window of the running fade; none while idle.
    const std::shared_ptr<KSActiveInterfaceOrientationFollowingWindow>& fadeWindow() const {
        return _fadeWindow;
    }
    const std::shared_ptr<TKView>& overlayView() const { return _overlayView; }
    // The copy of the lock screen's date shown during a fade-in.
    const std::shared_ptr<KSLockScreenDateView>& fakeFadeAnimationDateView() const {
        return _fakeFadeAnimationDateView;
    }
    double finalTimeAlpha() const { return _finalTimeAlpha; }
    double finalDateAlpha() const { return _finalDateAlpha; }
    double finalStatusBarAlpha() const { return _finalStatusBarAlpha; }
    const std::shared_ptr<KSAppStatusBarSettingsAssertion>& statusBarAssertion() const {
        return _statusBarAssertion;
    }

private:
    static std::shared_ptr<KSFadeAnimationSettings> _fadeSettings();
    // The speed written into every layer setting of the shared fade settings,
    // which are answered.
    static std::shared_ptr<KSFadeAnimationSettings>
    _animationSettingsForSourceIsFadeIn(KSBacklightChangeSource source, bool isFadeIn);
    void _createFadeWindowIfNecessaryForFadeIn(bool isFadeIn);
    void _placeOverlay();
    void _makeFakeDateViewFrom(const std::shared_ptr<KSLockScreenDateView>& dateView);
    void _startFadeInIfNecessary();
    void _stopObservingBacklightActivation();
    void _startFadeAnimationsForFadeIn(bool isFadeIn,
                                       const std::shared_ptr<KSFadeAnimationSettings>& settings);
    void _animateLayer(const std::shared_ptr<KSAnimationSettings>& settings, unsigned long options,
                       std::function<void()> actions, bool KSScreenFadeAnimationController::*flag,
                       bool isFadeIn);
    void _handleAnimationCompletionIfNecessaryForFadeIn(bool isFadeIn);
    void _cleanUpInterruptedFadeForFadeIn(bool isFadeIn);
    void _runFadeInCompletion();
    void _runFadeOutCompletion();
    void _dropStatusBarAssertion();
    void _showRelevantViews(bool shown);
    void _tearDownFadeWindow();
    // Unlocking ends a fade-in at once, with the screen fully lit.
    void _uiDidUnlock();
    // The assistant coming up over the lock screen takes the copied time away.
    void _assistantVisibilityDidChange();
    // Black, or white while colours are inverted.
    static std::shared_ptr<const TKColor> _overlayColor();

    std::shared_ptr<KSActiveInterfaceOrientationFollowingWindow> _fadeWindow;
    std::shared_ptr<TKView> _overlayView;
    std::shared_ptr<KSLockScreenDateView> _fakeFadeAnimationDateView;
    double _originalDateLeftEdge = 0;
    double _originalDateBottomEdge = 0;
    double _finalTimeAlpha = 0;
    double _finalDateAlpha = 0;
    double _finalStatusBarAlpha = 0;
    std::shared_ptr<KSScreenFadeAnimationControllerDelegate> _delegate;
    std::shared_ptr<TKView> _realDateView;
    bool _preparingToAnimateFadeIn = false;
    bool _animatingForFadeIn = false;
    bool _animatingForFadeOut = false;
    std::uint32_t _animationToken = 0;
    std::function<void()> _fadeInCompletionBlock;
    std::function<void()> _fadeOutCompletionBlock;
    bool _animatingDateTime = false;
    bool _animatingWallpaper = false;
    bool _animatingOverlay = false;
    bool _animatingContent = false;
    KSBacklightChangeSource _lastBacklightChangeSource = KSBacklightChangeSourceInvalid;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _statusBarAssertion;
    std::shared_ptr<Object> _backlightActivationObserver;
    std::shared_ptr<Object> _assistantVisibilityObserver;
    std::shared_ptr<Object> _lockStateObserver;
    std::shared_ptr<Object> _invertColorsObserver;
};
