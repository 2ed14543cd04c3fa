/*
 * Zooms between a home screen icon and an application by having the icon controller push or pop
 * the expanded icon, then steering the transition from what that navigation reports.
 * animateTransition starts the navigation, the "will perform" report records the icon and
 * application view and starts the wallpaper, and the "did end" report completes, cancels or moves
 * on to a cross-fade. A launch showing a picture waits for two independent events, the end of the
 * zoom and the activation of its applications; both lead to _maybeStartCrossfade, and the later
 * one starts the fade. Boolean members carry that progress from one callback to the next.
 */
#include "animations/KSUIAnimationHomeScreenZoomApp.h"

#include "applications/KSApplication.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "scenes/KSAppView.h"
#include "search/KSViewControllerTransitionContext.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperStyle.h"
#include "workspace/KSActivationSettings.h"
#include "workspace/KSDeactivationSettings.h"
#include "workspace/KSWorkspaceApplication.h"

namespace {

// Lets the view show the best lower mode until the one asked for is available.
constexpr std::uint64_t kDisplayModeOptionFallBack = 1;

// The priority at which the base class pins the home screen's look when a launch is prepared. The
// cross-fade must remove the style at this same priority, or the pinned look would stay.
constexpr auto kApplicationAnimationPriority =
    static_cast<std::int64_t>(KSWallpaperStylePriority::ApplicationAnimation);

} // namespace

KSUIAnimationHomeScreenZoomApp::KSUIAnimationHomeScreenZoomApp(
    std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest, ZoomDirection direction)
    : KSUIAnimationZoomApp(std::move(transitionRequest), direction) {}

KSUIAnimationHomeScreenZoomApp::~KSUIAnimationHomeScreenZoomApp() = default;

std::shared_ptr<KSViewControllerAnimatedTransitioning> KSUIAnimationHomeScreenZoomApp::_transitionAnimator() {
    return sharedFromThis<KSUIAnimationHomeScreenZoomApp>();
}

TimeInterval KSUIAnimationHomeScreenZoomApp::transitionDuration(
    const std::shared_ptr<TKViewControllerContextTransitioning>&) {
    return animationSettings()->duration();
}

std::shared_ptr<SWUIAnimationFactory> KSUIAnimationHomeScreenZoomApp::transitionAnimationFactory(
    const std::shared_ptr<TKViewControllerContextTransitioning>&) {
    return SWUIAnimationFactory::factoryWithSettings(animationSettings());
}

// An identifier named in the application's settings wins over its bundle identifier. The fallback
// applies only when the setting holds no string: a setting that holds an empty string stays empty
// and gives no icon.
std::shared_ptr<KSLeafIcon>
KSUIAnimationHomeScreenZoomApp::_leafIconForApplication(const std::shared_ptr<KSWorkspaceApplication>& app,
                                                        std::uint32_t leafIdentifierSetting, bool activation) const {
    if (!app) return nullptr;
    const Value named = activation ? app->objectForActivationSetting(leafIdentifierSetting)
                                   : app->objectForDeactivationSetting(leafIdentifierSetting);
    const std::string identifier = named.asString().value_or(app->bundleIdentifier().value_or(""));
    if (identifier.empty()) return nullptr;
    return KSIconController::sharedInstance()->model()->leafIconForIdentifier(identifier);
}

void KSUIAnimationHomeScreenZoomApp::_prepareAnimation() {
    // The base class goes first because it works out the status bar and hosts the application's
    // scene before the home screen's navigation is touched.
    KSUIAnimationZoomApp::_prepareAnimation();
    if (zoomDirection() == ZoomDirection::Down) {
        // The home screen starts with the application expanded.
        if (const auto icon = _leafIconForApplication(deactivatingApp(),
                                                      kKSDeactivationSettingAppToIconWithLeafIdentifier, false)) {
            // Pushed without animation, so that animateTransition has an expanded icon to pop.
            // _awaitingNavigationHook is not yet set at this point, so a report caused by this
            // push is ignored and cannot be taken for the start of the real zoom.
            KSIconController::sharedInstance()->pushExpandedIconWithTransitionRequestAnimatedCompletion(
                icon, transitionRequest(), false, nullptr);
        }
    }
}

// Starts the navigation and returns; the transition is completed later from a callback. A restart
// keeps the icon and view recorded by the first run, because the hook is armed only when the
// context does not say it was restarted.
void KSUIAnimationHomeScreenZoomApp::animateTransition(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context) {
    // Null when the context is of another type. The run then counts as not restarted, and the
    // later completion paths return without doing anything.
    _transitionContext = std::dynamic_pointer_cast<KSViewControllerTransitionContext>(context);
    _finishedZooming = false;
    const bool restarted = _transitionContext && _transitionContext->transitionWasRestarted();
    if (!restarted) _awaitingNavigationHook = true;
    // The navigation may hold its completion longer than the animation lives, so the lambda keeps
    // only a weak reference and does nothing once the animation is gone.
    const std::weak_ptr<KSUIAnimationHomeScreenZoomApp> weakSelf = sharedFromThis<KSUIAnimationHomeScreenZoomApp>();
    // A navigation that never reported an icon (there is none for the
    // application) completes the transition by itself.
    const auto navigationCompletion = [weakSelf] {
        const auto self = weakSelf.lock();
        // A recorded icon means the navigation did report, so
        // navigationDidEndZoomingCancelledContinuation decides how the transition ends. Completing
        // here as well would end it before the cross-fade.
        if (!self || self->_transitioningIcon || !self->_transitionContext) return;
        if (!self->_transitionContext->isTransitioning()) return;
        self->_completeTransition(!self->_transitionContext->transitionWasCancelled());
    };
    const auto controller = KSIconController::sharedInstance();
    if (zoomDirection() == ZoomDirection::Down) {
        controller->popExpandedIconWithTransitionRequestAnimatedCompletion(transitionRequest(), true,
                                                                          navigationCompletion);
        return;
    }
    // A restart expands the icon that was already zooming, and looks one up from the activation
    // settings only if none was recorded.
    std::shared_ptr<KSLeafIcon> icon = restarted ? _transitioningIcon : nullptr;
    if (!icon) icon = _leafIconForApplication(activatingApp(), kKSAppActivationSettingFromIconWithLeafIdentifier, true);
    if (!icon) {
        // Without an icon nothing is pushed and no callback would follow, so the completion is
        // called directly to keep the transition from waiting for ever.
        navigationCompletion();
        return;
    }
    controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(icon, transitionRequest(), true,
                                                                       navigationCompletion);
}

void KSUIAnimationHomeScreenZoomApp::navigationWillPerformOperationWithLeafIconAppView(
    bool push, const std::shared_ptr<KSLeafIcon>& icon, const std::shared_ptr<KSAppView>& appView) {
    // Only the first report after arming counts. The opposite navigation started by a reversal, or
    // the one started by a restart, leaves the recorded icon, the display mode and the wallpaper
    // animation as they are.
    if (!_awaitingNavigationHook) return;
    _awaitingNavigationHook = false;
    _transitioningIcon = icon;
    _transitioningAppView = appView;
    _configureAppViewForZoomDirection(appView, push ? ZoomDirection::Up : ZoomDirection::Down);
    const auto factory = transitionAnimationFactory(_transitionContext);
    _animateWallpaperWithFactory(factory);
}

// Chooses what the view shows while it zooms. A launch defaults to a snapshot with fallback, and
// its settings can ask for live content instead. A return shows static content unless the
// application is running in a state that keeps its contexts; then a delay of 0 gives a live
// snapshot, while a delay of 0.2 gives live content, since _prefersSceneSnapshot tests for a zero
// delay.
void KSUIAnimationHomeScreenZoomApp::_configureAppViewForZoomDirection(const std::shared_ptr<KSAppView>& appView,
                                                                       ZoomDirection direction) {
    if (!appView) return;
    appView->setForcesStatusBarHidden(_shouldHideAppStatusBar());
    KSAppViewDisplayMode mode = KSAppViewDisplayMode::LiveSnapshot;
    std::uint64_t options = kDisplayModeOptionFallBack;
    if (direction == ZoomDirection::Down) {
        const auto app = deactivatingApp();
        const auto application = app ? app->application() : nullptr;
        mode = KSAppViewDisplayMode::StaticContent;
        if (application && application->isRunning() &&
            KSApplication::shouldHaveContextsForActivationState(application->activationState())) {
            mode = _prefersSceneSnapshot() ? KSAppViewDisplayMode::LiveSnapshot : KSAppViewDisplayMode::LiveContent;
            // Dropping the fallback option means the view is asked for exactly this mode, not for
            // a lower one in the meantime.
            options = 0;
        }
    } else if (_requiresLiveHostView()) {
        // Tested before the "as soon as possible" setting, so an activation that sets both gets
        // live content from the start rather than the automatic mode.
        mode = KSAppViewDisplayMode::LiveContent;
        options = 0;
    } else if (_showsLiveContentASAP()) {
        mode = KSAppViewDisplayMode::Automatic;
        options = 0;
    }
    appView->setDisplayModeOptionsWithAnimationFactoryCompletion(mode, options, nullptr, nullptr);
}

bool KSUIAnimationHomeScreenZoomApp::_showsLiveContentASAP() const {
    const auto app = activatingApp();
    return zoomDirection() == ZoomDirection::Up && app &&
           app->boolForActivationSetting(kKSAppActivationSettingAnimateLiveContentASAP);
}

// Decides what follows a zoom. A pop that ran its course completes the transition, as finished or,
// after a reversed launch, as cancelled. A navigation cancelled on its own makes the transition
// cancel too. A completed push completes at once if the view is already live, and otherwise goes
// on to the cross-fade.
void KSUIAnimationHomeScreenZoomApp::navigationDidEndZoomingCancelledContinuation(bool push, bool navigationCancelled,
                                                                                  std::function<void()> continuation) {
    // A run that was reversed can end more than one zoom, so a continuation still held from the
    // earlier one is released before it is replaced. Emptying the member before the call means a
    // nested call cannot run it twice.
    if (auto held = std::exchange(_homeScreenTransitionCompletion, nullptr)) held();
    _homeScreenTransitionCompletion = std::move(continuation);
    _finishedZooming = true;
    if (!_transitionContext || !_transitionContext->isTransitioning()) {
        // Clean-up is what normally releases the continuation. If it has already run, nothing else
        // would, so the continuation is called now; before clean-up it stays held.
        if (animationState() == KSUIAnimationControllerState::CleanedUp) {
            if (auto held = std::exchange(_homeScreenTransitionCompletion, nullptr)) held();
        }
        return;
    }
    const bool transitionCancelled = _transitionContext->transitionWasCancelled();
    if (navigationCancelled || !push) {
        if (transitionCancelled || !navigationCancelled) {
            _completeTransition(!transitionCancelled);
        } else {
            // The home screen went back on its own: this transition follows.
            _homeScreenTransitionFinishedCancelled = true;
            // The flag has to be set before this call: the cancellation handler reads it and then
            // just completes as cancelled, instead of starting another navigation on a home screen
            // that is already back.
            cancelTransition();
        }
        return;
    }
    // A push that ends again after a cross-fade was already attempted does not start a second one.
    // It completes only if that fade has also ended.
    if (_attemptingCrossfade) {
        _maybeReportAnimationFinished();
    } else if (_activationFailed) {
        // Clearing the attempt makes _maybeStartCrossfade take its failure branch even if
        // _finishedActivating was set before the application stopped.
        _attemptingCrossfade = false;
        _maybeStartCrossfade();
    } else if (_requiresLiveHostView()) {
        _completeTransition(!transitionCancelled);
    } else {
        _attemptingCrossfade = true;
        _maybeStartCrossfade();
    }
}

// Sorts the launching applications into three outcomes. With two of them, Activated and Activated
// is a success, Activated and NotRunning is a failure, and Activated with any other state keeps
// waiting. An entry without an application object matches neither test, so it keeps waiting too.
void KSUIAnimationHomeScreenZoomApp::_applicationDependencyStateChanged() {
    if (zoomDirection() != ZoomDirection::Up) return;
    const auto apps = activatingApps();
    const auto inState = [&apps](auto test) {
        return std::all_of(apps.begin(), apps.end(), [&test](const auto& app) {
            return app->application() && test(app->application()->activationState());
        });
    };
    const auto activated = [](KSApplicationActivationState state) { return state == KSApplicationActivationState::Activated; };
    // An empty list has nothing to wait for and counts as activated. This test must come first,
    // because applications that are all Activated would satisfy the failure test below as well.
    if (apps.empty() || inState(activated)) {
        _finishedActivating = true;
    } else if (inState([](KSApplicationActivationState state) {
                   return state == KSApplicationActivationState::Activated ||
                          state == KSApplicationActivationState::NotRunning;
               })) {
        _activationFailed = true;
    } else {
        return;
    }
    _maybeStartCrossfade();
}

void KSUIAnimationHomeScreenZoomApp::_maybeStartCrossfade() {
    // When activation comes first, its flag is kept and the call stops here; the end of the zoom
    // calls again and gets through. When the zoom ends first, this passes but neither branch
    // applies until the activation state changes.
    if (!_finishedZooming) return;
    if (_attemptingCrossfade && _finishedActivating) {
        if (_transitionContext && _transitionContext->transitionWasCancelled()) {
            // Forgetting the attempt lets a later push, after a restart, set up its own
            // cross-fade.
            _attemptingCrossfade = false;
            return;
        }
        const std::weak_ptr<KSUIAnimationHomeScreenZoomApp> weakSelf =
            sharedFromThis<KSUIAnimationHomeScreenZoomApp>();
        // The fade has its own fixed length, independent of the duration and delay of the zoom.
        // The wallpaper and the application view share this factory so that they change together.
        const auto factory = SWUIAnimationFactory::factoryWithDuration(kCrossfadeDuration);
        const auto finishCrossfade = [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_finishedCrossfadingToHostView = true;
                self->_maybeReportAnimationFinished();
            }
        };
        if (const auto wallpaper = KSWallpaperController::sharedInstanceIfExists()) {
            wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
                kApplicationAnimationPriority, KSWallpaperVariantHomeScreen, factory);
        }
        _noteAnimationDidRevealApplication();
        if (_transitioningAppView) {
            _transitioningAppView->setDisplayModeWithAnimationFactoryCompletion(KSAppViewDisplayMode::LiveContent,
                                                                               factory, finishCrossfade);
        } else {
            // Nothing shows a picture: the application is simply there.
            finishCrossfade();
        }
    } else if (_activationFailed) {
        // The application stopped running while it zoomed: the launch did
        // not happen, and the animation says so instead of reporting success.
        KSLogCommon().error("[KSUIAnimationHomeScreenZoomApp] the launching application stopped running during the zoom");
        _attemptingCrossfade = false;
        _noteAnimationDidFail();
    }
}

void KSUIAnimationHomeScreenZoomApp::_maybeReportAnimationFinished() {
    // _finishedZooming is tested again because a reversal clears it: a fade that ends while the
    // icon is collapsing must not report the launch as finished.
    if (_finishedZooming && _finishedCrossfadingToHostView && _transitionContext &&
        !_transitionContext->transitionWasCancelled()) {
        _completeTransition(true);
    }
}

void KSUIAnimationHomeScreenZoomApp::_completeTransition(bool finished) {
    if (!_transitionContext || !_transitionContext->isTransitioning()) return;
    // The local copy keeps the context alive during the call, since completing may lead to
    // clean-up, which clears the member. The check above makes a repeated completion do nothing.
    const auto context = _transitionContext;
    context->completeTransition(finished);
}

// Reverses by running the opposite navigation; the given speed and curve are not used. After a
// reversed launch, the end of the pop completes the transition as cancelled.
void KSUIAnimationHomeScreenZoomApp::cancelTransitionWithCompletionSpeedCompletionCurve(
    const std::shared_ptr<TKViewControllerContextTransitioning>&, double, std::int64_t) {
    if (_homeScreenTransitionFinishedCancelled) {
        _completeTransition(false);
        return;
    }
    // Until the reversed zoom ends, an activation that arrives late must not start a cross-fade.
    _finishedZooming = false;
    const auto controller = KSIconController::sharedInstance();
    if (zoomDirection() == ZoomDirection::Up) {
        controller->popExpandedIconWithTransitionRequestAnimatedCompletion(transitionRequest(), true, nullptr);
    } else if (_transitioningIcon) {
        controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(_transitioningIcon, transitionRequest(),
                                                                           true, nullptr);
    } else {
        // The navigation never said which icon collapsed: there is nothing to
        // expand again, so the reversal ends here, cancelled.
        KSLogCommon().error("[KSUIAnimationHomeScreenZoomApp] reversing a zoom-down without a transitioning icon");
        _completeTransition(false);
    }
}

void KSUIAnimationHomeScreenZoomApp::_cleanupAnimation() {
    // Releases the home screen before the state is torn down. A continuation that arrives once the
    // state is CleanedUp is called straight away.
    if (auto held = std::exchange(_homeScreenTransitionCompletion, nullptr)) held();
    _awaitingNavigationHook = false;
    _transitioningAppView = nullptr;
    const auto controller = KSIconController::sharedInstanceIfExists();
    // Collapses the icon only if it is still the one this animation expanded; by now the
    // controller may have another icon expanded, which must be left alone.
    if (controller && _transitioningIcon && controller->expandedIcon() == _transitioningIcon) {
        controller->popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, false, nullptr);
    }
    // Callbacks that arrive from here on find no context and leave the transition alone.
    _transitionContext = nullptr;
    KSUIAnimationZoomApp::_cleanupAnimation();
}
