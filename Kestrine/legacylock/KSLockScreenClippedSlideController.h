#pragma once

#include <functional>
#include <memory>

class KSAppStatusBarSettingsAssertion;
class KSDisableAppStatusBarAlphaChangesAssertion;
class KSFakeStatusBarView;
class KSLockScreenViewControllerBase;
class TKView;

// Slides the lock screen up off the screen (a reveal, transition 0) or back
// down over it (a cover, any other transition) while a view fixed in place
// shows through the strip the lock screen uncovers. A step value is the
// vertical offset: 0 at rest, minus the lock screen's height fully slid up.
// While it runs the real status bar's alpha is frozen, and with a fake
// status bar (or when asked) the real one is hidden. Made for one
// transition; it cleans up when the transition ends, or when its owner says
// so in manual mode, and in any case when it goes. Main thread only.
class KSLockScreenClippedSlideController {
public:
    using Stepper = std::function<void(double y)>;
    using Completion = std::function<void(bool finished)>;
    // Decides when, and inside which animation, the stepper and the completion run.
    using Animator = std::function<void(const Stepper& stepper, const Completion& completion)>;

    static constexpr int kTransitionReveal = 0;

    explicit KSLockScreenClippedSlideController(std::shared_ptr<KSLockScreenViewControllerBase> lockScreenViewController);
    ~KSLockScreenClippedSlideController();
    KSLockScreenClippedSlideController(const KSLockScreenClippedSlideController&) = delete;
    KSLockScreenClippedSlideController& operator=(const KSLockScreenClippedSlideController&) = delete;

    const std::shared_ptr<TKView>& clippingView() const { return _clippingView; }
    const std::shared_ptr<TKView>& viewToClip() const { return _viewToClip; }
    void setViewToClip(std::shared_ptr<TKView> view);
    bool wantsFakeStatusBar() const { return _wantsFakeStatusBar; }
    void setWantsFakeStatusBar(bool wants) { _wantsFakeStatusBar = wants; }
    bool shouldSlideLockScreenView() const { return _shouldSlideLockScreenView; }
    void setShouldSlideLockScreenView(bool slides) { _shouldSlideLockScreenView = slides; }
    bool cleanupManually() const { return _cleanupManually; }
    void setCleanupManually(bool manually) { _cleanupManually = manually; }
    bool hidesKestrineStatusBarInitially() const { return _hidesKestrineStatusBarInitially; }
    void setHidesKestrineStatusBarInitially(bool hides) { _hidesKestrineStatusBarInitially = hides; }
    const std::shared_ptr<KSFakeStatusBarView>& fakeStatusBar() const { return _fakeStatusBar; }
    const std::shared_ptr<KSAppStatusBarSettingsAssertion>& hideStatusBarAssertion() const {
        return _hideStatusBarAssertion;
    }
    const std::shared_ptr<KSDisableAppStatusBarAlphaChangesAssertion>& statusBarAssertion() const {
        return _statusBarAssertion;
    }

    // Nothing happens without an animator.
    void performTransitionWithAnimator(int transition, const Animator& animator);
    // One view animation from the start of the slide to its end.
    void performTransitionDurationDelayCompletion(int transition, double duration, double delay,
                                                  std::function<void()> completion);
    // Cleans up in manual mode, or once a transition has ended.
    void cleanupIfNecessary();

private:
    Stepper _stepperForTransition(int transition);
    Completion _completionForTransition();
    void _cleanup();

    std::shared_ptr<KSLockScreenViewControllerBase> _lockscreenVC;
    std::shared_ptr<TKView> _clippingView;
    std::shared_ptr<TKView> _viewToClip;
    std::shared_ptr<TKView> _statusBarContainer;
    bool _wantsFakeStatusBar = false;
    bool _shouldSlideLockScreenView = false;
    bool _cleanupManually = false;
    bool _needsCleanup = false;
    bool _hidesKestrineStatusBarInitially = false;
    std::shared_ptr<KSFakeStatusBarView> _fakeStatusBar;
    std::shared_ptr<KSDisableAppStatusBarAlphaChangesAssertion> _statusBarAssertion;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _hideStatusBarAssertion;
    // Lets the animator's closures outlive this controller harmlessly.
    std::shared_ptr<KSLockScreenClippedSlideController*> _alive;
};
