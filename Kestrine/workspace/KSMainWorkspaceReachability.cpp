// Reachability of the application in front: the workspace moves it down
// within reach of the thumb and back.
#include "base/KSShellServices.h"
#include "workspace/KSHomeScreenWorkspaceProvider.h"
#include "workspace/KSMainWorkspace.h"

#include "applications/KSApplication.h"
#include "base/KSSecureWindow.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutWindow.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSWindowSelfHostWrapper.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReachabilitySettings.h"
#include "settings/KSRootSettings.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperEffectView.h"
#include "workspace/KSBacklightWorkspaceProvider.h"
#include "workspace/KSBulletinWindowBusyState.h"
#include "workspace/KSNotificationsWorkspaceProvider.h"
#include "workspace/KSReachabilityMetrics.h"
#include "workspace/KSReachabilityWorkspaceProvider.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/DispatchQueue.h"
#include "graphics/TKColor.h"
#include "sillwork/SWEventQueue.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWEventQueueLock.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKSwipeGestureRecognizer.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "welkin/WKWorkspaceEventQueue.h"

namespace {

constexpr const char* kActivateEventName = "Activate App Reachability";
constexpr const char* kDisableEventName = "Disable Workspace Reachability";
constexpr const char* kOrientationLockReason = "KSWorkspaceReachabilityOrientationLockReason";
constexpr const char* kRequester = "KSAppReachability";
constexpr const char* kDismissesByTouchMetricKey = "com.orvane.kestrine.reachability.dismissesByTouch";
// The blurred wallpaper above the lowered application.
constexpr KSWallpaperStyle kEffectStyle = 14;

// The settings are looked up again at every call, so the activation and the exit each use the
// animation factory in force at that moment.
std::shared_ptr<KSReachabilitySettings> reachabilitySettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->reachabilitySettings();
}

// Turning the override on and off goes through one reason string, so the call with false takes
// back what the call with true set.
void setOrientationLockOverride(bool enabled) {
    KSWorkspaceBacklight().setOrientationLockOverrideEnabledForReason(enabled, kOrientationLockReason);
}

} // namespace

// Checks the state at once, then leaves the window work to an event on the workspace queue. The
// window member doubles as the "reachability is on" flag: while it is set, a further activation
// does nothing, and that includes the time of the exit animation, since the member is cleared only
// when that animation completes.
void KSMainWorkspace::handleReachabilityModeActivated() {
    KS_ASSERT_MAIN_THREAD();
    if (_reachabilityWindow) {
        return;
    }
    const std::vector<std::shared_ptr<KSApplication>> foreground = KSWorkspaceForegroundApplications();
    // Only the first foreground application counts; with none in front there is nothing to lower
    // and the call ends below.
    const std::shared_ptr<KSApplication> application = foreground.empty() ? nullptr : foreground.front();
    if (!application || !application->isReachabilitySupported() || _providers.homeScreen->isAppSwitcherShowing() ||
        _providers.notifications->isNotificationCenterVisible()) {
        return;
    }
    // Both counters go up as soon as the checks pass, before the queued event has run: one is
    // keyed by the shell class, the other by the application.
    AnalyticsAddValueForScalarKey(KSReachabilityShellActivationMetricKey(className()), 1);
    AnalyticsAddValueForScalarKey(KSReachabilityAppActivationMetricKey(application->bundleIdentifier()), 1);
    // Set ahead of the event, so the override is already in force while the event waits its turn.
    // The completion in disableReachabilityImmediately clears it.
    setOrientationLockOverride(true);

    // Held weakly so that an event still waiting in the queue does not keep the workspace alive.
    const std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
    _eventQueue->executeOrAppendEvent(SWEventQueueEvent::eventWithNameHandler(kActivateEventName, [weakSelf] {
        const auto self = weakSelf.lock();
        const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
        const std::shared_ptr<KSWindow> sceneWindow = sceneManager ? sceneManager->window() : nullptr;
        // Checked again because the event may run later than the call. If two activations were
        // queued before either ran, the second finds the window made by the first and stops here,
        // before it takes a lock.
        if (!self || self->_reachabilityWindow || !sceneWindow) {
            return;
        }
        // The lock is taken inside the event and handed to the animation's completion, so it is
        // held past the end of this handler and until the windows have settled.
        const std::shared_ptr<SWEventQueueLock> lock = self->_eventQueue->acquireLockForReason(kActivateEventName);
        const std::shared_ptr<TKScreen> screen = TKScreen::mainScreen();

        self->_reachabilityWindow = KSSecureWindow::withScreenDebugName(screen, "AppReachabilityWindow");
        self->_reachabilityWindow->setBackgroundColor(TKColor::clearColor());
        self->_reachabilityWindow->setHidden(false);
        // The application's own window is not moved. Its content is hosted in the new window under
        // this requester, and moving that window moves the picture. The wrapper is kept as a
        // member because the exit has to stop the hosting.
        self->_reachabilityHostWrapper =
            ks_hostWrapperForUseInWindowHostRequester(sceneWindow, self->_reachabilityWindow, kRequester);
        // With a scene window at level 0 this window gets level 1 and the effect window below gets
        // 1 - 1 = 0, so the lowered application lies above the wallpaper band.
        self->_reachabilityWindow->setWindowLevel(sceneWindow->windowLevel() + 1);
        if (self->_reachabilityHostWrapper) {
            self->_reachabilityWindow->addSubview(self->_reachabilityHostWrapper->contextHostView());
        }

        const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
        const auto effectView = KSWallpaperEffectView::withWallpaperVariant(wallpaper->variant());
        effectView->setStyle(kEffectStyle);
        self->_reachabilityEffectWindow = KSSecureWindow::withScreenDebugName(screen, "AppReachabilityEffectWindow");
        self->_reachabilityEffectWindow->setBackgroundColor(TKColor::clearColor());
        self->_reachabilityEffectWindow->setWindowLevel(self->_reachabilityWindow->windowLevel() - 1);
        self->_reachabilityEffectWindow->addSubview(effectView);
        self->_reachabilityEffectWindow->setHidden(false);
        // The band starts with no height at the top edge and grows in the animation. Clipping
        // matters because the effect view inside is given the full bounds of the application
        // window; without it the wallpaper would show beyond the band.
        self->_reachabilityEffectWindow->setFrame(Rect::make(0, 0, screen->bounds().width(), 0));
        self->_reachabilityEffectWindow->setClipsToBounds(true);
        effectView->setFrame(self->_reachabilityWindow->bounds());

        // The recognizer callbacks hold the workspace weakly and act only in the Recognized state,
        // so other state changes of a gesture do nothing.
        const auto swipe = std::make_shared<TKSwipeGestureRecognizer>(self, [weakSelf](TKGestureRecognizer& recognizer) {
            if (recognizer.state() != TKGestureRecognizerState::Recognized) return;
            if (const auto workspace = weakSelf.lock()) workspace->handleRevealNotificationCenterGesture();
        });
        swipe->setDirection(TKSwipeGestureRecognizerDirectionDown);
        const auto tap = std::make_shared<TKTapGestureRecognizer>(self, [weakSelf](TKGestureRecognizer& recognizer) {
            if (recognizer.state() != TKGestureRecognizerState::Recognized) return;
            if (const auto workspace = weakSelf.lock()) workspace->handleCancelReachabilityRecognizer();
        });
        // A downward swipe must reveal the notifications and not also count as a tap, so the tap
        // waits until the swipe has failed.
        tap->requireGestureRecognizerToFail(swipe);
        // The band takes the touches that end reachability or show the notifications.
        effectView->setUserInteractionEnabled(true);
        effectView->addGestureRecognizer(tap);
        effectView->addGestureRecognizer(swipe);

        // Balanced by endRequiringWithReason in the completion of
        // _exitReachabilityModeWithCompletion, which must use the same requester.
        wallpaper->beginRequiringWithReason(kRequester);
        const auto settings = reachabilitySettings();
        // A share of the screen height. On a 400 by 800 screen with a factor of 0.25, the
        // application window goes to y 200 with height 600, and the band takes the 200 above it,
        // so the two frames meet without a gap.
        const double y = settings->yOffsetFactor();
        const Size size = screen->bounds().size;
        const std::weak_ptr<KSWindow> weakWindow = self->_reachabilityWindow;
        const std::weak_ptr<KSWindow> weakEffectWindow = self->_reachabilityEffectWindow;
        SWUIAnimationFactory::animateWithFactoryActionsCompletion(
            settings->animationFactory(),
            [weakWindow, weakEffectWindow, y, size] {
                if (const auto window = weakWindow.lock()) {
                    window->setFrame(Rect::make(0, y * size.height, size.width, size.height * (1 - y)));
                }
                if (const auto effectWindow = weakEffectWindow.lock()) {
                    effectWindow->setFrame(Rect::make(0, 0, size.width, y * size.height));
                }
            },
            [lock](bool) { lock->relinquish(); });
    }));
}

void KSMainWorkspace::handleReachabilityModeDeactivated() {
    disableReachabilityImmediately(true);
}

// The touch is counted only while the mode is still active, but the exit is asked for in either
// case.
void KSMainWorkspace::handleCancelReachabilityRecognizer() {
    if (_providers.reachability->isReachabilityModeActive()) {
        AnalyticsAddValueForScalarKey(kDismissesByTouchMetricKey, 1);
    }
    disableReachabilityImmediately(true);
}

// Without an existing busy state, or when it does not allow the gesture, the swipe has no effect.
// Reachability is not ended here.
void KSMainWorkspace::handleRevealNotificationCenterGesture() {
    const auto bulletinWindow = KSShellServices::current().workspace().bulletinWindowBusyStateIfExists();
    if (bulletinWindow && bulletinWindow->allowsShowNotificationsGesture()) {
        _providers.notifications->presentNotificationCenter();
    }
}

// The flag chooses the place in the queue, not whether the exit is animated: true puts the event
// at the front, false at the back. Without a reachability window of its own the workspace passes
// the call, flag included, to the home screen.
void KSMainWorkspace::disableReachabilityImmediately(bool immediately) {
    KS_ASSERT_MAIN_THREAD();
    if (!_reachabilityWindow) {
        _providers.homeScreen->disableReachabilityImmediately(immediately);
        return;
    }
    const std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
    auto event = SWEventQueueEvent::eventWithNameHandler(kDisableEventName, [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        const std::shared_ptr<SWEventQueueLock> lock = self->_eventQueue->acquireLockForReason(kDisableEventName);
        // The mode is ended for this observer before the windows start to move back.
        self->_providers.reachability->deactivateReachabilityModeForObserver(self.get());
        // If the window is already gone when the event runs, as after two quick requests to
        // disable, the exit calls this completion straight away, so the lock is still given up.
        self->_exitReachabilityModeWithCompletion([lock] {
            lock->relinquish();
            setOrientationLockOverride(false);
        });
    });
    if (immediately) {
        _eventQueue->executeOrPrependEvent(std::move(event));
    } else {
        _eventQueue->executeOrAppendEvent(std::move(event));
    }
}

// Animates both windows back, then takes them down. The completion runs on each path, with or
// without a window to move, because the caller's queue lock depends on it.
void KSMainWorkspace::_exitReachabilityModeWithCompletion(std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    if (!_reachabilityWindow) {
        if (completion) completion();
        return;
    }
    const Size size = TKScreen::mainScreen()->bounds().size;
    const std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        reachabilitySettings()->animationFactory(),
        [weakSelf, size] {
            const auto self = weakSelf.lock();
            if (!self) return;
            // The application window returns to the full screen while the band shrinks to no
            // height at the top, the reverse of the activation.
            self->_reachabilityWindow->setFrame(Rect::make(0, 0, size.width, size.height));
            if (self->_reachabilityEffectWindow) {
                self->_reachabilityEffectWindow->setFrame(
                    Rect::make(0, 0, self->_reachabilityEffectWindow->frame().width(), 0));
            }
        },
        [weakSelf, completion = std::move(completion)](bool) {
            if (const auto self = weakSelf.lock()) {
                // Each member is emptied before its object is used for the last time, so code
                // reached from these calls already finds it null. Clearing the window last is what
                // lets handleReachabilityModeActivated start again.
                if (const auto wrapper = std::exchange(self->_reachabilityHostWrapper, nullptr)) {
                    wrapper->stopHosting();
                }
                KSShellServices::current().wallpaper().wallpaperController()->endRequiringWithReason(kRequester);
                if (const auto effectWindow = std::exchange(self->_reachabilityEffectWindow, nullptr)) {
                    effectWindow->setHidden(true);
                }
                if (const auto window = std::exchange(self->_reachabilityWindow, nullptr)) {
                    window->setHidden(true);
                }
            }
            // Outside the check on the workspace, so the completion runs even if the workspace
            // went away during the animation.
            if (completion) completion();
        });
}
