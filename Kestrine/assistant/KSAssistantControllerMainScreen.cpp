// The assistant's main-screen presentation and dismissal: events of the
// controller's own queue "Veska" that hold the workspace's event queue while
// they animate.

#include "assistant/KSAssistantController.h"
#include "assistant/KSAssistantNotificationCenterHost.h"
#include "assistant/KSAssistantRootViewController.h"
#include "assistant/KSAssistantWindow.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSModalAlertPresentationCoordinator.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSWindowHost.h"
#include "controlcenter/KSControlCenterController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenTesselCoordinator.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "scenes/KSWindowHidingManager.h"
#include "settings/KSPrototypeController.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSFoyerOutsidePartyRegistry.h"
#include "workspace/KSPresentationHost.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineuiservices/KSUIBiometricEvent.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "kestrineuiservices/KSUIPluginAppearanceContext.h"
#include "kestrineuiservices/KSUIPluginViewController.h"
#include "rearward/RWSHIDServicesProximity.h"
#include "sillwork/SWEventQueue.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWEventQueueLock.h"
#include "sillwork/SWSimpleAssertion.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "toolkit/TKViewAnimation.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <cmath>

namespace {

// Shared by several begin/end and on/off pairs: the wallpaper requirement, the orientation lock
// override, forced alert pending and the modal alert hiding. Both halves of a pair must pass the
// same reason string.
constexpr const char* kVeskaReason = "Veska";
// Doubles as the reason for the workspace lock taken while the event runs; the deactivation name
// below is used in the same two ways.
constexpr const char* kActivationEventName = "VeskaActivation";
constexpr const char* kDeactivationEventName = "VeskaDeactivation";
constexpr const char* kHidingOtherWindowsReason = "KSAssistantHidingOtherWindowsReason";
constexpr std::size_t kQueuePosition = 1;
constexpr TKViewAnimationOptions kPresentationOptions =
    TKViewAnimationOptionLayoutSubviews | TKViewAnimationOptionBeginFromCurrentState;
// Tolerance for treating a factory's duration as zero. A dismissal of 0 seconds counts as not
// animated, one of 0.25 seconds as animated.
constexpr double kAnimatedEpsilon = 1.1920928955078125e-7;

bool isLandscape(TKInterfaceOrientation orientation) {
    return orientation == TKInterfaceOrientation::LandscapeRight ||
           orientation == TKInterfaceOrientation::LandscapeLeft;
}

// The screen's bounds are taken as portrait, so landscape swaps the sides by hand: 320 by 568
// becomes 568 by 320. The origin is left as it is.
Rect mainScreenBounds(bool landscape) {
    Rect bounds = TKScreen::mainScreen()->bounds();
    if (landscape) {
        std::swap(bounds.size.width, bounds.size.height);
    }
    return bounds;
}

// With no active alert the cast yields null, so the answer is false, the same as for an alert of
// another kind.
bool activeAlertIsLockScreen() {
    return std::dynamic_pointer_cast<KSLockScreenViewControllerBase>(KSWorkspaceActiveAlert()) != nullptr;
}

// Falls back to portrait while there is no window host, so callers always get a usable
// orientation.
TKInterfaceOrientation activeInterfaceOrientation() {
    const auto& host = KSShellServices::current().base().windowHost();
    return host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}

} // namespace

// --- Presentation

void KSAssistantController::_presentForMainScreenAnimatedCompletion(bool animated,
                                                                    std::function<void(bool)> completion) {
    // A weak reference, so an event still waiting in the queue does not keep the controller alive.
    // The view controller is not captured either: _presentOnMainScreen reads the member when the
    // event runs.
    const std::weak_ptr<KSAssistantController> weakSelf = sharedFromThis<KSAssistantController>();
    _queue->executeOrInsertEventAtPosition(
        SWEventQueueEvent::eventWithNameHandler(kActivationEventName,
                                                [weakSelf, animated, completion = std::move(completion)] {
                                                    if (const auto self = weakSelf.lock()) {
                                                        self->_presentOnMainScreen(animated, completion);
                                                    }
                                                }),
        kQueuePosition);
}

// The window is made afresh for each presentation, because _viewDidDisappearOnMainScreen drops it.
// A window that still exists is reused untouched.
void KSAssistantController::_createAssistantWindowIfNecessary() {
    if (_assistantWindow) {
        return;
    }
    _assistantWindow = KSAssistantWindow::withScreenDebugName(TKScreen::mainScreen(), "AssistantWindow");
    _assistantWindow->setHidden(false);
    // Must follow the assignment of _assistantWindow, since the proximity mode is worked out from
    // whether that member is set.
    _updateSceneClientSettings();
}

// Keeps _requestedProximityMode as the last mode worked out and contacts the event server only on
// a change. Gaining a window goes from 0 to 1 and sends 1; expecting face contact then goes to 4
// and sends 4. Call it again after changing the window, or the recorded mode goes stale.
void KSAssistantController::_updateSceneClientSettings() {
    // The assistant window lives in the shell's own scene: its proximity
    // wish goes to the event server while the window exists.
    const int mode = !_assistantWindow ? 0 : pluginExpectsFaceContact() ? 4 : 1;
    if (mode == _requestedProximityMode) {
        return;
    }
    // Losing the window sends a request only if mode 4 was in force: 4 to 0 sends 1, while 1 to 0
    // sends nothing, as 1 was already the last mode asked for. In both cases 0 is what gets
    // recorded.
    if (mode != 0 || _requestedProximityMode == 4) {
        RWSHIDServicesRequestProximityDetectionMode(mode == 0 ? 1 : mode);
    }
    _requestedProximityMode = mode;
}

// Builds a new bar on every call and does not attach it; the caller sets its alpha, adds it to a
// view and removes it. On a 320 by 568 screen the width is 568 in landscape and 320 otherwise.
std::shared_ptr<KSFakeStatusBarView>
KSAssistantController::_fakeStatusBarForOrientation(TKInterfaceOrientation orientation) const {
    const Rect screen = TKScreen::mainScreen()->bounds();
    const double width = isLandscape(orientation) ? screen.size.height : screen.size.width;
    // It stands in for the real bar while the assistant animates: its items show.
    auto statusBar = std::make_shared<KSFakeStatusBarView>(Rect{{0, 0}, {width, TKStatusBar::kDefaultHeight}}, true);
    statusBar->setStyleRequest(std::make_shared<TKStatusBarStyleRequest>(1, false, 1, nullptr));
    statusBar->setAutoresizingMask(TKViewAutoresizingFlexibleWidth);
    return statusBar;
}

// Runs inside the activation event. It picks one of three routes: out of a showing notification
// centre, out of an open control centre, or a plain animation. All three run appearanceStep first
// and completionStep at the end, and completionStep is what gives back the two locks taken here.
void KSAssistantController::_presentOnMainScreen(bool animated, const std::function<void(bool)>& completion) {
    _createAssistantWindowIfNecessary();
    _workspaceLock = WKWorkspaceEventQueue::sharedInstance()->acquireLockForReason(kActivationEventName);
    // Locks the controller's own queue as well, because the animation goes on after this handler
    // has returned. _relinquishLocks lets go of both.
    _queueLock = _queue->acquireLockForReason("Activation");

    const auto root = _assistantWindow->assistantRootViewController();
    const auto viewController = _mainScreenViewController;
    const auto notificationCenter = KSShellServices::current().assistant().assistantNotificationCenterHost();
    const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists();
    const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();

    // The flags are independent and may combine. The route is still chosen in a fixed order:
    // notification centre, then control centre, then the plain animation, which alone does the
    // lock screen's unlocking.
    KSUIPluginUIEnvironment environment = 0;
    if (activeAlertIsLockScreen() && lockManager && lockManager->isUILocked() &&
        lockManager->lockScreenViewController()) {
        environment |= KSUIPluginUIEnvironmentLockScreen;
    }
    const bool notificationCenterShowing =
        notificationCenter && notificationCenter->isNotificationCenterShowing();
    if (notificationCenterShowing) {
        environment |= KSUIPluginUIEnvironmentNotificationCenter;
    }
    // A control centre showing only its grabber does not count as open here. It falls through to
    // the plain route, which dismisses it separately.
    const bool controlCenterShowing =
        controlCenter && controlCenter->isVisible() && !controlCenter->isGrabberVisible();
    if (controlCenterShowing) {
        environment |= KSUIPluginUIEnvironmentControlCenter;
    }
    _appearanceContext = std::make_shared<KSUIPluginAppearanceContext>(environment);
    const auto context = _appearanceContext;

    const auto appearanceStep = [this, animated, root, viewController, context](bool showsStatusBar) {
        _viewWillAppearOnMainScreen(animated);
        TKInterfaceOrientation orientation = activeInterfaceOrientation();
        // With rotation style 0 the home screen does not rotate, so both landscape orientations
        // become portrait, while upside down is kept.
        if (KSHomeScreenRotationStyle() == 0) {
            orientation = orientation == TKInterfaceOrientation::PortraitUpsideDown
                              ? TKInterfaceOrientation::PortraitUpsideDown
                              : TKInterfaceOrientation::Portrait;
        }
        // The orientation's value is used as a bit position in the supported mask. Upside down
        // with a controller that supports only portrait gives zero, so portrait is used instead.
        if (!viewController || (viewController->supportedInterfaceOrientations() &
                                (TKInterfaceOrientationMask{1} << static_cast<int>(orientation))) == 0) {
            orientation = TKInterfaceOrientation::Portrait;
        }
        const Rect bounds = mainScreenBounds(isLandscape(orientation));
        if (!viewController || !root) {
            return;
        }
        // The result is dropped: the call is here to get the view loaded before its clipping and
        // content views are used.
        root->view();
        root->clippingView()->setFrame(bounds);
        viewController->view()->setFrame(bounds);
        // Containment order matters: the transition begins before the child and its view are
        // added. It is closed in completionStep, by didMoveToParentViewController and then
        // endAppearanceTransition.
        viewController->beginAppearanceTransitionAnimated(true, animated);
        root->addChildViewController(viewController);
        root->contentView()->addSubview(viewController->view());
        viewController->willAnimateAppearanceFromContext(context);
        if (showsStatusBar) {
            viewController->setShowsStatusBar(true);
        } else {
            // The bar starts transparent and is faded to 1 by the route's animation.
            // completionStep then removes it and switches the controller's own bar on, so the two
            // do not show together afterwards.
            _fakeStatusBar = _fakeStatusBarForOrientation(orientation);
            _fakeStatusBar->setAlpha(0);
            root->view()->addSubview(_fakeStatusBar);
        }
    };
    const std::weak_ptr<KSAssistantController> weakSelf = sharedFromThis<KSAssistantController>();
    // Holds the controller weakly, since it runs when a dismissal or animation ends, but holds
    // root and the view controller strongly so that the transition can be closed on the same
    // objects.
    const auto completionStep = [weakSelf, animated, root, viewController, context, completion] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        if (self->_fakeStatusBar) {
            self->_fakeStatusBar->removeFromSuperview();
            self->_fakeStatusBar = nullptr;
        }
        if (viewController) {
            viewController->setShowsStatusBar(true);
            viewController->didMoveToParentViewController(root);
            viewController->endAppearanceTransition();
        }
        self->_viewDidAppearOnMainScreen(animated);
        if (completion) {
            completion(true);
        }
        // Done only once the assistant has fully appeared, so the windows beneath stay visible
        // during the animation. The upper bound equals the level given to the layout element in
        // _viewWillAppearOnMainScreen. The flag tells the dismissal that there is something to
        // undo.
        if (context->hideOtherWindowsDuringAppearance()) {
            self->_hidingOtherWindows = true;
            KSShellServices::current()
                .scenes().windowHidingManager()
                ->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(
                    TKWindowLevelNormal - 4,
                    KSPrototypeController::kLockScreenWindowLevel +
                        KSAssistantWindow::kWindowLevelAboveLockScreen,
                    self, kHidingOtherWindowsReason);
            if (const auto wallpaperController = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
                wallpaperController->suspendWallpaperAnimationForReason(kHidingOtherWindowsReason);
            }
        }
        // Comes last, so the caller's completion and the window hiding both happen while the
        // queues are still held.
        self->_relinquishLocks();
    };

    if (notificationCenterShowing) {
        // Has to come before the stepper is made: it gives the clipping view the full bounds, and
        // the stepper then narrows that frame to the uncovered part.
        appearanceStep(true);
        // Holds from here until the centre is gone; the completion below turns it off after
        // completionStep.
        notificationCenter->setBannerWindowAboveAssistant(true);
        if (viewController) {
            viewController->animateAppearanceFromContext(context);
        }
        // The assistant is revealed from the bottom of the retreating
        // notification centre: the clipping view starts at the centre's
        // edge and grows as the centre moves away.
        const Rect content = notificationCenter->notificationCenterContentFrame();
        const auto stepper = _revealStepperForNotificationCenterContent(
            content, notificationCenter->bannerWindowOrientation(), root);
        notificationCenter->dismissNotificationCenterWithStepperCompletion(
            stepper, [completionStep, notificationCenter] {
                completionStep();
                notificationCenter->setBannerWindowAboveAssistant(false);
            });
        return;
    }

    if (controlCenterShowing) {
        // The assistant fades in as the panel goes.
        appearanceStep(false);
        if (viewController) {
            // Overrides the view's alpha after placement, so that it can fade in along with the
            // panel's own dismissal animation.
            viewController->view()->setAlpha(0);
        }
        controlCenter->dismissAnimatedWithAdditionalAnimationsCompletion(
            true,
            [this, viewController, context] {
                if (viewController) {
                    viewController->animateAppearanceFromContext(context);
                    viewController->view()->setAlpha(1);
                }
                if (_fakeStatusBar) {
                    _fakeStatusBar->setAlpha(1);
                }
            },
            completionStep);
        return;
    }

    const double duration = animated ? kMainScreenPresentDuration : 0;
    NotificationCenter::defaultCenter()->post(std::string(KSNotificationCenterDismissRequestNotification));
    // Reached with the control centre visible only when its grabber is showing, as an open one has
    // returned above.
    if (controlCenter && controlCenter->isVisible()) {
        controlCenter->dismissAnimated(true);
    }
    const bool onLockScreen = (environment & KSUIPluginUIEnvironmentLockScreen) != 0;
    if (onLockScreen) {
        // The wallpaper is required before the unlock starts and released only after
        // completionStep, so the requirement covers the whole animation.
        if (wallpaper) {
            wallpaper->beginRequiringWithReason(kVeskaReason);
        }
        // lockManager needs no test here: the lock screen flag is set only when it exists.
        lockManager->unlockUIFromSourceWithOptions(KSUnlockSource::Assistant, {.turnOnScreenFirst = true});
    }
    appearanceStep(false);
    if (viewController) {
        viewController->view()->setAlpha(1);
    }
    // An unanimated presentation takes the same path with a duration of 0, so the phases and the
    // release of the locks are not written twice.
    SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        SWUIAnimationFactory::factoryWithDuration(duration), 0, kPresentationOptions,
        [this, viewController, context] {
            if (_fakeStatusBar) {
                _fakeStatusBar->setAlpha(1);
            }
            if (viewController) {
                viewController->animateAppearanceFromContext(context);
            }
        },
        [completionStep, onLockScreen](bool) {
            completionStep();
            if (onLockScreen) {
                if (const auto wallpaperController =
                        KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
                    wallpaperController->endRequiringWithReason(kVeskaReason);
                }
            }
        });
}

// Sets the starting frames and returns a function that moves them. Each call adds to the frames
// already there, so the distance is the change since the last call, not a running total. A null
// function is returned when there is no root.
std::function<void(double)> KSAssistantController::_revealStepperForNotificationCenterContent(
    const Rect& content, TKInterfaceOrientation bulletinOrientation,
    const std::shared_ptr<KSAssistantRootViewController>& root) const {
    if (!root) {
        return nullptr;
    }
    const double y = content.origin.y;
    const double w = content.size.width;
    const double h = content.size.height;
    const TKInterfaceOrientation assistantOrientation = _assistantWindow->activeInterfaceOrientation();
    const bool rotates = KSHomeScreenRotationStyle() != 0;
    const auto clippingView = root->clippingView();
    const auto contentView = root->contentView();
    if (bulletinOrientation == assistantOrientation || rotates) {
        // The clip begins at the centre's bottom edge. With y = -100 and h = 568 it starts at 468
        // and is 100 high, while the content sits at -468, which cancels the clip's offset so that
        // the assistant stays still on screen. With y = 0 the height is 0 and nothing shows.
        clippingView->setFrame(Rect{{0, y + h}, {w, -y}});
        contentView->setFrame(Rect{{0, -y - h}, {w, h}});
        // Origin and height change by opposite amounts, so the bottom edge stays put. Continuing
        // the example, a distance of -100 gives origin 368, height 200 and content at -368: still
        // 0 in sum.
        return [clippingView, contentView](double distance) {
            Rect clipping = clippingView->frame();
            clipping.origin.y += distance;
            clipping.size.height -= distance;
            clippingView->setFrame(clipping);
            Rect contentFrame = contentView->frame();
            contentFrame.origin.y -= distance;
            contentView->setFrame(contentFrame);
        };
    }
    KS_ASSERT(!isLandscape(assistantOrientation),
              "if the homescreen isn't rotatable then veska must not be in landscape (" +
                  TKInterfaceOrientationName(assistantOrientation) + ")");
    // The centre is in landscape and the assistant is not, so the centre's vertical travel becomes
    // a horizontal one in the assistant's coordinates. Only x and width are changed; y and height
    // stay as appearanceStep set them.
    if (isLandscape(bulletinOrientation)) {
        const bool left = bulletinOrientation == TKInterfaceOrientation::LandscapeLeft;
        Rect clipping = clippingView->frame();
        // For landscape left the clip grows from the right edge: y = -100 and h = 568 give x = 468
        // and width 100, and the content has to be shifted back by 468. For landscape right it
        // grows from x = 0, so the content needs no shift.
        clipping.origin.x = left ? y + h : 0;
        clipping.size.width = -y;
        clippingView->setFrame(clipping);
        if (left) {
            Rect contentFrame = contentView->frame();
            contentFrame.origin.x = -y - h;
            contentView->setFrame(contentFrame);
        }
        return [clippingView, contentView, left](double distance) {
            Rect clipping = clippingView->frame();
            clipping.size.width -= distance;
            if (left) {
                clipping.origin.x += distance;
                Rect contentFrame = contentView->frame();
                contentFrame.origin.x -= distance;
                contentView->setFrame(contentFrame);
            }
            clippingView->setFrame(clipping);
        };
    }
    clippingView->setFrame(Rect{{0, -y}, {w, y}});
    contentView->setFrame(Rect{{0, y}, {w, h}});
    return [clippingView](double distance) {
        Rect clipping = clippingView->frame();
        clipping.size.height -= distance;
        clippingView->setFrame(clipping);
    };
}

// Each member is emptied before its lock is given up, so if releasing it starts another event at
// once, a lock which that event stores is not wiped out. Calling this with no locks held does
// nothing.
void KSAssistantController::_relinquishLocks() {
    if (_workspaceLock) {
        std::exchange(_workspaceLock, nullptr)->relinquish();
    }
    if (_queueLock) {
        std::exchange(_queueLock, nullptr)->relinquish();
    }
}

// --- Dismissal

void KSAssistantController::_dismissForMainScreenWithFactoryCompletion(
    std::shared_ptr<SWUIAnimationFactory> factory, std::function<void()> completion) {
    const std::weak_ptr<KSAssistantController> weakSelf = sharedFromThis<KSAssistantController>();
    _queue->executeOrInsertEventAtPosition(
        SWEventQueueEvent::eventWithNameHandler(
            kDeactivationEventName,
            [weakSelf, factory = std::move(factory), completion = std::move(completion)] {
                if (const auto self = weakSelf.lock()) {
                    self->_dismissOnMainScreen(factory, completion);
                } else if (completion) {
                    completion();
                }
            }),
        kQueuePosition);
}

// Runs inside the deactivation event, and also copes with a missing window, view controller or
// factory. The animation's completion takes the views down, runs the did-disappear phase and frees
// the locks.
void KSAssistantController::_dismissOnMainScreen(const std::shared_ptr<SWUIAnimationFactory>& factory,
                                                 const std::function<void()>& completion) {
    _workspaceLock = WKWorkspaceEventQueue::sharedInstance()->acquireLockForReason(kDeactivationEventName);
    _queueLock = _queue->acquireLockForReason("Deactivation");
    const auto context = std::make_shared<KSUIPluginAppearanceContext>(
        activeAlertIsLockScreen() ? KSUIPluginUIEnvironmentLockScreen : 0);
    // No factory means a duration of 0 and therefore an unanimated dismissal.
    const double duration = factory ? factory->settings()->duration() : 0;
    const bool animated = std::fabs(duration) >= kAnimatedEpsilon;

    // Undone before the animation starts, so the other windows are back while the assistant
    // leaves. The context must be the same controller that was passed when the hiding began.
    if (_hidingOtherWindows) {
        KSShellServices::current().scenes().windowHidingManager()->stopHidingWindowsForContext(
            sharedFromThis<KSAssistantController>());
        if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
            wallpaper->resumeWallpaperAnimationForReason(kHidingOtherWindowsReason);
        }
        _hidingOtherWindows = false;
    }
    _viewWillDisappearOnMainScreen(animated);
    // Local copies are needed because _viewDidDisappearOnMainScreen clears both the view
    // controller and the window members.
    const auto viewController = _mainScreenViewController;
    const auto root = _assistantWindow ? _assistantWindow->assistantRootViewController() : nullptr;
    if (viewController) {
        viewController->beginAppearanceTransitionAnimated(false, animated);
        viewController->willMoveToParentViewController(nullptr);
        viewController->willAnimateDisappearanceFromContext(context);
        viewController->setShowsStatusBar(false);
    }
    const auto statusBar = _fakeStatusBarForOrientation(
        _assistantWindow ? _assistantWindow->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait);
    statusBar->setAlpha(1);
    if (root) {
        root->view()->addSubview(statusBar);
    }
    const std::weak_ptr<KSAssistantController> weakSelf = sharedFromThis<KSAssistantController>();
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [statusBar, viewController, context] {
            statusBar->setAlpha(0);
            if (viewController) {
                viewController->animateDisappearanceFromContext(context);
            }
        },
        [weakSelf, viewController, animated, completion, statusBar](bool) {
            if (viewController) {
                // Asking for view() could load a view just to remove it, so the loaded check comes
                // first.
                if (viewController->isViewLoaded()) {
                    viewController->view()->removeFromSuperview();
                }
                viewController->removeFromParentViewController();
                viewController->endAppearanceTransition();
            }
            // Unlike in the presentation, the locks are freed before the caller's completion. The
            // view teardown above and the completion below run even if the controller has gone.
            if (const auto self = weakSelf.lock()) {
                self->_viewDidDisappearOnMainScreen(animated);
                self->_relinquishLocks();
            }
            if (completion) {
                completion();
            }
            statusBar->removeFromSuperview();
        });
}

// --- The four phases

namespace {

// Passes the sensor's matches to the assistant while its view is up.
class BiometricMatchObserver final : public KSUIBiometricResourceObserver {
public:
    explicit BiometricMatchObserver(std::weak_ptr<KSAssistantController> assistant)
        : _assistant(std::move(assistant)) {}
    void biometricResourceObserveEvent(KSUIBiometricResource&, std::uint64_t event) override {
        if (event != KSUIBiometricEventMatch) {
            return;
        }
        if (const auto assistant = _assistant.lock()) {
            assistant->bioAuthenticated();
        }
    }

private:
    // Weak because the controller owns this observer through _biometricObserver; a strong pointer
    // would make a cycle that keeps both alive.
    std::weak_ptr<KSAssistantController> _assistant;
};

} // namespace

// An assertion already held is invalidated first in either case, so two calls with true leave just
// one in force. With no presentation host or coordinator, nothing is held and a later call with
// false is harmless.
void KSAssistantController::_toggleModalAlertHidingAssertion(bool hiding) {
    if (_hideApplicationModalAlertsAssertion) {
        _hideApplicationModalAlertsAssertion->invalidate();
        _hideApplicationModalAlertsAssertion = nullptr;
    }
    if (!hiding) {
        return;
    }
    const auto& host = KSShellServices::current().workspace().presentationHost();
    if (const auto coordinator = host ? host->modalAlertPresentationCoordinator() : nullptr) {
        _hideApplicationModalAlertsAssertion = coordinator->hideApplicationModalAlertsForReason(kVeskaReason);
    }
}

void KSAssistantController::bioAuthenticated() {
    // The device counts as unlocked only when the attempt succeeds.
    uiPluginAttemptTesselUnlock();
}

// First of the four phases. Much of what it takes is given back in _viewDidDisappearOnMainScreen:
// the resign-active assertion, the layout element, the orientation lock override and the modal
// alert hiding. Anything new acquired here needs a matching release there.
void KSAssistantController::_viewWillAppearOnMainScreen(bool animated) {
    KSLogCommon().info("Veska view will appear.");
    if (const auto plugin = pluginController()) {
        plugin->setVisible(true);
    }
    if (const auto root = _assistantWindow->assistantRootViewController()) {
        root->setAssistantController(_mainScreenViewController);
    }
    KSShellServices::current().scenes().windowHidingManager()->setAlphaForWindow(1, _assistantWindow);
    _assistantWindow->setHidden(false);
    _assistantWindow->makeKeyAndVisible();
    _resignActiveAssertion->acquire();
    const double level =
        KSPrototypeController::kLockScreenWindowLevel + KSAssistantWindow::kWindowLevelAboveLockScreen;
    _activateLayoutElementAtLevel(*_mainElement, level);
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(true, kVeskaReason);
    _toggleModalAlertHidingAssertion(true);
    const auto alertItems = KSShellServices::current().alerts().alertItemsController();
    // Pending is forced before the active alerts are moved, so new alerts wait as well. It is
    // lifted once the view has appeared and set again for the dismissal, so alerts are held back
    // during the transitions and not while the assistant is simply up.
    alertItems->setForceAlertsToPendForReason(true, kVeskaReason);
    alertItems->moveActiveUnlockedAlertsToPendingWithAnimation(animated);
    if (const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists()) {
        if (const auto foyer = lockManager->foyerOutsideParties()) {
            foyer->registerExternalBehaviorProvider(sharedFromThis<KSAssistantController>());
        }
    }
    _notifyObservers(&KSAssistantObserver::assistantViewWillAppear, KSAssistantViewTypeMainScreen);
    // The guard prevents a second registration. _viewWillDisappearOnMainScreen removes the
    // observer, so each presentation registers a new one.
    if (!_biometricObserver) {
        _biometricObserver =
            std::make_shared<BiometricMatchObserver>(std::weak_ptr(sharedFromThis<KSAssistantController>()));
        KSUIBiometricResource::sharedInstance()->addObserver(_biometricObserver);
    }
    // A finger the sensor matched while the home button was held down
    // unlocks for the assistant now.
    if (const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists()) {
        if (const auto& tessel = lockManager->tesselCoordinator();
            tessel && tessel->bioAuthenticatedWhileMenuButtonDown()) {
            bioAuthenticated();
        }
    }
}

void KSAssistantController::_viewDidAppearOnMainScreen(bool) {
    KSLogCommon().info("Veska view did appear.");
    KSWorkspaceUpdateFrontmostApplicationEventPort();
    KSShellServices::current().alerts().alertItemsController()->setForceAlertsToPendForReason(false, kVeskaReason);
    _viewDidAppearWithType(KSAssistantViewTypeMainScreen);
}

// Stops listening for matches as soon as the dismissal begins, not when it ends. The alerts forced
// to pend here are let go in the did-disappear phase.
void KSAssistantController::_viewWillDisappearOnMainScreen(bool animated) {
    KSLogCommon().info("Veska view will disappear.");
    _notifyObservers(&KSAssistantObserver::assistantViewWillDisappear, KSAssistantViewTypeMainScreen);
    const auto alertItems = KSShellServices::current().alerts().alertItemsController();
    alertItems->setForceAlertsToPendForReason(true, kVeskaReason);
    alertItems->moveActiveUnlockedAlertsToPendingWithAnimation(animated);
    if (_biometricObserver) {
        // The sensor resource is given a raw pointer, so the removal must come before the member
        // lets go of the observer.
        KSUIBiometricResource::sharedInstance()->removeObserver(_biometricObserver.get());
        _biometricObserver = nullptr;
    }
}

void KSAssistantController::_viewDidDisappearOnMainScreen(bool) {
    KSLogCommon().info("Veska view did disappear.");
    if (const auto plugin = pluginController()) {
        plugin->setVisible(false);
    }
    KSWorkspaceUpdateFrontmostApplicationEventPort();
    if (_assistantWindow) {
        _assistantWindow->setHidden(true);
        if (const auto root = _assistantWindow->assistantRootViewController()) {
            root->setAssistantController(nullptr);
        }
    }
    // Cleared before _updateSceneClientSettings, which reads a missing window as mode 0. In the
    // other order the old proximity mode would stay recorded.
    _assistantWindow = nullptr;
    _updateSceneClientSettings();
    _mainScreenViewController = nullptr;
    _appearanceContext = nullptr;
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(false, kVeskaReason);
    KSShellServices::current().alerts().alertItemsController()->setForceAlertsToPendForReason(false, kVeskaReason);
    // From here the will-appear phase's holds are dropped, after the window has been hidden, and
    // the type-specific did-disappear call comes last, when the state is already cleared.
    _toggleModalAlertHidingAssertion(false);
    _resignActiveAssertion->relinquish();
    _mainElement->deactivate();
    _viewDidDisappearWithType(KSAssistantViewTypeMainScreen);
}
