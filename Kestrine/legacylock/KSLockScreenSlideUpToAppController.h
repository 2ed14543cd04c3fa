#pragma once

#include "base/KSDeferredBlocks.h"
#include "hardware/KSCoordinatedPresenting.h"
#include "legacylock/KSPresentingDelegate.h"
#include "lock/KSLockScreenActionProvider.h"

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"
#include "sillwork/SWTransactionObserver.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSApplication;
class KSAppStatusBarSettingsAssertion;
class KSBestAppSuggestion;
class KSBounceSettings;
class KSDisableAppStatusBarAlphaChangesAssertion;
class KSFAuthenticationAssertion;
class KSLockScreenBounceAnimator;
class KSLockScreenSlideUpToAppController;
class KSLockScreenSlideUpToAppWorkspaceTransaction;
class KSLockScreenView;
class TDObserver;
class KSNotificationCenterBounceAnimator;
class KSUIPluginViewController;
class TKDynamicValueAnimation;
class TKImage;
class TKView;
class TKViewController;

// The legacy lock-screen controller, which owns the slide-up controllers.
class KSLockScreenSlideUpToAppControllerDelegate {
public:
    virtual ~KSLockScreenSlideUpToAppControllerDelegate() = default;

    virtual void prepareForSlideUpAppLaunchAnimated(bool animated) = 0;
    // 2 for the camera controller, 6 for the bottom-left application's.
    virtual std::int64_t
    presentingControllerIdentifierForController(KSLockScreenSlideUpToAppController& controller) = 0;
    virtual void
    addGrabberViewToLockScreenViewForController(const std::shared_ptr<TKView>& grabber,
                                                const std::shared_ptr<KSLockScreenView>& view,
                                                KSLockScreenSlideUpToAppController& controller) = 0;
    virtual std::shared_ptr<TKView>
    grabberViewInLockScreenViewForController(const std::shared_ptr<KSLockScreenView>& view,
                                             KSLockScreenSlideUpToAppController& controller) = 0;
    virtual void adjustWallpaperForVerticalScrollPercentage(double percentage) = 0;
    virtual bool controllerShouldUseAdditionalTopPadding(KSLockScreenSlideUpToAppController& controller) = 0;
    virtual bool controllerShouldInvertVerticalPadding(KSLockScreenSlideUpToAppController& controller) = 0;
    // true while the other slide-up controller has its passcode page up.
    virtual bool
    isAnotherSlideUpControllerBlockingController(KSLockScreenSlideUpToAppController& controller) = 0;
    virtual void passcodeViewDidBecomeActiveForController(bool active,
                                                          KSLockScreenSlideUpToAppController& controller) = 0;
    // What the assistant's view controller is a child of while it slides up.
    virtual std::shared_ptr<TKViewController> viewControllerToUseAsParent() = 0;
    // true while the lock screen is the alert the workspace shows.
    virtual bool lockScreenIsActive() = 0;
};

// Lets the user drag an application up from the bottom of the legacy lock
// screen: the lock screen's foreground rises with the finger while the
// application shows beneath it, clipped to what the foreground uncovered. A
// release upwards faster than the tunable threshold opens the application,
// through the passcode page it reveals when the application may not run
// while the device is locked; anything else lets the foreground fall back
// with a bounce. Its grabber (the application's icon) bounces when tapped.
// A slide runs one workspace transaction, which holds the workspace while
// the finger is down. Target and view changes that come during a slide wait
// until it ends. Main thread only.
class KSLockScreenSlideUpToAppController final : public Object,
                                                 public KSCoordinatedPresenting,
                                                 public KSPresentingDelegate,
                                                 public KSUIPasscodeLockViewDelegate,
                                                 public SWTransactionObserver,
                                                 public KSLockScreenActionProvider {
public:
    static constexpr double kHintDisplacement = -30;
    static constexpr std::uint64_t kHintEdgeBottom = 4;
    static constexpr const char* kDisableStatusBarReason = "Lock screen slide up app";
    static constexpr const char* kRotationLockReason = "KSLockScreenSlideUpGesture";
    static constexpr const char* kPreactivateCameraLabel = "PreactivateLockscreenCamera";
    static constexpr const char* kPellisUnlockAssertionIdentifier = "disable for pellis unlock";
    // The passcode page's Cancel lets the foreground fall this fast.
    static constexpr double kCancelSlideDownVelocity = 3000;
    static constexpr double kPasscodeEntryDelay = 0.2;
    static constexpr double kPasscodeIdleTimerDuration = 20;

    // Use create: it also starts observing.
    KSLockScreenSlideUpToAppController();
    static std::shared_ptr<KSLockScreenSlideUpToAppController> create();
    ~KSLockScreenSlideUpToAppController() override;

    std::shared_ptr<KSLockScreenSlideUpToAppControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSLockScreenSlideUpToAppControllerDelegate>& delegate) {
        _delegate = delegate;
    }
    const std::shared_ptr<KSLockScreenView>& lockScreenView() const { return _lockScreenView; }
    void setLockScreenViewForce(const std::shared_ptr<KSLockScreenView>& view, bool force);
    const std::shared_ptr<KSApplication>& targetApp() const { return _targetApp; }
    const std::shared_ptr<KSBestAppSuggestion>& targetAppInfo() const { return _targetAppInfo; }
    void setTargetAppWithAppSuggestion(const std::shared_ptr<KSApplication>& application,
                                       const std::shared_ptr<KSBestAppSuggestion>& suggestion);
    const std::optional<std::string>& targetURL() const { return _targetURL; }
    void setTargetURL(std::optional<std::string> url) { _targetURL = std::move(url); }
    void setGrabberViewImage(const std::shared_ptr<TKImage>& image);
    bool isInScreenOffMode() const { return _isInScreenOffMode; }
    void setInScreenOffMode(bool screenOff);

    // Opens the target without a gesture (the camera button).
    void presentTargetAppAnimated(bool animated);
    // Launches the target at once.
    void activateTargetApp();
    void activate() {}
    // The lock screen goes away.
    void deactivate();
    void willAnimateRotationToInterfaceOrientation(TKInterfaceOrientation orientation);
    void didRotateFromInterfaceOrientation();

    void hideSlidingStatusBar();
    void performGeneralCleanupForUserAction(bool userAction);
    void prepareForSlideUpAnimation();
    void translateSlidingViewByY(double y);
    // Completes an upward slide: the passcode page, or the launch.
    void finalizeGesture();

    bool wantsToShowStatusBar() const;
    bool hasActiveUnlockActionContext() const { return _showingPasscodeView; }
    bool isShowingPasscodeView() const { return _showingPasscodeView && !_dismissingPasscodeView; }
    bool isCurrentlySliding() const { return _currentlySliding; }
    bool isWaitingToDeactivateForActivityLaunch() const { return _waitingToDeactivateForActivityLaunch; }
    const std::shared_ptr<KSLockScreenBounceAnimator>& bounceAnimator() const { return _bounceAnimator; }
    const std::shared_ptr<TKView>& clippingView() const { return _clippingView; }
    const std::shared_ptr<TKView>& appDefaultImageView() const { return _appDefaultImageView; }
    const std::shared_ptr<TKView>& appBackgroundView() const { return _appBackgroundView; }
    const std::shared_ptr<TKView>& slidingStatusBarView() const { return _slidingStatusBarView; }
    const std::shared_ptr<KSUIPasscodeLockView>& passcodeView() const { return _passcodeView; }
    const std::shared_ptr<KSLockScreenSlideUpToAppWorkspaceTransaction>& slideUpTransaction() const {
        return _slideUpTransaction;
    }

    // KSLockScreenActionProvider
    std::shared_ptr<KSLockScreenActionContext> lockScreenActionContext() const override {
        return _actionContext;
    }
    void invalidateLockScreenActionContext() override { _actionContext.reset(); }

    // KSCoordinatedPresenting
    std::int64_t coordinatedPresentingControllerIdentifier() const override;
    double hintDisplacement() const override { return kHintDisplacement; }
    std::uint64_t hintEdge() const override { return kHintEdgeBottom; }
    bool isPresentingControllerTransitioning() const override {
        return _disableStatusBarAssertion != nullptr;
    }
    void beginPresentationWithTouchLocationPresentationBegunHandler(const Point& location,
                                                                    std::function<void()> handler) override;
    void updateTransitionWithTouchLocationVelocity(const Point& location, const Point& velocity) override;
    void endTransitionWithVelocityWasCancelledCompletion(const Point& velocity, bool cancelled,
                                                         std::function<void(bool)> completion) override;
    void abortAnimatedTransition() override;
    // The bounce animator's gestures go to the coordinator; no conflicting
    // gestures and no press-hint question.
    bool respondsToCoordinatedPresentingOperation(KSCoordinatedPresentingOperation operation) const override;
    // Held strongly; also the bounce animator's presenting delegate.
    std::shared_ptr<KSPresentingDelegate> presentingDelegate() const override { return _presentingDelegate; }
    void setPresentingDelegate(const std::shared_ptr<KSPresentingDelegate>& delegate) override;
    std::vector<std::shared_ptr<TKGestureRecognizer>> gestures() const override;
    std::vector<std::shared_ptr<TKView>> tapExcludedViews() const override;
    void cancelGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    void reenableGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    // Holds the foreground where it is until a guest gesture's bounce passes it.
    void treatCurrentPositionAsBoundaryForGesture(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;

    // KSPresentingDelegate: everything goes on to the presenting delegate, as from this controller.
    bool presentingControllerGestureRecognizerShouldReceiveTouch(
        KSCoordinatedPresenting* controller, const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKTouch>& touch) override;
    bool presentingControllerGestureRecognizerShouldBegin(
        KSCoordinatedPresenting* controller, const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    void
    presentingControllerWillHandleGesture(KSCoordinatedPresenting* controller,
                                          const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    void presentingControllerDidFinishPresentation(KSCoordinatedPresenting* controller) override;

    // KSUIPasscodeLockViewDelegate
    void passcodeLockViewPasscodeDidChange(KSUIPasscodeLockView& view) override;
    void passcodeLockViewPasscodeEntered(KSUIPasscodeLockView& view) override;
    void passcodeLockViewPasscodeEnteredViaTessel(KSUIPasscodeLockView&) override {}
    void passcodeLockViewCancelButtonPressed(KSUIPasscodeLockView& view) override;
    void passcodeLockViewEmergencyCallButtonPressed(KSUIPasscodeLockView&) override {}

    // SWTransactionObserver
    void transactionDidBegin(const std::shared_ptr<SWTransaction>& transaction) override;
    void transactionDidComplete(const std::shared_ptr<SWTransaction>& transaction) override;

    void activateAppWithAppInfoAndURLAnimated(const std::shared_ptr<KSApplication>& application,
                                               const std::shared_ptr<KSBestAppSuggestion>& info,
                                               const std::optional<std::string>& url, bool animated);

private:
    using Block = std::function<void()>;

    void _startObserving();
    void _rebuildGrabberAndBounceAnimator();
    void _addOrRemovePasscodeViewIfNecessary();
    bool _needsPasscodeView() const;
    bool _targetIsAssistant() const;
    bool _targetIsContinuedCall() const;
    void _takeOverContinuedCall();
    void _revealAssistant();
    // A notification suggestion runs its bulletin's default action (through
    // the UI unlock when `throughPasscode`), or opens its application when
    // the bulletin or the action is gone.
    void _launchNotificationSuggestion(bool throughPasscode);
    void _showAssistantUnderSlide();
    void _noteSuggestionNotActivated();
    void _dropApplicationImage(bool removeFromSuperview);
    void _requestSlideUpTransaction();
    void _launchCameraUnderLockScreen();
    void _applicationLaunchedUnderLockScreen();
    void _slideDownWithVelocityCompletion(const Point& velocity, std::function<void(bool)> completion);
    void _finishSlideDownCompletion(const std::function<void(bool)>& completion);
    void _slideUpWithVelocityCompletion(const Point& velocity, std::function<void(bool)> completion);
    void _commonGestureCleanup();
    void _dismissalCleanup();
    void _backgroundLaunchCleanup();
    void _deferWhileSliding(Block block);
    void _runDeferredAppUpdateBlocks();
    void _passcodeStateChanged();
    void _deviceBlockStateChanged();
    void _attemptUnlockWithEnteredPasscode(const std::shared_ptr<KSUIPasscodeLockView>& sender);
    void _handleAuthenticationResult(bool success);
    double _viewHeight() const;

    bool _isInScreenOffMode = false;
    std::shared_ptr<TKView> _slidingStatusBarView;
    std::shared_ptr<KSLockScreenView> _lockScreenView;
    bool _currentlySliding = false;
    std::shared_ptr<KSLockScreenBounceAnimator> _bounceAnimator;
    std::shared_ptr<KSPresentingDelegate> _presentingDelegate;
    std::shared_ptr<KSBounceSettings> _bounceSettings;
    std::shared_ptr<KSApplication> _targetApp;
    std::shared_ptr<KSBestAppSuggestion> _targetAppInfo;
    std::optional<std::string> _targetURL;
    std::shared_ptr<TKImage> _grabberImage;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _hideStatusBarAssertion;
    bool _attemptingUnlock = false;
    bool _showingPasscodeView = false;
    bool _dismissingPasscodeView = false;
    bool _defaultImagesNeedUpdateUponPasscodeExit = false;
    KSDeferredBlocks _deferredAppUpdateBlocks;
    bool _waitingToDeactivateForActivityLaunch = false;
    bool _deactivatingForInCallService = false;
    bool _appSuggestionWasInvoked = false;
    std::shared_ptr<KSFAuthenticationAssertion> _authenticationAssertionForPellisUnlock;
    // What runs between a passcode's success and the UI unlock (a
    // notification suggestion's launch); the unlock is then its to ask for.
    Block _preUIUnlockActions;
    // Finds the bulletin behind a notification suggestion.
    std::shared_ptr<TDObserver> _bulletinObserver;
    std::shared_ptr<KSUIPasscodeLockView> _passcodeSenderView;
    std::shared_ptr<TKView> _clippingView;
    std::shared_ptr<TKView> _appDefaultImageView;
    std::shared_ptr<KSUIPluginViewController> _veskaController;
    std::shared_ptr<TKView> _appBackgroundView;
    std::shared_ptr<KSUIPasscodeLockView> _passcodeView;
    std::shared_ptr<TKView> _passcodeOverscrollView;
    std::shared_ptr<KSLockScreenSlideUpToAppWorkspaceTransaction> _slideUpTransaction;
    std::shared_ptr<KSLockScreenActionContext> _actionContext;
    bool _disablingOcclusionsForTargetApp = false;
    bool _launchingAppFromNonOccludedState = false;
    std::weak_ptr<KSLockScreenSlideUpToAppControllerDelegate> _delegate;
    std::shared_ptr<KSDisableAppStatusBarAlphaChangesAssertion> _disableStatusBarAssertion;
    double _previousSlidePercent = 0;
    double _boundaryTranslationInY = 0;
    std::shared_ptr<KSNotificationCenterBounceAnimator> _slideDownBounceAnimator;
    std::shared_ptr<TKDynamicValueAnimation> _slideUpAnimation;
    std::vector<std::shared_ptr<Object>> _notificationObservers;
};
