/*
 * Brings the activating applications in over the lock screen with a zoom and fade, then
 * cross-fades them to their own display mode. _willSetupStartDependencies collects the
 * applications that need a live view, and _prepareAnimation uses that list to build the view that
 * startAnimation scales and _doAnimation animates. The end of the zoom, the applications'
 * activation and the end of the notification exit can come in any order; each sets a flag and
 * tries the next step, so the last one to arrive gets through. _cleanupAnimation takes down the
 * views and assertions.
 */
#include "lock/KSUIAnimationLockScreenToAppZoomIn.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "animations/KSAnimationUtilities.h"
#include "animations/KSLockScreenPictureInPicture.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "base/KSSecureWindow.h"
#include "base/KSShellServices.h"
#include "base/KSWindow.h"
#include "legacylock/KSLockScreenViewController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUILockScreenNotificationAnimationHandler.h"
#include "scenes/KSAppContainerViewController.h"
#include "scenes/KSAppView.h"
#include "scenes/KSKeyboardSuppressionManager.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSWindowSelfHostWrapper.h"
#include "settings/KSPrototypeController.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperStyle.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"

#include <algorithm>
#include <utility>

namespace {

// Setting and removing the wallpaper style must both use this priority, or the removal would not
// match what was set.
constexpr auto kApplicationAnimationPriority =
    static_cast<std::int64_t>(KSWallpaperStylePriority::ApplicationAnimation);

bool reduceMotionEnabled() {
    return TKAccessibilitySettings::sharedInstance()->isReduceMotionEnabled();
}

// Gives the window an entry of its own in the singleton registry, under this type.
struct TransitionWindowHolder final : Object {
    std::shared_ptr<KSSecureWindow> window;
};

// Runs in the constructor's initializer list, so a request without an alert to deactivate is
// refused at once. _doAnimation relies on this when it uses _fromAlert without a null test.
std::shared_ptr<KSAlert> alertToDeactivate(const KSWorkspaceTransitionRequest& request) {
    auto alert = KSAlertAnimationAlertToDeactivate(request);
    KS_PARAMETER_ASSERT(alert != nullptr);
    return alert;
}

// An application without a record counts as not running: it can settle the wait in
// _applicationDependencyStateChanged but never counts as activated.
KSApplicationActivationState activationStateOf(const KSWorkspaceApplication& application) {
    const auto& record = application.application();
    return record ? record->lifecycle().activationState() : KSApplicationActivationState::NotRunning;
}

} // namespace

// The parameter has been moved into the base class by the time _fromAlert is initialized, so the
// request is read back through the accessor.
KSUIAnimationLockScreenToAppZoomIn::KSUIAnimationLockScreenToAppZoomIn(
    std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest)
    : KSUIMainScreenAnimationController(std::move(transitionRequest)),
      _fromAlert(alertToDeactivate(*this->transitionRequest())) {}

// Covers an animation destroyed without cleanup. _cleanupAnimation empties the member, so the
// assertion isn't invalidated twice.
KSUIAnimationLockScreenToAppZoomIn::~KSUIAnimationLockScreenToAppZoomIn() {
    if (_hideStatusBarAssertion) {
        _hideStatusBarAssertion->invalidate();
    }
}

// Made on the first call and shared by all animations of this class. It sits five levels above the
// lock screen's window, so the applications appear over it.
std::shared_ptr<TKWindow> KSUIAnimationLockScreenToAppZoomIn::transitionWindow() {
    return SharedInstance<TransitionWindowHolder>::get([] {
               auto holder = std::make_shared<TransitionWindowHolder>();
               holder->window = KSSecureWindow::withScreenDebugName(TKScreen::mainScreen(), kWindowDebugName);
               holder->window->setWindowLevel(KSPrototypeController::kLockScreenWindowLevel + 5);
               return holder;
           })
        ->window;
}

std::shared_ptr<TKWindow> KSUIAnimationLockScreenToAppZoomIn::_getTransitionWindow() const {
    return transitionWindow();
}

// The shared window outlives each animation, so it has to be hidden and shown along with the base
// class's own state.
void KSUIAnimationLockScreenToAppZoomIn::_setHidden(bool hidden) {
    transitionWindow()->setHidden(hidden);
    KSUIMainScreenAnimationController::_setHidden(hidden);
}

// A scale of 1.0 makes the starting transform the identity, which leaves only the fade when motion
// is reduced.
double KSUIAnimationLockScreenToAppZoomIn::initialAppViewScale() const {
    return reduceMotionEnabled() ? 1.0 : kZoomScale;
}

std::shared_ptr<const SWAnimationSettings> KSUIAnimationLockScreenToAppZoomIn::animationSettings() const {
    if (reduceMotionEnabled()) {
        return KSAnimationUtilities::reducedMotionAnimationSettings();
    }
    return SWAnimationSettings::settingsWithDuration(kDuration);
}

// True only in the wait between the end of the zoom and the applications' activation, and only if
// none of them needs a live view.
bool KSUIAnimationLockScreenToAppZoomIn::isReasonableMomentToInterrupt() const {
    return _finishedZooming && !_finishedActivating && _appsRequiringHostView.empty();
}

std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>>
KSUIAnimationLockScreenToAppZoomIn::_animationProgressDependencies() const {
    return activatingApps();
}

void KSUIAnimationLockScreenToAppZoomIn::_willSetupStartDependencies() {
    for (const auto& application : activatingApps()) {
        // Catches an activation that came before the animation, so the cross-fade needn't wait for
        // another state change.
        if (activationStateOf(*application) == KSApplicationActivationState::Activated) {
            _finishedActivating = true;
        }
        if (KSAnimationUtilities::requiresLiveHostView(*application)) {
            if (const auto& identifier = application->bundleIdentifier()) {
                _appsRequiringHostView.push_back(*identifier);
            }
        }
    }
}

std::shared_ptr<KSLockScreenViewController>
KSUIAnimationLockScreenToAppZoomIn::_lockScreenViewController() const {
    return std::dynamic_pointer_cast<KSLockScreenViewController>(_fromAlert);
}

void KSUIAnimationLockScreenToAppZoomIn::_prepareAnimation() {
    _animationWrapperView =
        KSAnimationUtilities::mainDisplayAnimationWrapperView(_animationIdentifier(), false);
    if (_animationWrapperView) {
        // The collected identifiers pick the applications shown live. Group opacity makes each
        // element fade as one image; without it overlapping layers would show through each other.
        KSAnimationUtilities::showWrappedApplicationsLiveOrAsPictures(
            *_animationWrapperView, _appsRequiringHostView,
            [](KSSceneLayoutElementAnimationWrapperView& element) {
                element.layer()->setAllowsGroupOpacity(true);
            });
    }
    const auto& container = containerView();
    const auto apps = activatingApps();
    if (container && std::ranges::any_of(apps, [](const auto& application) {
            return application->bundleIdentifier() == kFirstRunSetupBundleIdentifier;
        })) {
        // The white shows through while the setup application's view is still fading in from alpha
        // 0.
        container->setBackgroundColor(TKColor::whiteColor());
    }

    const std::shared_ptr<KSLockScreenPictureInPicture>& pip =
        KSShellServices::current().animations().lockScreenPictureInPicture();
    const std::shared_ptr<KSWindow> pipWindow = pip ? pip->pictureInPictureWindow() : nullptr;
    const auto target = std::dynamic_pointer_cast<KSWindow>(_getTransitionWindow());
    // Hosting needs the picture-in-picture window, a window to host it in and a wrapper view to
    // place it beside; if one is missing, the wrapper view is animated alone.
    if (pipWindow && target && _animationWrapperView) {
        _pipWindowWrapper = ks_hostWrapperForUseInWindowHostRequesterOfOverlayWindow(pipWindow, target,
                                                                                     _animationIdentifier());
    }
    if (_pipWindowWrapper) {
        // A common parent lets one transform and one alpha move the applications and the picture
        // together. It must take the wrapper's frame before the wrapper is reset to its own
        // bounds: a wrapper at (0, 20) gives a parent at (0, 20) and then sits at (0, 0) inside
        // it. The picture is added second, so it lies on top.
        _viewToAnimate = std::make_shared<TKView>(_animationWrapperView->frame());
        _animationWrapperView->setFrame(_animationWrapperView->bounds());
        _viewToAnimate->addSubview(_animationWrapperView);
        _viewToAnimate->addSubview(_pipWindowWrapper->contextHostView());
        pip->showPictureInPictureWindowHiddenByLockScreen();
    } else {
        _viewToAnimate = _animationWrapperView;
    }
    if (_viewToAnimate) {
        // Set before the view joins the container, so it can't appear at full strength ahead of
        // the fade.
        _viewToAnimate->setAlpha(0);
        if (container) {
            container->addSubview(_viewToAnimate);
        }
    }

    const auto lockScreen = _lockScreenViewController();
    // The handler exists only when there are notifications, and _doAnimation later reads its
    // presence as a sign that the lock screen has its own exit. Clearing the flag holds back the
    // cross-fade and the finish until that exit ends.
    if (lockScreen && lockScreen->hasNotifications()) {
        _notificationAnimationHandler =
            std::make_shared<KSUILockScreenNotificationAnimationHandler>(lockScreen);
        _finishedNotificationAnimations = false;
    }
}

void KSUIAnimationLockScreenToAppZoomIn::startAnimation() {
    if (_viewToAnimate) {
        const double scale = initialAppViewScale();
        _viewToAnimate->setTransform(AffineTransform::makeScale(scale, scale));
    }
    // Without notifications the zoom starts at once, and there is no handler waiting for a
    // completion.
    if (!_notificationAnimationHandler) {
        _doAnimation(nullptr);
        return;
    }
    const std::weak_ptr<KSUIAnimationLockScreenToAppZoomIn> weakSelf =
        sharedFromThis<KSUIAnimationLockScreenToAppZoomIn>();
    _notificationAnimationHandler->performAnimationWithAdditionalAnimationsCompletion(
        [weakSelf](KSUILockScreenNotificationAnimationHandler::Completion completion, double delay) {
            // The zoom waits for the moment the handler gives. By then the animation may be gone
            // or no longer running; the handler's completion is then answered with false, so the
            // exit isn't left waiting.
            DispatchQueue::main()->after(delay, [weakSelf, completion = std::move(completion)] {
                const auto self = weakSelf.lock();
                if (self && self->animationState() == KSUIAnimationControllerState::Running) {
                    self->_doAnimation(completion);
                } else if (completion) {
                    completion(false);
                }
            });
        },
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock())
                self->_noteNotificationAnimationsDidFinish();
        });
}

// Starts the status bar change, the zoom, the lock screen's fade and both wallpaper changes
// together. The completion belongs to the notification handler and is empty when there is none.
void KSUIAnimationLockScreenToAppZoomIn::_doAnimation(std::function<void(bool)> completion) {
    const auto factory = SWUIAnimationFactory::factoryWithSettings(animationSettings());
    const auto activating = activatingApp();
    const auto& application = activating ? activating->application() : nullptr;
    const auto& context = transitionRequest()->applicationContext();
    const auto layoutState = context ? context->layoutState() : nullptr;
    const auto orientation = static_cast<std::int64_t>(layoutState ? layoutState->interfaceOrientation()
                                                                   : TKInterfaceOrientation::Portrait);
    const std::string reason = _animationIdentifier();

    // The applications' status bar stays hidden while they zoom; the shell's
    // shows the time again as the lock screen goes.
    const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    // An application that hides its status bar has nothing to fade, so the assertion is taken at
    // once. Otherwise it is made inside an animation block, so that the bar fades out, and the
    // shell's status bar is updated only when that fade ends.
    if (application && application->statusBar().statusBarHiddenForOrientation(orientation)) {
        if (!_hideStatusBarAssertion) {
            _hideStatusBarAssertion =
                std::make_shared<KSAppStatusBarSettingsAssertion>(true, kHideStatusBarAssertionLevel, reason);
        }
        if (lockManager)
            lockManager->updateKestrineStatusBarForLockScreenTeardown();
    } else {
        const std::weak_ptr<KSUIAnimationLockScreenToAppZoomIn> weakSelf =
            sharedFromThis<KSUIAnimationLockScreenToAppZoomIn>();
        TKView::animateWithDurationAnimationsCompletion(
            kStatusBarFadeDuration,
            [weakSelf, reason] {
                const auto self = weakSelf.lock();
                if (self && !self->_hideStatusBarAssertion) {
                    self->_hideStatusBarAssertion = std::make_shared<KSAppStatusBarSettingsAssertion>(
                        true, kHideStatusBarAssertionLevel, reason);
                }
            },
            [](bool) {
                // Looked up again, since the lock screen manager may have gone during the fade.
                // The block doesn't need the animation, so the update happens even if that has
                // been destroyed.
                if (const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists()) {
                    manager->updateKestrineStatusBarForLockScreenTeardown();
                }
            });
    }

    // The blocks hold the views themselves, so they stay valid if cleanup empties _viewToAnimate
    // while the animation runs.
    const auto view = _viewToAnimate;
    // A lock screen view that was never loaded is not loaded just to be faded; the blocks skip a
    // null view.
    const auto lockView = _fromAlert->viewIfLoaded();
    const bool fadesLockScreen = !_notificationAnimationHandler;
    const std::weak_ptr<KSUIAnimationLockScreenToAppZoomIn> weakSelf =
        sharedFromThis<KSUIAnimationLockScreenToAppZoomIn>();
    // The zoom is noted before the handler hears of it, so _finishedZooming is already set if the
    // handler ends its exit in reply. The handler is answered even when this animation is gone.
    const auto finished = [weakSelf, completion = std::move(completion)](bool done) {
        if (const auto self = weakSelf.lock())
            self->_finishedZoomingAnimation();
        if (completion)
            completion(done);
    };
    // With reduced motion the applications and the lock screen fade in one animation. Otherwise
    // the lock screen fades over its own duration while the zoom runs.
    if (reduceMotionEnabled()) {
        SWUIAnimationFactory::animateWithFactoryActionsCompletion(
            factory,
            [view, lockView, fadesLockScreen] {
                if (view)
                    view->setAlpha(1);
                if (lockView && fadesLockScreen)
                    lockView->setAlpha(0);
            },
            finished);
    } else {
        if (lockView && fadesLockScreen) {
            TKView::animateWithDurationAnimations(kLockScreenFadeDuration,
                                                  [lockView] { lockView->setAlpha(0); });
        }
        SWUIAnimationFactory::animateWithFactoryActionsCompletion(
            factory,
            [view] {
                if (!view)
                    return;
                view->setTransform(AffineTransform::identity());
                view->setAlpha(1);
            },
            finished);
    }

    // The home wallpaper takes on the application's style in step with the zoom, as both use the
    // same factory. The style is stored under the bundle identifier and priority, and
    // _removeWallpaperAnimationPriorityWithFactory needs the same pair to take it back.
    if (application) {
        KSShellServices::current()
            .wallpaper().wallpaperController()
            ->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
                static_cast<KSWallpaperStyle>(application->wallpaperStyle()), application->bundleIdentifier(),
                kApplicationAnimationPriority, factory);
    }
    // The lock wallpaper gives way to the home one as the applications come in.
    if (lockManager) {
        if (const auto& lockScreen = lockManager->lockScreenViewController()) {
            lockScreen
                ->transitionWallpaperFromLockWithOptionalOutTimingFunctionAdjustWindowLevelCompletionHandler(
                    std::nullopt, false, nullptr);
        }
    }
}

// Two activated applications allow the cross-fade. One activated and one not running count as
// settled, and the cross-fade is marked done without being started from here. One activated and
// one in some other state means waiting for the next change. An empty list counts as all
// activated.
void KSUIAnimationLockScreenToAppZoomIn::_applicationDependencyStateChanged() {
    const auto apps = activatingApps();
    const bool allActivated = std::ranges::all_of(apps, [](const auto& application) {
        return activationStateOf(*application) == KSApplicationActivationState::Activated;
    });
    if (allActivated) {
        _finishedActivating = true;
        _maybeStartCrossfade();
        return;
    }
    const bool settled = std::ranges::all_of(apps, [](const auto& application) {
        const auto state = activationStateOf(*application);
        return state == KSApplicationActivationState::Activated ||
               state == KSApplicationActivationState::NotRunning;
    });
    if (settled) {
        // One stopped running: nothing live to cross-fade to.
        _noteContextHostCrossfadeDidFinish();
    }
}

void KSUIAnimationLockScreenToAppZoomIn::_finishedZoomingAnimation() {
    _finishedZooming = true;
    _maybeStartCrossfade();
    // Needed besides the cross-fade attempt: if an application stopped running earlier, no
    // cross-fade may start, and this call is then the one that can end the animation.
    _maybeReportAnimationFinished();
}

void KSUIAnimationLockScreenToAppZoomIn::_noteNotificationAnimationsDidFinish() {
    _finishedNotificationAnimations = true;
    _maybeStartCrossfade();
    _maybeReportAnimationFinished();
}

void KSUIAnimationLockScreenToAppZoomIn::_maybeStartCrossfade() {
    // The exchange must stay last in the condition. It is reached only when the three flags are
    // set, so an early attempt doesn't mark the cross-fade as started, and a later repeat stops
    // here.
    if (!_finishedZooming || !_finishedActivating || !_finishedNotificationAnimations ||
        std::exchange(_startedCrossfade, true)) {
        return;
    }
    _noteAnimationDidRevealApplication();
    const auto factory = KSAppView::defaultDisplayModeAnimationFactory();
    if (const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController()) {
        for (const auto& controller : layout->layoutElementControllers()) {
            const auto container = std::dynamic_pointer_cast<KSAppContainerViewController>(controller);
            if (container && container->appView()) {
                container->appView()->setDisplayModeOptionsWithAnimationFactoryCompletion(
                    KSAppViewDisplayMode::Automatic, 0, factory, nullptr);
            }
        }
    }
    // The display mode changes above are given no completion, so the cross-fade counts as done
    // once it has been started.
    _noteContextHostCrossfadeDidFinish();
    _removeWallpaperAnimationPriorityWithFactory(
        SWUIAnimationFactory::factoryWithDuration(kCrossfadeDuration));
}

void KSUIAnimationLockScreenToAppZoomIn::_noteContextHostCrossfadeDidFinish() {
    _finishedCrossfadingToHostView = true;
    _maybeReportAnimationFinished();
}

// Reached from several callbacks in any order, so it checks every flag itself. The state check
// keeps a late callback from reporting an animation that is no longer running.
void KSUIAnimationLockScreenToAppZoomIn::_maybeReportAnimationFinished() {
    if (_finishedZooming && _finishedCrossfadingToHostView && _finishedNotificationAnimations &&
        animationState() == KSUIAnimationControllerState::Running) {
        _noteAnimationDidFinish();
    }
}

void KSUIAnimationLockScreenToAppZoomIn::_removeWallpaperAnimationPriorityWithFactory(
    const std::shared_ptr<SWUIAnimationFactory>& factory) {
    const auto activating = activatingApp();
    const auto& application = activating ? activating->application() : nullptr;
    // Without a wallpaper controller there is no style to take back, so none is created for it.
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
    if (application && wallpaper) {
        wallpaper->removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
            application->bundleIdentifier(), kApplicationAnimationPriority, factory);
    }
}

// The members taken with exchange are emptied before use, so a second call passes over them.
// Hosting stops before the view that carries the hosted picture is removed, and the base class
// cleans up last, once this class's own views are down.
void KSUIAnimationLockScreenToAppZoomIn::_cleanupAnimation() {
    if (const auto wrapper = std::exchange(_pipWindowWrapper, nullptr)) {
        wrapper->stopHosting();
    }
    _dismissBannerAnimated(false);
    if (const auto assertion = std::exchange(_hideStatusBarAssertion, nullptr)) {
        assertion->invalidate();
    }
    if (_animationWrapperView) {
        _animationWrapperView->invalidate();
    }
    if (const auto view = std::exchange(_viewToAnimate, nullptr)) {
        view->removeFromSuperview();
    }
    KSShellServices::current().scenes().keyboardSuppressionManager()->stopSuppressingKeyboardWithReason(
        kKeyboardSuppressionReason);
    KSUIMainScreenAnimationController::_cleanupAnimation();
}
