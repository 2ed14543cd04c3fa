/*
 * Brings an application's hosted scene up in place of a departing alert and holds back the finish
 * until both the fades and the launches are done. Preparation hosts the scene's view and sets its
 * starting alpha; the start step runs the fades and, beside them, a separate status bar sequence.
 * The fade completion and the launch callback lead to the same check, so whichever comes last lets
 * the animation finish. The wallpaper then changes variant if it still has to, and after that the
 * base class is told. Hosting is requested and withdrawn under the animation identifier, so that
 * string must stay the same throughout.
 */
#include "alerts/KSUIAnimationFadeAlertToHostedApp.h"

#include "alerts/KSAlert.h"
#include "applications/KSApplication.h"
#include "applications/KSStateSettings.h"
#include "base/KSSecureWindow.h"
#include "base/KSShellServices.h"
#include "lock/KSDisableAppStatusBarAlphaChangesAssertion.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "telephony/KSConferenceManager.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperStyle.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "graphics/TKColor.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKView.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"

#include <algorithm>
#include <utility>

namespace {

std::shared_ptr<KSApplication> applicationOf(const std::shared_ptr<KSWorkspaceApplication>& application) {
    return application ? application->application() : nullptr;
}

// Either link may be missing, the application or its main scene. Both callers test the result for
// null, so an application without a scene goes unhosted and the rest of the transition still runs.
std::shared_ptr<WKSceneHostManager> hostManagerOf(const std::shared_ptr<KSApplication>& application) {
    const auto scene = application ? application->scenes().mainScene() : nullptr;
    return scene ? scene->hostManager() : nullptr;
}

} // namespace

// The alert is looked up through this->transitionRequest() because the plain name means the
// parameter here, and that one has already been handed over with std::move.
KSUIAnimationFadeAlertToHostedApp::KSUIAnimationFadeAlertToHostedApp(
    std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest)
    : KSUIMainScreenAnimationController(std::move(transitionRequest)),
      _deactivatingAlertValue(KSAlertAnimationAlertToDeactivate(*this->transitionRequest())) {}

// Covers an animation that is destroyed without having been cleaned up. After a cleanup the
// assertion and the window are already null, so those two steps do nothing the second time.
KSUIAnimationFadeAlertToHostedApp::~KSUIAnimationFadeAlertToHostedApp() { _endHostingAndAssertions(); }

SWTimingFunction KSUIAnimationFadeAlertToHostedApp::_animationTimingFunction() {
    return SWTimingFunction::functionWithControlPoints(Point{0.25, 0.1}, Point{0.25, 1.0});
}

std::shared_ptr<const SWAnimationSettings> KSUIAnimationFadeAlertToHostedApp::animationSettings() const {
    return SWAnimationSettings::settingsWithDurationDelayTimingFunction(kDuration, kDelay, _animationTimingFunction());
}

// The delay is part of every factory made here, so fades that are chained one after the other each
// wait 0.15 s before they move.
std::shared_ptr<SWUIAnimationFactory> KSUIAnimationFadeAlertToHostedApp::_factoryWithDuration(double duration) const {
    return SWUIAnimationFactory::factoryWithDurationDelayTimingFunction(duration, kDelay, _animationTimingFunction());
}

// Made on first request, which is why the member is mutable. Asking again after
// _cleanupAnimation() has dropped the window would make a new one, so code that only wants to
// touch an existing window must test the member instead.
std::shared_ptr<TKWindow> KSUIAnimationFadeAlertToHostedApp::_getTransitionWindow() const {
    if (!_transitionWindow) {
        _transitionWindow = KSSecureWindow::withScreenDebugName(TKScreen::mainScreen(), kWindowDebugName);
        _transitionWindow->setWindowLevel(KSPrototypeController::kLockScreenWindowLevel + 5);
    }
    return _transitionWindow;
}

// Goes through the getter, so even the first call with true creates the window before hiding it.
void KSUIAnimationFadeAlertToHostedApp::_setHidden(bool hidden) {
    _getTransitionWindow()->setHidden(hidden);
    KSUIMainScreenAnimationController::_setHidden(hidden);
}

// This is the same list that areApplicationLaunchesFinished() walks. Keep the two in step, or the
// finish could wait for an application that was never named as a dependency.
std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>>
KSUIAnimationFadeAlertToHostedApp::_animationProgressDependencies() const {
    return activatingApps();
}

// Settles what startAnimation() reads: orientation, translucency and host view. The early returns
// leave _viewToAnimate null; the fades then have no application view to change, but their
// completion still sets the finished flag.
void KSUIAnimationFadeAlertToHostedApp::_prepareAnimation() {
    const auto activating = activatingApp();
    const auto application = applicationOf(activating);
    if (activating) {
        _launchingOrientation = activating->preferredInterfaceOrientationOnDisplay(transitionRequest()->display());
    }
    const auto conferences = KSShellServices::current().telephony().conferenceManager();
    // A translucent application counts as opaque while a Vidlink call is active, so
    // startAnimation() then takes the single fade instead of the two-step one.
    _appIsTranslucent = application && application->isTranslucent() && !conferences->activeVidlinkCallExists();

    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    if (application) {
        // Holds the home screen style at the current transition state, with a null factory and so
        // without animation. _noteAnimationDidFinish() later sets the application's own style or
        // removes the entry, and must use the same bundle identifier and priority to reach it.
        wallpaper->setHomescreenStyleTransitionStateForBundleIdentifierWithPriorityAnimationFactory(
            wallpaper->currentHomescreenStyleTransitionState(), application->bundleIdentifier(), kWallpaperPriority,
            nullptr);
    }

    const auto hostManager = hostManagerOf(application);
    if (!hostManager) {
        return;
    }
    const std::string requester = _animationIdentifier();
    const auto statusBarContext =
        application->objectForStateSetting(kKSStateSettingStatusBarWindowID).unsignedIntegerValue();
    // The application's own status bar window is kept out of the hosted picture, as the fake bar
    // stands in for it. This is asked for before the host view, under the same requester name that
    // ends the hosting later.
    hostManager->setContextIdHiddenForRequester(static_cast<std::uint32_t>(statusBarContext), true, requester);
    _viewToAnimate = hostManager->hostViewForRequesterEnableAndOrderFront(requester, true);
    if (!_viewToAnimate) {
        return;
    }
    // Both backgrounds are cleared so that whatever lies beneath stays visible wherever the scene
    // draws nothing.
    _viewToAnimate->setBackgroundColorWhileHosting(nullptr);
    _viewToAnimate->setBackgroundColor(TKColor::clearColor());
    if (const auto& container = containerView()) {
        container->addSubview(_viewToAnimate);
    }
    // Over the lock screen, or an alert that shows the wallpaper through it,
    // the application fades in; over anything else it is there at once.
    const bool fadesIn = std::dynamic_pointer_cast<KSLockScreenViewControllerBase>(_deactivatingAlertValue) ||
                         (_deactivatingAlertValue && _deactivatingAlertValue->isWallpaperTunnelActive());
    // A view that starts at 1 still goes through the fade in startAnimation(). Nothing visible
    // changes then, but the completion is needed for the finish.
    _viewToAnimate->setAlpha(fadesIn ? 0 : 1);
}

// The fake bar is set up first because it is placed relative to the host view added in
// preparation, and because the status bar sequence below looks for it. The blocks hold the
// controller weakly, so one that outlives it does nothing to it.
void KSUIAnimationFadeAlertToHostedApp::startAnimation() {
    _setupFakeStatusBarIfNecessary();
    const std::weak_ptr<KSUIAnimationFadeAlertToHostedApp> weakSelf =
        sharedFromThis<KSUIAnimationFadeAlertToHostedApp>();
    // The two views are captured as strong references, so they stay alive until the fades end even
    // if the controller lets go of them earlier.
    const auto hostView = _viewToAnimate;
    const auto alertView = _deactivatingAlertValue ? _deactivatingAlertValue->viewIfLoaded() : nullptr;
    // The flag passed in is ignored: a fade that was cut short counts as finished too, otherwise
    // the transition would wait forever.
    const auto finished = [weakSelf](bool) {
        if (const auto self = weakSelf.lock()) {
            self->_reallyFinishedAnimating();
        }
    };
    const auto showApplication = [hostView] {
        if (hostView) {
            hostView->setAlpha(1);
        }
    };
    // The translucent path takes 0.15 + 0.175 s twice, 0.65 s in all, because the shared factory
    // brings its delay to both fades. The opaque path takes 0.15 + 0.35 = 0.5 s.
    if (_appIsTranslucent) {
        // What lies under the application shows through it: the alert goes
        // first, then the application comes.
        const auto factory = _factoryWithDuration(kHalfDuration);
        SWUIAnimationFactory::animateWithFactoryActionsCompletion(
            factory,
            [alertView] {
                if (alertView) {
                    alertView->setAlpha(0);
                }
            },
            [factory, showApplication, finished](bool) {
                SWUIAnimationFactory::animateWithFactoryActionsCompletion(factory, showApplication, finished);
            });
    } else {
        // The alert's alpha is left alone here, since an opaque application covers it as it comes
        // in.
        SWUIAnimationFactory::animateWithFactoryActionsCompletion(_factoryWithDuration(kDuration), showApplication,
                                                                  finished);
    }

    // This sequence runs beside the application's fade and has no part in the finish check. The
    // real bar goes in the first step and the fake one comes in the second, each lasting 0.175 s
    // after the delay.
    const auto statusBarFactory = _factoryWithDuration(kHalfDuration);
    const std::string reason = _animationIdentifier();
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        statusBarFactory,
        [weakSelf, reason] {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            // Both holds last until _endHostingAndAssertions(). Taking them inside the animated
            // block lets the bar's disappearance follow this factory's timing.
            self->_hideStatusBar.begin(reason);
            if (!self->_disableStatusBarAlphaChangeAssertion) {
                self->_disableStatusBarAlphaChangeAssertion =
                    std::make_shared<KSDisableAppStatusBarAlphaChangesAssertion>(reason);
            }
        },
        [weakSelf, statusBarFactory](bool) {
            // Without a container there is no fake bar to show, for instance when the application
            // hides its status bar in this orientation, and the sequence ends after the first
            // step.
            const auto self = weakSelf.lock();
            if (!self || !self->_fakeStatusBarViewContainer) {
                return;
            }
            SWUIAnimationFactory::animateWithFactoryActions(statusBarFactory, [weakSelf] {
                if (const auto animation = weakSelf.lock()) {
                    animation->_showFakeStatusBarIfNecessary();
                }
            });
        });
}

// Needs the launching orientation and the host view from preparation. An existing container also
// stops it, so the bar is built at most once for each animation.
void KSUIAnimationFadeAlertToHostedApp::_setupFakeStatusBarIfNecessary() {
    const auto application = applicationOf(activatingApp());
    const auto& container = containerView();
    if (!application || !container || _fakeStatusBarViewContainer ||
        application->statusBar().statusBarHiddenForOrientation(static_cast<std::int64_t>(_launchingOrientation))) {
        return;
    }
    const Rect bounds = container->bounds();
    // The view is sized for the turned interface and then rotated about its centre. With bounds of
    // 320 by 568 at the origin and a landscape launch it is made 568 by 320, and the quarter turn
    // about (160, 284) makes it cover the bounds again. The centre is set rather than the frame,
    // because a frame is not meaningful under a rotation.
    _fakeStatusBarViewContainer =
        std::make_shared<TKView>(Rect{{0, 0}, TKSizeForInterfaceOrientation(bounds.size, _launchingOrientation)});
    _fakeStatusBarViewContainer->setTransform(TKInterfaceOrientationTransform(_launchingOrientation));
    _fakeStatusBarViewContainer->setCenter(Point{bounds.origin.x + bounds.size.width / 2,
                                                 bounds.origin.y + bounds.size.height / 2});

    // The bar across the top of the interface turned the way the application comes up.
    const Size barSize = TKStatusBar::standardWindowFrame(_launchingOrientation).size;
    const auto bar = std::make_shared<KSFakeStatusBarView>(Rect{{0, 0}, barSize}, true);
    bar->setOrientation(_launchingOrientation);
    bar->setStyleRequest(application->statusBar().effectiveStatusBarStyleRequest());
    bar->setAutoresizingMask(TKViewAutoresizingFlexibleWidth);

    // Stays invisible until the second status bar step raises it to 1.
    _fakeStatusBarViewContainer->setAlpha(0);
    _fakeStatusBarViewContainer->addSubview(bar);
    // The bar has to lie above the application's picture. If the host view is missing or sits
    // elsewhere, the top of the container is used.
    if (_viewToAnimate && _viewToAnimate->superview() == container) {
        container->insertSubviewAboveSubview(_fakeStatusBarViewContainer, _viewToAnimate);
    } else {
        container->addSubview(_fakeStatusBarViewContainer);
    }
}

void KSUIAnimationFadeAlertToHostedApp::_showFakeStatusBarIfNecessary() {
    if (_fakeStatusBarViewContainer) {
        _fakeStatusBarViewContainer->setAlpha(1);
    }
}

// Only the view hierarchy lets go of the container. The member keeps it, so the accessor still
// returns it and _setupFakeStatusBarIfNecessary() will not build another.
void KSUIAnimationFadeAlertToHostedApp::_removeFakeStatusBarIfNecessary() {
    if (_fakeStatusBarViewContainer) {
        _fakeStatusBarViewContainer->removeFromSuperview();
    }
}

// An entry without an application is treated as not running. Counting that state as finished keeps
// a launch that failed or exited from blocking the transition.
bool KSUIAnimationFadeAlertToHostedApp::areApplicationLaunchesFinished() const {
    return std::ranges::all_of(activatingApps(), [](const auto& activating) {
        const auto application = applicationOf(activating);
        const auto state = application ? application->lifecycle().activationState()
                                       : KSApplicationActivationState::NotRunning;
        return state == KSApplicationActivationState::Activated || state == KSApplicationActivationState::NotRunning;
    });
}

void KSUIAnimationFadeAlertToHostedApp::_reallyFinishedAnimating() {
    _reallyFinishedAnimatingFlag = true;
    _maybeReportAnimationFinished();
}

void KSUIAnimationFadeAlertToHostedApp::_applicationDependencyStateChanged() {
    if (areApplicationLaunchesFinished()) {
        _maybeReportAnimationFinished();
    }
}

// Called from both sides. If the fades end at 0.5 s and the application activates at 1.2 s, the
// first call stops at the launch test and the second goes through; in the other order the fade's
// call does. The state test drops calls that come while the animation is not running.
void KSUIAnimationFadeAlertToHostedApp::_maybeReportAnimationFinished() {
    if (_reallyFinishedAnimatingFlag && areApplicationLaunchesFinished() &&
        animationState() == KSUIAnimationControllerState::Running) {
        _noteAnimationDidFinish();
    }
}

void KSUIAnimationFadeAlertToHostedApp::_noteAnimationDidFinish() {
    const auto settings = KSShellServices::current()
                              .settings().prototypeController()
                              ->rootSettings()
                              ->lockScreenSettings()
                              ->unlockToPhoneWallpaperInSettings();
    const auto outFactory = SWUIAnimationFactory::factoryWithSettings(settings->SWAnimationSettings());
    const auto inFactory = SWUIAnimationFactory::factoryWithSettings(settings->SWAnimationSettings());
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    // A variant other than 0 means there is no switch left to make, so the style entry is removed
    // and the finish is reported at once.
    if (wallpaper->variant() != 0) {
        _removeWallpaperAnimationPriorityWithFactory(nullptr);
        KSUIMainScreenAnimationController::_noteAnimationDidFinish();
        return;
    }
    if (const auto application = applicationOf(activatingApp())) {
        wallpaper->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
            static_cast<KSWallpaperStyle>(application->wallpaperStyle()), application->bundleIdentifier(),
            kWallpaperPriority, nullptr);
    }
    // The wallpaper is put below normal windows before the variant changes, so the switch already
    // plays out behind them.
    wallpaper->setWindowLevel(TKWindowLevelNormal - 3);
    const std::weak_ptr<KSUIAnimationFadeAlertToHostedApp> weakSelf =
        sharedFromThis<KSUIAnimationFadeAlertToHostedApp>();
    // The finish is reported from the completion, once the wallpaper has changed. The qualified
    // name calls the base version directly; a plain call would enter this override again.
    wallpaper->setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(1, outFactory, inFactory, [weakSelf](bool) {
        if (const auto self = weakSelf.lock()) {
            self->KSUIMainScreenAnimationController::_noteAnimationDidFinish();
        }
    });
}

void KSUIAnimationFadeAlertToHostedApp::_removeWallpaperAnimationPriorityWithFactory(
    const std::shared_ptr<SWUIAnimationFactory>& factory) {
    const auto application = applicationOf(activatingApp());
    // Asks for the controller only if it exists, as there is no reason to create one just to
    // remove an entry from it.
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
    if (application && wallpaper) {
        wallpaper->removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(application->bundleIdentifier(),
                                                                                        kWallpaperPriority, factory);
    }
}

// Shared by cleanup and the destructor, so it has to cope with running twice. The exchange empties
// the member before the assertion is invalidated, and a second run finds null.
void KSUIAnimationFadeAlertToHostedApp::_endHostingAndAssertions() {
    _hideStatusBar.end();
    if (const auto assertion = std::exchange(_disableStatusBarAlphaChangeAssertion, nullptr)) {
        assertion->invalidate();
    }
    if (const auto hostManager = hostManagerOf(applicationOf(activatingApp()))) {
        hostManager->disableHostingForRequester(_animationIdentifier());
    }
    // Tests the member rather than calling _getTransitionWindow(), which would create a window
    // merely to hide it.
    if (_transitionWindow) {
        _transitionWindow->setHidden(true);
    }
}

// Hosting ends before the host view is taken out and released, and the window is hidden before its
// reference is dropped. The base class comes last, when nothing of this animation is left on
// screen.
void KSUIAnimationFadeAlertToHostedApp::_cleanupAnimation() {
    _endHostingAndAssertions();
    _removeFakeStatusBarIfNecessary();
    KSAlertAnimationRemoveFakeStatusBar();
    if (const auto view = std::exchange(_viewToAnimate, nullptr)) {
        view->removeFromSuperview();
    }
    _transitionWindow = nullptr;
    KSUIMainScreenAnimationController::_cleanupAnimation();
}
