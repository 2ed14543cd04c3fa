/*
 * Lifts the lock screen's foreground to bring up an application, the passcode page, the assistant
 * or a continued call from below. A slide is set up by prepareForSlideUpAnimation, moved by
 * translateSlidingViewByY and ended by finalizeGesture or by performGeneralCleanupForUserAction.
 * Offsets are 0 at rest and negative on the way up. While `_currentlySliding` is set, a new view
 * or target waits in a queue. For a plain application without a passcode page, a workspace
 * transaction is requested when the slide begins and later told how the gesture ended. With a
 * passcode page, the launch waits until the passcode is accepted.
 */
#include "legacylock/KSLockScreenSlideUpToAppController.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSBestAppSuggestion.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSDeviceClass.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "base/KSViewAnimationRemoval.h"
#include "base/KSWindowHost.h"
#include "cover/KSSlideUpSuggestionRoads.h"
#include "legacylock/KSLockScreenBounceAnimator.h"
#include "legacylock/KSLockScreenSlideUpToAppWorkspaceTransaction.h"
#include "legacylock/KSLockScreenSuggestionFeedback.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSSlideUpAppGrabberView.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSDisableAppStatusBarAlphaChangesAssertion.h"
#include "lock/KSLockScreenActionContextFactory.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "notifications/KSNotificationCenterBounceAnimator.h"
#include "scenes/KSAppView.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"
#include "settings/KSBounceSettings.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSNotificationCenterSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "workspace/KSActivityContinuationAction.h"
#include "workspace/KSAppSuggestionContinuation.h"
#include "workspace/KSLockScreenActionContext.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceLockOut.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "kestrinefoundation/KSFAuthenticationAssertion.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "pellis/PLSUserActivity.h"
#include "sillwork/SWEventQueueEvent.h"
#include "tidings/TDBulletin.h"
#include "tidings/TDObserver.h"
#include "toolkit/TKDynamicValueAnimation.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A foreground this close to rest has nothing to fall back from.
constexpr double kRestTolerance = 1.1920928955078125e-07;
// The idle timer waits for as long as the slide lasts.
constexpr double kIdleTimerSuspendedDuration = 3.4028234663852886e38;
constexpr double kPresentDuration = 0.3;
// The origin a bulletin's action is run from when the slide-up runs it.
constexpr std::int64_t kBulletinActionOriginSlideUp = 4;
constexpr double kSlideUpBoundaryPull = 0.3;
constexpr double kSlideUpDecelerationFactor = 0.97;
// The workspace's request options: deactivate the side role, no animation.
constexpr std::uint64_t kPreactivateCameraOptions =
    kKSWorkspaceRequestOptionDeactivateSide | kKSWorkspaceRequestOptionAnimationDisabled;

std::shared_ptr<KSLockScreenManager> lockScreenManager() {
    return KSShellServices::current().lock().lockScreenManager();
}

// The result may be null, and the passcode code here tests for that. The lock screen manager is
// used untested, so it must exist by the time this is called.
std::shared_ptr<KSFUserAuthenticationController> authenticationController() {
    return lockScreenManager()->_userAuthController();
}

// Runs `block` once the UI unlock the lock manager is asked for has happened.
std::shared_ptr<KSLockScreenActionContext> actionContextRunningAfterTheUnlock(std::function<void()> block) {
    return KSShellServices::current()
        .lock().lockScreenActionContextFactory()
        ->lockScreenActionContextForActivityBlock(std::move(block));
}

Rect mainScreenBounds() {
    return TKScreen::mainScreen()->bounds();
}

TKInterfaceOrientation activeOrientation() {
    const auto& host = KSShellServices::current().base().windowHost();
    // Portrait stands in where there is no window host to ask.
    return host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}

bool isTablet() {
    return KSDeviceIsTablet();
}

void setDisplayModeOfWrapper(const std::shared_ptr<TKView>& view, KSAppViewDisplayMode mode) {
    // The picture under the slide may be the assistant's view instead of a scene layout wrapper.
    // The cast leaves such a view alone, and elements without an application view are passed over.
    const auto wrapper = std::dynamic_pointer_cast<KSSceneLayoutAnimationWrapperView>(view);
    if (!wrapper) {
        return;
    }
    for (const auto& element : wrapper->elementWrapperViews()) {
        if (const auto& appView = element->appView()) {
            appView->setDisplayModeWithAnimationFactoryCompletion(mode, nullptr, nullptr);
        }
    }
}

// What the lock screen did with a suggestion is the suggestion manager's to hear.
std::shared_ptr<KSLockScreenSuggestionFeedback> suggestionFeedback() {
    return KSShellServices::current().switcher().lockScreenSuggestionFeedback();
}

} // namespace

KSLockScreenSlideUpToAppController::KSLockScreenSlideUpToAppController()
    : _bounceSettings(KSShellServices::current()
                          .settings().prototypeController()
                          ->rootSettings()
                          ->notificationCenterSettings()
                          ->bounceSettings()) {
    const Rect screen = mainScreenBounds();
    _appBackgroundView = std::make_shared<TKView>(screen);
    _appBackgroundView->setBackgroundColor(TKColor::blackColor());
    _appBackgroundView->setAlpha(0);
    // The clip starts with no height just below the screen, for instance at (0, 568) on a screen
    // 320 by 568, so nothing in it shows. translateSlidingViewByY grows it upwards. It joins a
    // view tree only once setLockScreenViewForce is given a lock screen view.
    _clippingView = std::make_shared<TKView>(
        Rect::make(screen.origin.x, screen.origin.y + screen.size.height, screen.size.width, 0));
    _clippingView->setClipsToBounds(true);
    _clippingView->addSubview(_appBackgroundView);
    _bulletinObserver = std::make_shared<TDObserver>();
}

// Observing needs a weak pointer to the controller, and that cannot be had inside the constructor.
// A controller made without this method would not hear of passcode or block changes.
std::shared_ptr<KSLockScreenSlideUpToAppController> KSLockScreenSlideUpToAppController::create() {
    auto controller = std::make_shared<KSLockScreenSlideUpToAppController>();
    controller->_startObserving();
    return controller;
}

void KSLockScreenSlideUpToAppController::_startObserving() {
    // The notification center keeps the handlers, so they hold the controller weakly and do not
    // prolong its life. The tokens are stored for the destructor, which removes them.
    const std::weak_ptr<KSLockScreenSlideUpToAppController> weakSelf =
        sharedFromThis<KSLockScreenSlideUpToAppController>();
    const auto observe = [this, &weakSelf](std::string_view name,
                                           void (KSLockScreenSlideUpToAppController::*handler)()) {
        _notificationObservers.push_back(NotificationCenter::defaultCenter()->addObserverForName(
            std::string(name), nullptr, nullptr, [weakSelf, handler](const Notification&) {
                if (const auto self = weakSelf.lock()) {
                    ((*self).*handler)();
                }
            }));
    };
    observe(KSFUserAuthenticationStateDidChangeNotification,
            &KSLockScreenSlideUpToAppController::_passcodeStateChanged);
    observe(KSFDeviceBlockStateDidChangeNotification,
            &KSLockScreenSlideUpToAppController::_deviceBlockStateChanged);
}

KSLockScreenSlideUpToAppController::~KSLockScreenSlideUpToAppController() {
    // The controller may go in the middle of a slide, so it gives back what that slide still
    // holds: both status bar assertions and its place as observer of the transaction.
    if (_hideStatusBarAssertion) {
        _hideStatusBarAssertion->invalidate();
    }
    if (_disableStatusBarAssertion) {
        _disableStatusBarAssertion->invalidate();
    }
    for (const auto& observer : _notificationObservers) {
        NotificationCenter::defaultCenter()->removeObserver(observer);
    }
    if (_slideUpTransaction) {
        _slideUpTransaction->removeObserver(this);
    }
    _bulletinObserver->invalidate();
}

double KSLockScreenSlideUpToAppController::_viewHeight() const {
    return _lockScreenView ? _lockScreenView->bounds().size.height : mainScreenBounds().size.height;
}

// MARK: - Configuration

void KSLockScreenSlideUpToAppController::_deferWhileSliding(Block block) {
    // Queued blocks run when a slide down ends or when finalizeGesture puts up the passcode page.
    // Where finalizeGesture launches at once, the queue is cleared and its blocks do not run.
    _deferredAppUpdateBlocks.defer(std::move(block));
}

void KSLockScreenSlideUpToAppController::_runDeferredAppUpdateBlocks() {
    _deferredAppUpdateBlocks.run();
}

void KSLockScreenSlideUpToAppController::setLockScreenViewForce(const std::shared_ptr<KSLockScreenView>& view,
                                                                bool force) {
    // `force` runs the whole set-up again for the same view, which is how a new target gets its
    // grabber and passcode page. Not even force gets through while a launch is waiting for the
    // lock screen to go.
    if ((view == _lockScreenView && !force) || _waitingToDeactivateForActivityLaunch) {
        return;
    }
    // Replacing the views now would pull them from under the finger, so the same call is made
    // again later. The block keeps the view alive until then but holds the controller weakly.
    if (_currentlySliding) {
        const std::weak_ptr<KSLockScreenSlideUpToAppController> weakSelf =
            sharedFromThis<KSLockScreenSlideUpToAppController>();
        _deferWhileSliding([weakSelf, view, force] {
            if (const auto self = weakSelf.lock()) {
                self->setLockScreenViewForce(view, force);
            }
        });
        return;
    }
    const auto owner = delegate();
    const bool blocked = owner && owner->isAnotherSlideUpControllerBlockingController(*this);
    if (view == _lockScreenView && (_showingPasscodeView || blocked)) {
        // The passcode page stays; its pictures follow once it goes.
        _rebuildGrabberAndBounceAnimator();
        // performGeneralCleanupForUserAction looks at this flag and then does the passcode and
        // picture update that is skipped here.
        _defaultImagesNeedUpdateUponPasscodeExit = true;
        return;
    }
    // Must come before `_lockScreenView` changes. The cleanup slides the foreground back to 0, and
    // it has to do that to the old view, which would otherwise be left shifted up.
    performGeneralCleanupForUserAction(false);
    _clippingView->removeFromSuperview();
    _lockScreenView = view;
    if (_slidingStatusBarView) {
        _slidingStatusBarView->removeFromSuperview();
    }
    _rebuildGrabberAndBounceAnimator();
    _slidingStatusBarView = std::make_shared<TKView>(mainScreenBounds());
    if (_lockScreenView) {
        _lockScreenView->addSubview(_clippingView);
    }
    _addOrRemovePasscodeViewIfNecessary();
    _dropApplicationImage(true);
}

// Only records the target. The grabber, the bounce animator and the passcode page still belong to
// the previous one until setLockScreenViewForce rebuilds them.
void KSLockScreenSlideUpToAppController::setTargetAppWithAppSuggestion(
    const std::shared_ptr<KSApplication>& application,
    const std::shared_ptr<KSBestAppSuggestion>& suggestion) {
    if (application == _targetApp && suggestion == _targetAppInfo) {
        return;
    }
    // Where the assistant is not allowed over a locked screen its suggestion is refused, and the
    // earlier target stays in place.
    if (suggestion && suggestion->isVeskaSuggestion() && !KSSlideUpAssistantAllowedWhileLocked()) {
        return;
    }
    if (_currentlySliding) {
        const std::weak_ptr<KSLockScreenSlideUpToAppController> weakSelf =
            sharedFromThis<KSLockScreenSlideUpToAppController>();
        _deferWhileSliding([weakSelf, application, suggestion] {
            if (const auto self = weakSelf.lock()) {
                self->setTargetAppWithAppSuggestion(application, suggestion);
            }
        });
        return;
    }
    if (!suggestion) {
        if (const auto owner = delegate(); owner && owner->lockScreenIsActive()) {
            // Reports the suggestion that is about to be dropped, so it has to run before
            // `_targetAppInfo` is overwritten below.
            _noteSuggestionNotActivated();
        }
    }
    _targetApp = application;
    _targetAppInfo = suggestion;
    _appSuggestionWasInvoked = false;
    _targetURL.reset();
    const auto owner = delegate();
    // While the passcode page is up, here or in the other slide-up controller, the action context
    // is still waiting for the unlock. Dropping it would lose the launch that the person is typing
    // the passcode for.
    if (!_showingPasscodeView && !(owner && owner->isAnotherSlideUpControllerBlockingController(*this))) {
        _actionContext.reset();
    }
}

void KSLockScreenSlideUpToAppController::setGrabberViewImage(const std::shared_ptr<TKImage>& image) {
    const auto owner = delegate();
    const auto grabber = std::dynamic_pointer_cast<KSSlideUpAppGrabberView>(
        owner ? owner->grabberViewInLockScreenViewForController(_lockScreenView, *this) : nullptr);
    if (grabber) {
        grabber->setAppStyleGrabberImage(image);
        grabber->sizeToFit();
    }
    // Kept even when no grabber is on show, because _rebuildGrabberAndBounceAnimator prefers this
    // image to the one it gets from the application's bundle identifier.
    _grabberImage = image;
}

// Without a target or an owner there is neither grabber nor animator, and gestures() and
// tapExcludedViews() then answer empty lists. Otherwise the animator's blocks turn the drag into
// calls here: prepare, translate, then either cancel or complete. They hold the controller weakly,
// since the controller owns the animator.
void KSLockScreenSlideUpToAppController::_rebuildGrabberAndBounceAnimator() {
    const auto owner = delegate();
    std::shared_ptr<KSSlideUpAppGrabberView> grabber;
    if (_targetApp && owner) {
        grabber = KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(
            owner->controllerShouldUseAdditionalTopPadding(*this),
            owner->controllerShouldInvertVerticalPadding(*this));
        if (_grabberImage) {
            grabber->setAppStyleGrabberImage(_grabberImage);
        } else {
            grabber->setGrabberImageFromAppWithBundleIdentifier(_targetApp->bundleIdentifier());
        }
        grabber->sizeToFit();
    }
    if (_bounceAnimator) {
        // The old animator is stopped before it is replaced, so that its animation does not run on
        // beside the new one.
        _bounceAnimator->cancelAnimation();
    }
    _bounceAnimator = grabber ? KSLockScreenBounceAnimator::withView(grabber) : nullptr;
    if (_bounceAnimator) {
        const std::weak_ptr<KSLockScreenSlideUpToAppController> weakSelf =
            sharedFromThis<KSLockScreenSlideUpToAppController>();
        _bounceAnimator->setSettings(KSShellServices::current()
                                         .settings().prototypeController()
                                         ->rootSettings()
                                         ->lockScreenSettings()
                                         ->verticalBounceSettings());
        _bounceAnimator->setPresentingDelegate(std::static_pointer_cast<KSPresentingDelegate>(
            sharedFromThis<KSLockScreenSlideUpToAppController>()));
        _bounceAnimator->setShouldBeginBlock(
            [weakSelf](const std::shared_ptr<TKGestureRecognizer>& recognizer) {
                const auto self = weakSelf.lock();
                return self && self->presentingControllerGestureRecognizerShouldBegin(self.get(), recognizer);
            });
        _bounceAnimator->setPrepareBlock([weakSelf](const std::shared_ptr<TKGestureRecognizer>&) {
            if (const auto self = weakSelf.lock()) {
                self->prepareForSlideUpAnimation();
            }
        });
        _bounceAnimator->setTranslateBlock([weakSelf](double offset) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            // The animator counts upwards as positive, the slide as negative. A boundary left by
            // treatCurrentPositionAsBoundaryForGesture holds the slide until the finger has passed
            // it. With a boundary of -100, an offset of 60 gives y = -60 and the slide stays at
            // -100. An offset of 130 gives -130, which clears the boundary, and from then on the
            // slide follows the finger.
            const double y = -offset;
            if (self->_boundaryTranslationInY < y) {
                self->translateSlidingViewByY(self->_boundaryTranslationInY);
            } else {
                self->_boundaryTranslationInY = 0;
                self->translateSlidingViewByY(y);
            }
        });
        _bounceAnimator->setCanceledBlock([weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->performGeneralCleanupForUserAction(true);
                self->presentingControllerDidFinishPresentation(self.get());
            }
        });
        _bounceAnimator->setCompletedBlock([weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->finalizeGesture();
                self->presentingControllerDidFinishPresentation(self.get());
            }
        });
    }
    if (owner) {
        owner->addGrabberViewToLockScreenViewForController(grabber, _lockScreenView, *this);
    }
}

void KSLockScreenSlideUpToAppController::setInScreenOffMode(bool screenOff) {
    if (screenOff == _isInScreenOffMode) {
        return;
    }
    _isInScreenOffMode = screenOff;
    if (screenOff) {
        // Turning the screen off abandons any slide. Passing false leaves the idle timer alone, as
        // nobody has touched the screen.
        performGeneralCleanupForUserAction(false);
    } else {
        translateSlidingViewByY(0);
    }
}

bool KSLockScreenSlideUpToAppController::wantsToShowStatusBar() const {
    return !(_showingPasscodeView || _deactivatingForInCallService || _waitingToDeactivateForActivityLaunch);
}

// MARK: - The passcode view

bool KSLockScreenSlideUpToAppController::_needsPasscodeView() const {
    const auto authentication = authenticationController();
    // The assistant and a continued call come up over the lock screen.
    if (!_targetApp || _targetIsAssistant() || _targetIsContinuedCall() || !authentication ||
        authentication->isAuthenticated()) {
        return false;
    }
    // Tested before the lock-out rule. An application that may run during lock-out still needs the
    // passcode page if it asks for a first unlock and the device has not been unlocked since boot.
    if (_targetApp->info()->requiresPasscodeIfLaunchedBeforeFirstUnlock() &&
        !authentication->hasAuthenticatedAtLeastOnceSinceBoot()) {
        return true;
    }
    return !KSWorkspaceIsApplicationAllowedDuringLockOut(*_targetApp);
}

// Can be called at any time to match the page to the current target. A page that is still needed
// is kept as it is, not rebuilt. The page and its overscroll view are made and dropped together,
// so testing the page answers for both.
void KSLockScreenSlideUpToAppController::_addOrRemovePasscodeViewIfNecessary() {
    if (!_needsPasscodeView()) {
        if (_passcodeView) {
            _passcodeView->removeFromSuperview();
            _passcodeOverscrollView->removeFromSuperview();
        }
        _passcodeView.reset();
        _passcodeOverscrollView.reset();
        return;
    }
    if (_passcodeView) {
        return;
    }
    _passcodeView = KSUIPasscodeLockView::withFrame(Rect{});
    if (const auto authentication = authenticationController()) {
        _passcodeView->noteDeviceHasBeenUnlockedOnceSinceBoot(
            authentication->hasAuthenticatedAtLeastOnceSinceBoot());
    }
    _passcodeView->setDelegate(std::static_pointer_cast<KSUIPasscodeLockViewDelegate>(
        sharedFromThis<KSLockScreenSlideUpToAppController>()));
    _passcodeOverscrollView = std::make_shared<TKView>(Rect{});
    _clippingView->addSubview(_passcodeView);
    _clippingView->addSubview(_passcodeOverscrollView);
    _clippingView->setNeedsLayout();
}

void KSLockScreenSlideUpToAppController::_dropApplicationImage(bool removeFromSuperview) {
    // With false the picture is forgotten but stays in its superview. _revealAssistant uses that
    // once the assistant's visibility has changed. The assistant's controller is let go in both
    // cases.
    if (_appDefaultImageView && removeFromSuperview) {
        _appDefaultImageView->removeFromSuperview();
    }
    _appDefaultImageView.reset();
    KSSlideUpRemoveAssistantFromSlide(_veskaController);
    _veskaController.reset();
}

void KSLockScreenSlideUpToAppController::_showAssistantUnderSlide() {
    KSSlideUpNoteAssistantRevealed(0);
    _dropApplicationImage(true);
    const auto owner = delegate();
    const auto parent = owner ? owner->viewControllerToUseAsParent() : nullptr;
    // Without an owner or a parent view controller there is no assistant to show, and the slide
    // goes on with no picture under it.
    _veskaController = parent ? KSSlideUpAssistantViewControllerForHandoff() : nullptr;
    if (!_veskaController) {
        return;
    }
    _appDefaultImageView = KSSlideUpShowAssistantUnderSlide(parent, _veskaController, _clippingView);
    // The picture keeps its size but moves to the clip's origin. The next translateSlidingViewByY
    // sets the frame that holds it still on screen.
    _appDefaultImageView->setFrame(Rect{{0, 0}, _appDefaultImageView->frame().size});
}

void KSLockScreenSlideUpToAppController::_passcodeStateChanged() {
    // Unlocking through this page changes the authentication state too. Acting on that here would
    // remove the page while its own attempt is still running, and during a slide it would change
    // what is under the finger.
    if (_currentlySliding || _attemptingUnlock) {
        return;
    }
    _addOrRemovePasscodeViewIfNecessary();
    _dropApplicationImage(true);
}

void KSLockScreenSlideUpToAppController::_deviceBlockStateChanged() {
    // A device that becomes blocked can take no passcode, so this does the same as the Cancel
    // button and slides the page down.
    if (_passcodeView && KSDeviceLockOutController::sharedInstance()->isBlocked()) {
        passcodeLockViewCancelButtonPressed(*_passcodeView);
    }
}

// MARK: - Coordinated presenting

std::int64_t KSLockScreenSlideUpToAppController::coordinatedPresentingControllerIdentifier() const {
    const auto owner = delegate();
    return owner ? owner->presentingControllerIdentifierForController(
                       const_cast<KSLockScreenSlideUpToAppController&>(*this))
                 : 0;
}

void KSLockScreenSlideUpToAppController::beginPresentationWithTouchLocationPresentationBegunHandler(
    const Point& location, std::function<void()> handler) {
    // The preparation ends by moving the slide to 0, so it has to come before the move to the
    // touch.
    prepareForSlideUpAnimation();
    // The foreground's lower edge is put at the finger. In a view 568 high, a touch at y = 400
    // gives 400 - 568 = -168, so the foreground rises by 168 points.
    translateSlidingViewByY(location.y - _viewHeight());
    if (handler) {
        handler();
    }
}

void KSLockScreenSlideUpToAppController::updateTransitionWithTouchLocationVelocity(const Point& location,
                                                                                   const Point&) {
    translateSlidingViewByY(location.y - _viewHeight());
}

void KSLockScreenSlideUpToAppController::endTransitionWithVelocityWasCancelledCompletion(
    const Point& velocity, bool cancelled, std::function<void(bool)> completion) {
    const double translation = _lockScreenView ? _lockScreenView->foregroundTranslationY() : 0;
    // With the foreground already at rest there is no distance to animate, so the end of a slide
    // down is run directly.
    if (std::fabs(translation) < kRestTolerance) {
        _finishSlideDownCompletion(completion);
        return;
    }
    const double threshold = KSShellServices::current()
                                 .settings().prototypeController()
                                 ->rootSettings()
                                 ->lockScreenSettings()
                                 ->appGrabberSlideUpVelocityThreshold();
    // Upward velocity is negative, and the slide goes on up only when it is at least as fast as
    // the threshold. With a threshold of 200, a velocity of -150 falls back and one of -300
    // carries on. The distance already covered plays no part.
    if (cancelled || velocity.y > -threshold) {
        _slideDownWithVelocityCompletion(velocity, std::move(completion));
        if (_lockScreenView) {
            _lockScreenView->slideUpGestureDidCleanup();
        }
        return;
    }
    _slideUpWithVelocityCompletion(velocity, std::move(completion));
}

void KSLockScreenSlideUpToAppController::abortAnimatedTransition() {
    // Removing an animation makes a view jump to its final value. Each update block first copies
    // what the presentation layer shows into the view, so the slide freezes where it is seen and a
    // finger can take hold of it there. Where there is no presentation layer, the view's own
    // values stand.
    const auto copyShown = [](const std::shared_ptr<TKView>& view, bool alpha) {
        return [view, alpha](const std::vector<std::string>&) {
            const auto shown = view->layer()->presentationLayer();
            if (!shown) {
                return;
            }
            view->setFrame(shown->frame());
            if (alpha) {
                view->setAlpha(shown->opacity());
            }
        };
    };
    if (_appDefaultImageView) {
        ks_removeAnimationsForKeysUpdate(_appDefaultImageView, {"position", "bounds", "opacity"},
                                         copyShown(_appDefaultImageView, true));
    }
    ks_removeAnimationsForKeysUpdate(_clippingView, {"position", "bounds"}, copyShown(_clippingView, false));
    ks_removeAnimationsForKeysUpdate(_appBackgroundView, {"position", "bounds"},
                                     copyShown(_appBackgroundView, false));
    if (const auto statusBar = _slidingStatusBarView) {
        // The status bar copy is moved by its transform and not by its frame, so the transform is
        // what has to be kept. treatCurrentPositionAsBoundaryForGesture reads its offset from
        // there.
        ks_removeAnimationsForKeysUpdate(statusBar, {"transform"},
                                         [statusBar](const std::vector<std::string>&) {
                                             if (const auto shown = statusBar->layer()->presentationLayer()) {
                                                 statusBar->layer()->setTransform(shown->transform());
                                             }
                                         });
    }
    if (_lockScreenView) {
        _lockScreenView->abortAnimatedForegroundSlide();
    }
    if (const auto fade = KSShellServices::current().lock().screenFadeAnimationControllerIfExists()) {
        fade->abortAnimatedDateFrameChange();
    }
}

bool KSLockScreenSlideUpToAppController::respondsToCoordinatedPresentingOperation(
    KSCoordinatedPresentingOperation operation) const {
    switch (operation) {
    case KSCoordinatedPresentingOperation::ShouldBeginHintForGesture:
    case KSCoordinatedPresentingOperation::ConflictingGestures:
        return false;
    default:
        return true;
    }
}

void KSLockScreenSlideUpToAppController::setPresentingDelegate(
    const std::shared_ptr<KSPresentingDelegate>& delegate) {
    _presentingDelegate = delegate;
    if (_bounceAnimator) {
        // The animator reports to this controller, not to the outer delegate. The methods below
        // pass its calls on with this controller as the presenter, which is the one the outer
        // delegate deals with.
        _bounceAnimator->setPresentingDelegate(std::static_pointer_cast<KSPresentingDelegate>(
            sharedFromThis<KSLockScreenSlideUpToAppController>()));
    }
}

std::vector<std::shared_ptr<TKGestureRecognizer>> KSLockScreenSlideUpToAppController::gestures() const {
    return _bounceAnimator ? _bounceAnimator->gestures()
                           : std::vector<std::shared_ptr<TKGestureRecognizer>>{};
}

std::vector<std::shared_ptr<TKView>> KSLockScreenSlideUpToAppController::tapExcludedViews() const {
    return _bounceAnimator ? _bounceAnimator->tapExcludedViews() : std::vector<std::shared_ptr<TKView>>{};
}

void KSLockScreenSlideUpToAppController::cancelGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (_bounceAnimator) {
        _bounceAnimator->cancelGestureRecognizer(recognizer);
    }
}

void KSLockScreenSlideUpToAppController::reenableGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (_bounceAnimator) {
        _bounceAnimator->reenableGestureRecognizer(recognizer);
    }
}

void KSLockScreenSlideUpToAppController::treatCurrentPositionAsBoundaryForGesture(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (!recognizer || !_lockScreenView || !_slidingStatusBarView) {
        return;
    }
    const Point location = recognizer->locationInView(_lockScreenView);
    const auto shown = _slidingStatusBarView->layer()->presentationLayer();
    // Element m42 is the vertical part of the translation. The presentation layer is preferred
    // because it gives the place seen on screen while an animation runs.
    const double ty = shown ? shown->transform().m42 : _slidingStatusBarView->layer()->transform().m42;
    // The touch's own height cancels out and leaves the slide's offset: a touch at 300 with the
    // bar at -120 gives (300 - 120) - 300 = -120. The bounce animator's translate block then holds
    // the slide there until the finger has gone higher.
    _boundaryTranslationInY = (location.y + ty) - location.y;
}

// MARK: - KSPresentingDelegate

bool KSLockScreenSlideUpToAppController::presentingControllerGestureRecognizerShouldReceiveTouch(
    KSCoordinatedPresenting*, const std::shared_ptr<TKGestureRecognizer>& recognizer,
    const std::shared_ptr<TKTouch>& touch) {
    // Without an outer delegate nothing stands in the way, so the touch is accepted.
    // presentingControllerGestureRecognizerShouldBegin answers by the same rule.
    return !_presentingDelegate ||
           _presentingDelegate->presentingControllerGestureRecognizerShouldReceiveTouch(this, recognizer,
                                                                                        touch);
}

bool KSLockScreenSlideUpToAppController::presentingControllerGestureRecognizerShouldBegin(
    KSCoordinatedPresenting*, const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    return !_presentingDelegate ||
           _presentingDelegate->presentingControllerGestureRecognizerShouldBegin(this, recognizer);
}

void KSLockScreenSlideUpToAppController::presentingControllerWillHandleGesture(
    KSCoordinatedPresenting*, const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (_presentingDelegate) {
        _presentingDelegate->presentingControllerWillHandleGesture(this, recognizer);
    }
}

void KSLockScreenSlideUpToAppController::presentingControllerDidFinishPresentation(KSCoordinatedPresenting*) {
    if (_presentingDelegate) {
        _presentingDelegate->presentingControllerDidFinishPresentation(this);
    }
}

// MARK: - Sliding

void KSLockScreenSlideUpToAppController::hideSlidingStatusBar() {
    if (!_slidingStatusBarView) {
        return;
    }
    // The container is emptied but kept for the next slide. Its animations are removed as well, so
    // that an old movement does not carry over to the next copy.
    for (const auto& subview : _slidingStatusBarView->subviews()) {
        subview->removeFromSuperview();
    }
    _slidingStatusBarView->removeFromSuperview();
    _slidingStatusBarView->layer()->removeAllAnimations();
}

void KSLockScreenSlideUpToAppController::prepareForSlideUpAnimation() {
    // Both the bounce animator and a coordinated presentation can ask for this. A second request
    // during a transition must not replace the status bar copy or send the slide back to 0.
    if (isPresentingControllerTransitioning()) {
        return;
    }
    hideSlidingStatusBar();
    // A still copy of the status bar rides up with the foreground.
    const Rect screen = mainScreenBounds();
    const TKInterfaceOrientation orientation = activeOrientation();
    const bool landscape = orientation == TKInterfaceOrientation::LandscapeRight ||
                           orientation == TKInterfaceOrientation::LandscapeLeft;
    // On a tablet held sideways the screen's height is taken as the width, which treats the
    // screen's bounds as upright: 768 by 1024 gives a bar 1024 wide.
    const double width = isTablet() && landscape ? screen.size.height : screen.size.width;
    auto snapshot =
        std::make_shared<KSFakeStatusBarView>(Rect::make(0, 0, width, TKStatusBar::kDefaultHeight), true);
    snapshot->setOrientation(orientation);
    snapshot->layer()->setEdgeAntialiasingMask(0);
    snapshot->setStyleRequest(TKStatusBar::applicationStatusBar().styleRequest());
    if (!_slidingStatusBarView) {
        _slidingStatusBarView = std::make_shared<TKView>(screen);
    }
    // The transform from the last slide is cleared first, because a view's frame is not meaningful
    // while another transform is set on it.
    _slidingStatusBarView->setTransform(AffineTransform::identity());
    _slidingStatusBarView->setFrame(snapshot->frame());
    _slidingStatusBarView->setAlpha(1);
    _slidingStatusBarView->addSubview(snapshot);
    if (_lockScreenView && _lockScreenView->superview()) {
        _lockScreenView->superview()->insertSubviewAboveSubview(_slidingStatusBarView, _lockScreenView);
    }
    if (!_hideStatusBarAssertion) {
        _hideStatusBarAssertion = std::make_shared<KSAppStatusBarSettingsAssertion>(true, 5, className());
    }
    if (_disableStatusBarAssertion) {
        _disableStatusBarAssertion->invalidate();
    }
    // This assertion and the rotation lock below are given back in _commonGestureCleanup, at the
    // end of the gesture. The assertion that hides the real status bar lasts longer, until
    // performGeneralCleanupForUserAction.
    _disableStatusBarAssertion =
        std::make_shared<KSDisableAppStatusBarAlphaChangesAssertion>(kDisableStatusBarReason);
    if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists()) {
        backlight->resetLockScreenIdleTimerWithDuration(kIdleTimerSuspendedDuration);
    }
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(true,
                                                                                         kRotationLockReason);
    if (_lockScreenView) {
        _lockScreenView->slideUpGestureDidBegin();
    }
    // Has to be set before the transaction is requested, because the request's validator turns it
    // down when no slide is going on.
    _currentlySliding = true;
    // What rises depends on the target. With a passcode page no transaction is requested, so the
    // launch after the unlock goes through the workspace's launcher. The page takes the lock
    // screen's tint now, as that may have changed since the page was made.
    if (_passcodeView) {
        if (_lockScreenView) {
            _passcodeView->setCustomBackgroundColor(_lockScreenView->_effectivePasscodeTintColor());
            _passcodeView->setBackgroundAlpha(_lockScreenView->_effectivePasscodeTintAlpha());
            _passcodeOverscrollView->setBackgroundColor(_lockScreenView->_effectivePasscodeTintColor());
        }
        _clippingView->bringSubviewToFront(_passcodeView);
    } else if (_targetIsAssistant()) {
        // The assistant comes up over the lock screen: its own view rises under the slide.
        _showAssistantUnderSlide();
    } else if (!_targetIsContinuedCall()) {
        _requestSlideUpTransaction();
    }
    _appBackgroundView->setAlpha(0);
    translateSlidingViewByY(0);
}

void KSLockScreenSlideUpToAppController::_requestSlideUpTransaction() {
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    if (!workspace || !_targetApp) {
        return;
    }
    const std::weak_ptr<KSLockScreenSlideUpToAppController> weakSelf =
        sharedFromThis<KSLockScreenSlideUpToAppController>();
    const auto target = _targetApp;
    workspace->requestTransitionWithOptionsBuilderValidator(
        0,
        [target](const KSMainWorkspace::Request& request) {
            const auto& context = request->applicationContext();
            context->setActivatingEntity(KSWorkspaceApplication::entityForApplication(target));
            context->setInterfaceOrientation(activeOrientation());
            // An alert on show is named in the request as the one to deactivate, so that it goes
            // in the same transition that brings the application up.
            if (const auto alert = KSWorkspaceActiveAlert()) {
                request->modifyAlertContext([&alert](KSWorkspaceAlertTransitionContext& alertContext) {
                    alertContext.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(alert));
                });
            }
        },
        [weakSelf](const KSMainWorkspace::Request& request) {
            const auto self = weakSelf.lock();
            // The workspace may come to this request after the slide has ended. Refusing it then
            // keeps an application from being brought up by a gesture that is already over.
            if (!self || !self->_currentlySliding) {
                return false;
            }
            request->setTransactionProvider(
                [weakSelf](const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request)
                    -> std::shared_ptr<KSMainWorkspaceTransaction> {
                    const auto self = weakSelf.lock();
                    if (!self) {
                        return nullptr;
                    }
                    KS_ASSERT(!self->_slideUpTransaction,
                              "uh-oh, we already have a _slideUpTransaction running -> " +
                                  self->_slideUpTransaction->description());
                    // The member is set before the controller becomes an observer, because
                    // transactionDidBegin and transactionDidComplete ignore a transaction that is
                    // not the stored one. The assertion above holds the rule of one slide
                    // transaction at a time.
                    self->_slideUpTransaction =
                        std::make_shared<KSLockScreenSlideUpToAppWorkspaceTransaction>(request);
                    self->_slideUpTransaction->addObserver(
                        std::static_pointer_cast<SWTransactionObserver>(self));
                    return self->_slideUpTransaction;
                });
            return true;
        });
}

void KSLockScreenSlideUpToAppController::translateSlidingViewByY(double y) {
    // Once the transaction has been told of the gesture's end, or is not running, the views belong
    // to the launch. Moves are ignored from then on, so that a cleanup's return to 0 does not pull
    // the slide down in front of the application.
    if (_slideUpTransaction &&
        (!_slideUpTransaction->isRunning() || _slideUpTransaction->isGestureCompleted())) {
        return;
    }
    if (_slidingStatusBarView) {
        _slidingStatusBarView->setTransform(AffineTransform::makeTranslation(0, y));
    }
    if (_lockScreenView) {
        _lockScreenView->slideForegroundVerticallyBy(y);
    }
    if (const auto fade = KSShellServices::current().lock().screenFadeAnimationControllerIfExists();
        fade && fade->isFadeInAnimationInProgress()) {
        // The copied date of a fade-in rides with the foreground.
        fade->updateDateFrameHorizontalOffsetVerticalOffset(0, y);
    }
    const double screenHeight = mainScreenBounds().size.height;
    // From half the screen's height on, the camera is started early so that it is live when the
    // slide ends. On a screen 568 high that is from y = -284. The call is repeated with each
    // further move, and _launchCameraUnderLockScreen sorts out the repeats.
    if (_currentlySliding && 0.5 * screenHeight <= -y) {
        _launchCameraUnderLockScreen();
    }
    if (_appDefaultImageView && !_passcodeView) {
        // The picture starts at a quarter of full opacity and gains with the height: on a screen
        // 568 high, y = -142 gives 0.25 + 0.25 = 0.5, and from y = -426 it is 1. The assistant,
        // and a camera that is being launched early, are shown in full from the start.
        _appDefaultImageView->setAlpha(_disablingOcclusionsForTargetApp || _targetIsAssistant()
                                           ? 1
                                           : std::min(std::fabs(y) / screenHeight + 0.25, 1.0));
    }
    if (_targetIsAssistant() && screenHeight > 0) {
        KSSlideUpNoteAssistantRevealed(-y / screenHeight);
    }
    const Rect area =
        _lockScreenView && _lockScreenView->superview() ? _lockScreenView->bounds() : mainScreenBounds();
    const double x0 = area.origin.x;
    const double y0 = area.origin.y;
    const double w = area.size.width;
    const double hh = area.size.height;
    // The clip covers just the strip the foreground has uncovered. In an area 320 by 568 with y =
    // -200 it lies at y = 368 and is 200 high.
    _clippingView->setFrame(Rect::make(x0, y0 + hh + y, w, -y));
    // The application stays still on screen while the clip grows over it.
    const Rect still = Rect::make(x0, -y - hh, w, hh);
    // Carrying on with y = -200, the picture sits at 200 - 568 = -368 inside a clip whose top is
    // at 368, so on screen it stays at 0.
    if (_appDefaultImageView) {
        _appDefaultImageView->setFrame(still);
    }
    _appBackgroundView->setFrame(still);
    if (_slideUpTransaction) {
        // The display's white point follows the application coming up.
        const double progress = std::clamp(std::fabs(y) / screenHeight, 0.0, 1.0);
        // The white point is only touched when the progress has changed. Start and end are the
        // same value, so each call sets the state for this moment and leaves the movement to the
        // finger.
        if (progress != _previousSlidePercent) {
            if (const auto whitePoint =
                    KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController()) {
                whitePoint
                    ->updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestFromPercentageToPercentageAnimationSettingsInteractive(
                        _slideUpTransaction->transitionRequest(), progress, progress, nullptr, true);
            }
            _previousSlidePercent = progress;
        }
    }
    if (_passcodeView) {
        const Point origin = _clippingView->bounds().origin;
        // Unlike the application's picture, the passcode page is fixed to the top of the clip and
        // so rides up with it. The overscroll view, in the same tint, sits one page height lower
        // and fills the gap if the slide goes beyond the full height.
        _passcodeView->setFrame(Rect::make(origin.x, origin.y, w, hh));
        _passcodeOverscrollView->setFrame(Rect::make(origin.x, origin.y + hh, w, hh));
        // The wallpaper follows the page during the slide and also while the page is showing. The
        // second case lets _dismissalCleanup scroll it back after the slide itself has ended.
        if (_showingPasscodeView || _currentlySliding) {
            if (const auto owner = delegate(); owner && hh > 0) {
                owner->adjustWallpaperForVerticalScrollPercentage(-y / hh);
            }
        }
    }
}

void KSLockScreenSlideUpToAppController::_launchCameraUnderLockScreen() {
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    const auto camera = applications ? applications->cameraApplication() : nullptr;
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    // The early start is for the camera as target, without a passcode page and with the slide's
    // transaction in place, since the launch is handed to that transaction. The flag set below
    // keeps later moves of the same slide from launching it again.
    if (!camera || _targetApp != camera || _passcodeView || _disablingOcclusionsForTargetApp ||
        !_slideUpTransaction || !workspace) {
        return;
    }
    _disablingOcclusionsForTargetApp = true;
    const auto entity = KSWorkspaceApplication::entityForApplication(camera);
    entity->setFlagForActivationSetting(SWSettingFlagYes,
                                        kKSAppActivationSettingLaunchForegroundUnderLockScreen);
    entity->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromLockScreenBottomCorner);
    entity->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingDontResetSwitchAppList);
    const auto request =
        workspace->createRequestForApplicationActivationOptions(entity, kPreactivateCameraOptions);
    request->setSource(KSActivationSource::SystemGesture);
    request->setEventLabel(kPreactivateCameraLabel);
    const std::weak_ptr<KSLockScreenSlideUpToAppController> weakSelf =
        sharedFromThis<KSLockScreenSlideUpToAppController>();
    request->applicationContext()->setResultBlock(
        [weakSelf](const std::shared_ptr<const WKSOpenApplicationError>& error) {
            const auto self = weakSelf.lock();
            // After a failed launch the still picture stays, because there is no live camera to
            // show in its place.
            if (self && !error) {
                self->_applicationLaunchedUnderLockScreen();
            }
        });
    if (const auto transaction = workspace->transactionForTransitionRequest(request)) {
        _slideUpTransaction->launchAppUnderLockScreenWithTransaction(transaction);
    }
}

void KSLockScreenSlideUpToAppController::_applicationLaunchedUnderLockScreen() {
    if (std::dynamic_pointer_cast<KSSceneLayoutAnimationWrapperView>(_appDefaultImageView)) {
        // Ends the static content chosen in transactionDidBegin, so that the running camera can be
        // seen. The black background has done its work by then and is hidden.
        setDisplayModeOfWrapper(_appDefaultImageView, KSAppViewDisplayMode::Automatic);
        _appBackgroundView->setAlpha(0);
    }
}

void KSLockScreenSlideUpToAppController::_slideDownWithVelocityCompletion(
    const Point& velocity, std::function<void(bool)> completion) {
    const Rect bounds = _lockScreenView ? _lockScreenView->bounds() : mainScreenBounds();
    const double translation = _lockScreenView ? _lockScreenView->foregroundTranslationY() : 0;
    // Kept in a member so that the animator lives until the bounce is over. The completion block
    // releases it as its last step.
    _slideDownBounceAnimator = std::make_shared<KSNotificationCenterBounceAnimator>(bounds, _bounceSettings);
    const std::weak_ptr<KSLockScreenSlideUpToAppController> weakSelf =
        sharedFromThis<KSLockScreenSlideUpToAppController>();
    _slideDownBounceAnimator
        ->beginBounceWithInitialFrameTargetFrameVelocityRemovingGravityAtMidwayStepperCompletion(
            Rect::make(bounds.origin.x, translation, bounds.size.width, bounds.size.height), bounds, velocity,
            false,
            [weakSelf](const Rect& frame) {
                if (const auto self = weakSelf.lock()) {
                    self->translateSlidingViewByY(frame.origin.y);
                }
            },
            [weakSelf, bounds, completion = std::move(completion)](bool) {
                const auto self = weakSelf.lock();
                if (!self) {
                    return;
                }
                // Puts the slide exactly at rest, whatever the last step of the bounce was, before
                // the cleanup runs.
                self->translateSlidingViewByY(bounds.origin.y);
                self->_finishSlideDownCompletion(completion);
                self->_slideDownBounceAnimator.reset();
            });
}

void KSLockScreenSlideUpToAppController::_finishSlideDownCompletion(
    const std::function<void(bool)>& completion) {
    // The order matters. The cleanup clears `_currentlySliding`, and only then can the queued
    // blocks take effect: run any earlier, setLockScreenViewForce and
    // setTargetAppWithAppSuggestion would find a slide going on and queue themselves again.
    presentingControllerDidFinishPresentation(this);
    performGeneralCleanupForUserAction(true);
    _runDeferredAppUpdateBlocks();
    if (completion) {
        completion(true);
    }
}

void KSLockScreenSlideUpToAppController::_slideUpWithVelocityCompletion(
    const Point& velocity, std::function<void(bool)> completion) {
    const double h = _viewHeight();
    // The status bar copy holds the slide's offset in its transform, so the animation picks up
    // from where the finger let go.
    const double start = _slidingStatusBarView ? _slidingStatusBarView->transform().ty : 0;
    _slideUpAnimation = std::make_shared<TKDynamicValueAnimation>(start, -h, velocity.y, kSlideUpBoundaryPull,
                                                                  0, kSlideUpDecelerationFactor);
    const std::weak_ptr<KSLockScreenSlideUpToAppController> weakSelf =
        sharedFromThis<KSLockScreenSlideUpToAppController>();
    _slideUpAnimation->runWithValueApplierCompletion(
        [weakSelf, h](double value) {
            if (const auto self = weakSelf.lock()) {
                // Values are rounded down to whole points and kept between -h and 0, so a bounce
                // past either end is not shown. With h = 568, a value of -568.4 becomes -569 and
                // then -568, and a value of 3.2 becomes 0.
                self->translateSlidingViewByY(std::min(std::max(std::floor(value), -h), 0.0));
            }
        },
        [weakSelf, completion = std::move(completion)](bool finished) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            self->presentingControllerDidFinishPresentation(self.get());
            self->finalizeGesture();
            self->_slideUpAnimation.reset();
            if (completion) {
                completion(finished);
            }
        });
}

// Does the whole slide without a finger. Both ways go through the same preparation, the same full
// move and finalizeGesture, so the passcode page and the special suggestions are handled as they
// are after a gesture.
void KSLockScreenSlideUpToAppController::presentTargetAppAnimated(bool animated) {
    prepareForSlideUpAnimation();
    const double h = _viewHeight();
    const std::weak_ptr<KSLockScreenSlideUpToAppController> weakSelf =
        sharedFromThis<KSLockScreenSlideUpToAppController>();
    const auto slide = [weakSelf, h] {
        if (const auto self = weakSelf.lock()) {
            self->translateSlidingViewByY(-h);
        }
    };
    const auto finish = [weakSelf](bool) {
        if (const auto self = weakSelf.lock()) {
            self->finalizeGesture();
        }
    };
    if (animated) {
        TKView::animateWithDurationAnimationsCompletion(kPresentDuration, slide, finish);
    } else {
        slide();
        finish(true);
    }
}

// MARK: - The workspace transaction

void KSLockScreenSlideUpToAppController::transactionDidBegin(
    const std::shared_ptr<SWTransaction>& transaction) {
    if (transaction != _slideUpTransaction) {
        return;
    }
    // From here on black lies under the slide, so the strip that opens up is covered even when
    // there is no picture of the application to show.
    _appBackgroundView->setAlpha(1);
    const auto& layout = _slideUpTransaction->layoutController();
    // The layout has a state to show only once its own transition runs; until
    // then the slide shows no picture of the application (asking earlier is
    // a programming error of the layout, which raises).
    const auto wrapper = layout && layout->_isCurrentlyTransitioning()
                             ? layout->animationWrapperViewForLayoutStateInterfaceOrientation(
                                      layout->_transitioningToLayoutState(), activeOrientation())
                                : nullptr;
    if (!wrapper) {
        return;
    }
    // The change to static content must not be animated. The wrapper is only now being put under
    // the foreground and should look finished from its first frame.
    TKView::performWithoutAnimation(
        [&wrapper] { setDisplayModeOfWrapper(wrapper, KSAppViewDisplayMode::StaticContent); });
    _appDefaultImageView = wrapper;
    _clippingView->addSubview(wrapper);
    // A starting value for the picture. The next move of the slide works out the opacity from the
    // height.
    wrapper->setAlpha(0.5);
}

void KSLockScreenSlideUpToAppController::transactionDidComplete(
    const std::shared_ptr<SWTransaction>& transaction) {
    if (transaction != _slideUpTransaction) {
        return;
    }
    // Observing ends while the pointer is still there. Clearing it lets the next slide request a
    // transaction of its own and lets translateSlidingViewByY move the views again.
    _slideUpTransaction->removeObserver(this);
    _slideUpTransaction.reset();
    if (const auto wrapper =
            std::dynamic_pointer_cast<KSSceneLayoutAnimationWrapperView>(_appDefaultImageView)) {
        wrapper->invalidate();
        _dropApplicationImage(true);
    }
}

// MARK: - Clean-up

void KSLockScreenSlideUpToAppController::_commonGestureCleanup() {
    // Shared by slides that succeed and slides that are given up. The assertion hiding the real
    // status bar is not released here, since after a success the passcode page or the launch still
    // needs it hidden.
    _boundaryTranslationInY = 0;
    if (_disableStatusBarAssertion) {
        _disableStatusBarAssertion->invalidate();
        _disableStatusBarAssertion.reset();
    }
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(false,
                                                                                         kRotationLockReason);
    _currentlySliding = false;
}

void KSLockScreenSlideUpToAppController::_dismissalCleanup() {
    // Done while `_showingPasscodeView` is still set. _commonGestureCleanup may already have
    // cleared `_currentlySliding`, and with both flags clear translateSlidingViewByY would not
    // scroll the wallpaper back to 0.
    translateSlidingViewByY(0);
    _appBackgroundView->setAlpha(0);
    if (_appDefaultImageView) {
        _appDefaultImageView->removeFromSuperview();
    }
    if (_showingPasscodeView) {
        _showingPasscodeView = false;
        _dismissingPasscodeView = false;
        if (const auto owner = delegate()) {
            owner->passcodeViewDidBecomeActiveForController(false, *this);
        }
        // A launch waiting for the passcode is given up with the page, or a later unlock would
        // still run it. The action context stays only while the other slide-up controller is
        // blocking this one.
        _preUIUnlockActions = nullptr;
        const auto owner = delegate();
        if (!(owner && owner->isAnotherSlideUpControllerBlockingController(*this))) {
            _actionContext.reset();
        }
    }
    // A transaction still waiting for the end of the gesture is told that it failed, so that it
    // does not wait on for a slide that is over.
    if (_slideUpTransaction &&
        _slideUpTransaction->isWaitingForMilestone(
            KSLockScreenSlideUpToAppWorkspaceTransaction::kGestureCompletedMilestone)) {
        _slideUpTransaction->noteGestureCompletedSuccessfullyCleanupTransaction(false, nullptr);
    }
}

void KSLockScreenSlideUpToAppController::_backgroundLaunchCleanup() {
    // This is the slide that went past the half and woke the camera but did not end in a launch.
    // activateAppWithAppInfoAndURLAnimated sets `_launchingAppFromNonOccludedState` when the
    // launch does go ahead, and the camera is then left in front.
    if (_disablingOcclusionsForTargetApp && !_launchingAppFromNonOccludedState && _targetApp) {
        // The camera launched under the lock screen goes back.
        if (const auto scene = _targetApp->scenes().mainScene()) {
            scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) {
                settings.setUnderLock(true);
                settings.setBackgrounded(true);
            });
        }
    }
    _disablingOcclusionsForTargetApp = false;
    _launchingAppFromNonOccludedState = false;
}

// Brings the controller back to rest from whatever state it is in. `userAction` says that a person
// ended the slide. Only then, and only with the screen on, does the idle timer get its usual time
// back in place of the endless one set by prepareForSlideUpAnimation.
void KSLockScreenSlideUpToAppController::performGeneralCleanupForUserAction(bool userAction) {
    _commonGestureCleanup();
    hideSlidingStatusBar();
    if (userAction && !_isInScreenOffMode) {
        if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists()) {
            backlight->resetLockScreenIdleTimer();
        }
    }
    if (_hideStatusBarAssertion) {
        _hideStatusBarAssertion->invalidate();
        _hideStatusBarAssertion.reset();
    }
    _dismissalCleanup();
    // This is the update setLockScreenViewForce put off. It comes after _dismissalCleanup, when
    // the passcode page is no longer showing and can be replaced.
    if (_defaultImagesNeedUpdateUponPasscodeExit) {
        _defaultImagesNeedUpdateUponPasscodeExit = false;
        _addOrRemovePasscodeViewIfNecessary();
        _dropApplicationImage(true);
    }
    // Left until after the slide is back at 0, so that the camera goes to the background when the
    // foreground already covers it.
    _backgroundLaunchCleanup();
}

void KSLockScreenSlideUpToAppController::deactivate() {
    _dismissalCleanup();
    _actionContext.reset();
    _backgroundLaunchCleanup();
    // Has to come before `_appSuggestionWasInvoked` is cleared below. Otherwise a suggestion that
    // was used would be reported as passed over.
    _noteSuggestionNotActivated();
    _attemptingUnlock = false;
    _waitingToDeactivateForActivityLaunch = false;
    _deactivatingForInCallService = false;
    _appSuggestionWasInvoked = false;
}

void KSLockScreenSlideUpToAppController::_noteSuggestionNotActivated() {
    // The suggestion was offered and passed over.
    if (_targetAppInfo && !_appSuggestionWasInvoked) {
        suggestionFeedback()->lockScreenIsNotActivatingSuggestion(_targetAppInfo);
    }
}

void KSLockScreenSlideUpToAppController::willAnimateRotationToInterfaceOrientation(
    TKInterfaceOrientation orientation) {
    if (!isTablet()) {
        return;
    }
    if (_showingPasscodeView) {
        const Size reference = mainScreenBounds().size;
        const bool landscape = orientation == TKInterfaceOrientation::LandscapeRight ||
                               orientation == TKInterfaceOrientation::LandscapeLeft;
        // A passcode page on show has to fill the screen in its new orientation too. With upright
        // bounds of 768 by 1024 it is moved to -768 for landscape and to -1024 for portrait.
        translateSlidingViewByY(-(landscape ? reference.width : reference.height));
        _clippingView->layoutIfNeeded();
    } else {
        // With no passcode page the clip is hidden for the length of the rotation, and
        // didRotateFromInterfaceOrientation shows it again.
        _clippingView->setHidden(true);
    }
    if (_appDefaultImageView) {
        _appDefaultImageView->setAlpha(0);
    }
}

void KSLockScreenSlideUpToAppController::didRotateFromInterfaceOrientation() {
    if (isTablet()) {
        _clippingView->setHidden(false);
    }
}

// MARK: - Finishing and launching

void KSLockScreenSlideUpToAppController::finalizeGesture() {
    // Ends the gesture and decides what it opens. Special suggestions get a launch block of their
    // own, while a plain application uses the common one. With a passcode page the launch is
    // stored for after the unlock and the page becomes active. Without one it runs at once.
    _commonGestureCleanup();
    const std::weak_ptr<KSLockScreenSlideUpToAppController> weakSelf =
        sharedFromThis<KSLockScreenSlideUpToAppController>();
    // A suggestion that does not simply open its application takes its own road.
    Block suggestionLaunch;
    const bool assistant = _targetIsAssistant();
    if (assistant) {
        suggestionLaunch = [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_revealAssistant();
            }
        };
    } else if (_targetIsContinuedCall()) {
        suggestionLaunch = [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_takeOverContinuedCall();
            }
        };
    } else if (_targetAppInfo && _targetAppInfo->isNotificationSuggestion()) {
        // Whether there was a passcode page is noted now, since the page may be gone by the time
        // the block runs after the unlock.
        suggestionLaunch = [weakSelf, throughPasscode = _passcodeView != nullptr] {
            if (const auto self = weakSelf.lock()) {
                self->_launchNotificationSuggestion(throughPasscode);
            }
        };
        if (_passcodeView) {
            // With these actions set, _attemptUnlockWithEnteredPasscode does not ask for the UI
            // unlock. A notification's launch first looks up its bulletin and then asks for the
            // unlock itself.
            _preUIUnlockActions = suggestionLaunch;
        }
    } else if (_targetAppInfo && _targetAppInfo->isOpenURLSuggestion()) {
        // The page the other device showed opens here; no activity goes on.
        suggestionLaunch = [weakSelf, animated = _passcodeView != nullptr] {
            if (const auto self = weakSelf.lock()) {
                self->_appSuggestionWasInvoked = true;
                // The activity may no longer be there. The address is then left empty and the
                // application simply opens.
                const auto activity = PLSUserActivity::fetchUserActivityWithUUID(self->_targetAppInfo->uniqueIdentifier());
                self->activateAppWithAppInfoAndURLAnimated(self->_targetApp, nullptr,
                                                            activity ? activity->webpageURL() : std::nullopt, animated);
                suggestionFeedback()->lockScreenIsActivatingSuggestion(self->_targetAppInfo);
            }
        };
    }
    if (_passcodeView) {
        // The block reads the target when it runs, not now. A suggestion with a launch of its own
        // uses that, and otherwise the application is activated with the suggestion and address
        // recorded at that time.
        _actionContext = actionContextRunningAfterTheUnlock([weakSelf, suggestionLaunch] {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            if (self->_targetAppInfo && suggestionLaunch) {
                suggestionLaunch();
                return;
            }
            self->_appSuggestionWasInvoked = self->_targetAppInfo != nullptr;
            self->activateAppWithAppInfoAndURLAnimated(self->_targetApp, self->_targetAppInfo,
                                                       self->_targetURL, true);
        });
        // Set before the queued blocks run. setLockScreenViewForce checks this flag and, for the
        // same view, leaves the page up and puts off its update until the page goes.
        _showingPasscodeView = true;
        if (const auto owner = delegate()) {
            owner->passcodeViewDidBecomeActiveForController(true, *this);
        }
        _passcodeView->becomeFirstResponder();
        _runDeferredAppUpdateBlocks();
        return;
    }
    // Marked before the launch, so that the cleanup that follows does not report the suggestion as
    // passed over. The waiting flag set with it shuts out setLockScreenViewForce and keeps the
    // status bar hidden until deactivate() clears it.
    _appSuggestionWasInvoked = true;
    // The assistant comes up over the lock screen, which stays.
    _waitingToDeactivateForActivityLaunch = !assistant;
    if (suggestionLaunch) {
        suggestionLaunch();
    } else {
        activateTargetApp();
    }
    _deferredAppUpdateBlocks.clear();
}

bool KSLockScreenSlideUpToAppController::_targetIsAssistant() const {
    return _targetAppInfo && _targetAppInfo->isVeskaSuggestion();
}

bool KSLockScreenSlideUpToAppController::_targetIsContinuedCall() const {
    return _targetAppInfo && _targetAppInfo->isCallPellisSuggestion();
}

void KSLockScreenSlideUpToAppController::_takeOverContinuedCall() {
    // The call's own alert comes up in place of the lock screen.
    _deactivatingForInCallService = true;
    // The lock screen is made invisible at once, so that it does not show between the end of the
    // slide and the call's alert. `_deactivatingForInCallService` keeps the status bar away in the
    // meantime.
    if (_lockScreenView) {
        _lockScreenView->setAlpha(0);
    }
    hideSlidingStatusBar();
    KSSlideUpTakeOverContinuedCall(*_targetAppInfo);
}

// Opens a suggested notification by running its bulletin's default action. The lookup answers
// through a block, so the controller and the bulletin may have changed or gone by then. Where
// either the bulletin or its action is missing, the application is opened in the ordinary way.
void KSLockScreenSlideUpToAppController::_launchNotificationSuggestion(bool throughPasscode) {
    const std::weak_ptr<KSLockScreenSlideUpToAppController> weakSelf =
        sharedFromThis<KSLockScreenSlideUpToAppController>();
    const std::string matchID = _targetAppInfo->uniqueIdentifier();
    if (matchID.empty()) {
        activateAppWithAppInfoAndURLAnimated(_targetApp, nullptr, std::nullopt, throughPasscode);
        // The authentication assertion was taken in _attemptUnlockWithEnteredPasscode, and
        // _handleAuthenticationResult leaves it to this method when actions are waiting. Its
        // release goes through the workspace's event queue, so it keeps its turn with the work
        // there.
        KSShellServices::current().workspace().mainWorkspace()->eventQueue()->executeOrAppendEvent(
            SWEventQueueEvent::eventWithNameHandler("clear pellis passcodeDisableAssertion", [weakSelf] {
                if (const auto self = weakSelf.lock()) {
                    self->_authenticationAssertionForPellisUnlock.reset();
                }
            }));
        return;
    }
    _bulletinObserver->getBulletinsForPublisherMatchIDsSectionIDWithCompletion(
        {matchID}, _targetAppInfo->bundleIdentifier(),
        [weakSelf, throughPasscode](const std::vector<TDBulletinRef>& bulletins) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            const TDBulletinRef bulletin = bulletins.empty() ? nullptr : bulletins.front();
            Block runDefaultAction = [weakSelf, bulletin, throughPasscode] {
                const auto self = weakSelf.lock();
                if (!self) {
                    return;
                }
                const auto action = bulletin && bulletin->defaultAction
                                        ? TDBulletin::actionBlockForActionWithOrigin(*bulletin->defaultAction,
                                                                                     kBulletinActionOriginSlideUp)
                                        : TDBulletin::ActionBlock();
                if (!action) {
                    // The bulletin or its action went while the slide ran.
                    self->activateAppWithAppInfoAndURLAnimated(self->_targetApp, nullptr, std::nullopt,
                                                                throughPasscode);
                    return;
                }
                action();
                // The action does its own launching, so the slide's transaction gets no launch to
                // carry and is only told that the gesture succeeded. The test keeps it from being
                // told twice.
                if (self->_slideUpTransaction && !self->_slideUpTransaction->isGestureCompleted()) {
                    self->_slideUpTransaction->noteGestureCompletedSuccessfullyCleanupTransaction(true, nullptr);
                }
            };
            if (!throughPasscode) {
                runDefaultAction();
                return;
            }
            // The context must be in place before the unlock is asked for, since it carries the
            // action that runs after it. The assertion is held until the unlock has been
            // requested.
            self->_actionContext = actionContextRunningAfterTheUnlock(std::move(runDefaultAction));
            lockScreenManager()->unlockUIFromSourceWithOptions(KSUnlockSource::Passcode, KSUIUnlockOptions());
            self->_authenticationAssertionForPellisUnlock.reset();
        });
}

void KSLockScreenSlideUpToAppController::_revealAssistant() {
    // The assistant's first picture is drawn with the slide's last one.
    TKWindow::synchronizeDrawing();
    // Once the assistant shows (or goes), the picture of it under the slide is
    // no longer needed and the foreground comes back down.
    const std::weak_ptr<KSLockScreenSlideUpToAppController> weakSelf =
        sharedFromThis<KSLockScreenSlideUpToAppController>();
    const auto center = NotificationCenter::defaultCenter();
    // The observer's token is known only once addObserverForName has returned, yet the block needs
    // it to remove itself. The shared holder is filled afterwards and read when the notification
    // comes, so the block acts on the first change and then stops listening.
    auto observation = std::make_shared<std::shared_ptr<Object>>();
    *observation = center->addObserverForName(
        std::string(KSAssistantVisibilityDidChangeNotification), nullptr, DispatchQueue::main(),
        [weakSelf, observation](const Notification&) {
            NotificationCenter::defaultCenter()->removeObserver(*observation);
            if (const auto self = weakSelf.lock()) {
                self->_dropApplicationImage(false);
                self->translateSlidingViewByY(0);
            }
        });
    // Asked for only once the observer is in place, so that a quick change of visibility is not
    // missed.
    KSSlideUpRevealAssistantWithActivity(*_targetAppInfo, _appDefaultImageView);
}

void KSLockScreenSlideUpToAppController::activateTargetApp() {
    activateAppWithAppInfoAndURLAnimated(_targetApp, _targetAppInfo, _targetURL, false);
}

void KSLockScreenSlideUpToAppController::activateAppWithAppInfoAndURLAnimated(
    const std::shared_ptr<KSApplication>& application, const std::shared_ptr<KSBestAppSuggestion>& info,
    const std::optional<std::string>& url, bool animated) {
    if (!application) {
        return;
    }
    // Remembers that the camera was already started under the lock screen.
    // _backgroundLaunchCleanup then leaves it in front, and the launch request below asks for no
    // animation.
    _launchingAppFromNonOccludedState = _disablingOcclusionsForTargetApp;
    hideSlidingStatusBar();
    if (const auto owner = delegate()) {
        owner->prepareForSlideUpAppLaunchAnimated(animated);
    }
    const auto intent = KSLaunchIntentForSuggestion(application->bundleIdentifier(), info, url, animated,
                                                    KSLaunchSource::LockScreenCorner);
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    // Three cases. Without a slide transaction, as after the passcode page, the launcher opens the
    // application directly. With one still open, the launch becomes its closing part. With one
    // whose gesture is already completed, no second launch is started.
    if (!_slideUpTransaction) {
        workspace->launcher().launch(intent);
    } else if (!_slideUpTransaction->isGestureCompleted()) {
        // The slide's own transaction carries the launch to its end.
        if (const auto request = workspace->launcher().requestForLaunch(
                intent, _launchingAppFromNonOccludedState ? kKSWorkspaceRequestOptionAnimationDisabled : 0)) {
            request->applicationContext()->setInterfaceOrientation(activeOrientation());
            _slideUpTransaction->noteGestureCompletedSuccessfullyCleanupTransaction(
                true, workspace->transactionForTransitionRequestDeactivatingAlerts(request));
        }
    }
    suggestionFeedback()->lockScreenIsActivatingSuggestion(info);
}

// MARK: - The passcode page

void KSLockScreenSlideUpToAppController::passcodeLockViewPasscodeDidChange(KSUIPasscodeLockView& view) {
    if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists()) {
        // Typing moves the idle timer on with the passcode page's own duration, so the screen does
        // not go off in the middle of an entry.
        backlight->resetLockScreenIdleTimerWithDuration(kPasscodeIdleTimerDuration);
    }
    if (const auto authentication = authenticationController()) {
        // A passcode deleted back to nothing counts as an entry given up, not as one going on.
        if (view.passcode().empty()) {
            authentication->notePasscodeEntryCancelled();
        } else {
            authentication->notePasscodeEntryBegan();
        }
    }
}

void KSLockScreenSlideUpToAppController::passcodeLockViewPasscodeEntered(KSUIPasscodeLockView& view) {
    // Set as soon as the passcode is complete and so covering the delay below too: a second call
    // in that time starts no other attempt. It also makes _passcodeStateChanged leave the page
    // alone while the attempt changes the authentication state.
    if (_attemptingUnlock) {
        return;
    }
    _attemptingUnlock = true;
    const std::weak_ptr<KSLockScreenSlideUpToAppController> weakSelf =
        sharedFromThis<KSLockScreenSlideUpToAppController>();
    // The block keeps the page alive through the delay, because the passcode is read from it only
    // when the attempt is made.
    const auto sender = view.sharedFromThis<KSUIPasscodeLockView>();
    DispatchQueue::main()->after(kPasscodeEntryDelay, [weakSelf, sender] {
        if (const auto self = weakSelf.lock()) {
            self->_attemptUnlockWithEnteredPasscode(sender);
        }
    });
}

void KSLockScreenSlideUpToAppController::_attemptUnlockWithEnteredPasscode(
    const std::shared_ptr<KSUIPasscodeLockView>& sender) {
    const auto manager = lockScreenManager();
    // Taken before the attempt and held until its result is handled. Where a notification's launch
    // is waiting, it is held until that launch has run its course.
    _authenticationAssertionForPellisUnlock = std::make_shared<KSFAuthenticationAssertion>(
        kPellisUnlockAssertionIdentifier, KSFAuthenticationAssertion::UnlockAttempt,
        manager->_userAuthController());
    _passcodeSenderView = sender;
    const std::weak_ptr<KSLockScreenSlideUpToAppController> weakSelf =
        sharedFromThis<KSLockScreenSlideUpToAppController>();
    const bool attempted = manager->_attemptUnlockWithPasscodeTesselFinishUIUnlock(
        sender->passcode(), false, !_preUIUnlockActions, [weakSelf](bool success) {
            if (const auto self = weakSelf.lock()) {
                self->_handleAuthenticationResult(success);
            }
        });
    // A refused attempt may or may not have called the block already. _handleAuthenticationResult
    // clears `_passcodeSenderView`, so if the view is still set no result has been handled, and
    // the failure is reported here, once.
    if (!attempted && _passcodeSenderView) {
        _handleAuthenticationResult(false);
    }
}

void KSLockScreenSlideUpToAppController::_handleAuthenticationResult(bool success) {
    // After a success `_attemptingUnlock` stays set until deactivate(), so no further passcode is
    // taken while the lock screen goes. After a failure it is cleared at once, and the page can be
    // used again.
    if (success) {
        if (_passcodeSenderView) {
            _passcodeSenderView->reset();
        }
        if (_preUIUnlockActions) {
            // The launch asks for the UI unlock itself.
            const Block actions = std::move(_preUIUnlockActions);
            // A moved-from function has no defined content, so the member is emptied outright.
            // Doing this before the call means the actions cannot be found and run a second time.
            _preUIUnlockActions = nullptr;
            actions();
        } else {
            _authenticationAssertionForPellisUnlock.reset();
        }
    } else {
        if (_passcodeSenderView) {
            _passcodeSenderView->resetForFailedPasscode();
        }
        _attemptingUnlock = false;
        _authenticationAssertionForPellisUnlock.reset();
    }
    _passcodeSenderView.reset();
}

void KSLockScreenSlideUpToAppController::passcodeLockViewCancelButtonPressed(KSUIPasscodeLockView&) {
    // The page is not taken down here. The slide down ends in performGeneralCleanupForUserAction,
    // where _dismissalCleanup clears the passcode flags, tells the owner and drops the launch that
    // was waiting.
    _dismissingPasscodeView = true;
    _slideDownWithVelocityCompletion({0, kCancelSlideDownVelocity}, nullptr);
}
