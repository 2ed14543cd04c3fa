/*
 * Holds what the zooms between home screen and application share: timing, status bar, scene
 * hosting and wallpaper. Preparation hosts the application's scene, hides the real status bar
 * behind an assertion and puts up a fake one; clean-up undoes these, using the same requester name
 * and assertion. The requested direction never changes, so it picks the application, layout and
 * settings, while isGoingHome also takes cancellation into account and picks how the status bar
 * and wallpaper move. The status bar decision is a function of a plain state struct, filled afresh
 * for each use.
 */
#include "animations/KSUIAnimationZoomApp.h"
#include "animations/KSAnimationProviders.h"
#include "animations/KSTransitionHomeScreen.h"

#include "animations/KSUIAnimationSideAppSlide.h"
#include "base/KSShellServices.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSDeactivationSettings.h"
#include "base/KSDeviceClass.h"
#include "base/KSWindowHost.h"
#include "scenes/KSAppContainerViewController.h"
#include "scenes/KSAppView.h"
#include "scenes/KSLayoutElementViewController.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSSideAppState.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperStyle.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKSceneManager.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSStatusBarWorkspaceProvider.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

namespace {

using Kind = KSAppStatusBarTransitionKind;

constexpr auto kApplicationPriority = static_cast<std::int64_t>(KSWallpaperStylePriority::Application);
constexpr auto kApplicationAnimationPriority =
    static_cast<std::int64_t>(KSWallpaperStylePriority::ApplicationAnimation);
// The code here only removes styles at the first of these priorities. The black it sets goes in at
// the second, which clean-up clears.
constexpr auto kTrellisPriority = static_cast<std::int64_t>(KSWallpaperStylePriority::Trellis);
constexpr auto kTrellisAnimationPriority = static_cast<std::int64_t>(KSWallpaperStylePriority::TrellisAnimation);

// A value that is not a number gives no result, so callers use their default. A number 0 is a real
// answer and is kept.
std::optional<double> secondsIn(const Value& value) {
    return value.isNumber() ? value.asDouble() : std::nullopt;
}

// Whether the layout has a side application pinned beside the primary one.
bool hasPinnedSideApplication(const std::shared_ptr<KSLayoutState>& layout) {
    if (!layout || !layout->elementWithRole(KSLayoutRole::Side)) return false;
    // Only a main display layout records how its side application is presented; with another kind
    // of layout the cast gives null and the answer is false.
    const auto mainLayout = std::dynamic_pointer_cast<KSMainDisplayLayoutState>(layout);
    const auto side = mainLayout ? mainLayout->sideAppState() : nullptr;
    return side && side->presentationStyle() == KSSideAppPresentationStyle::Pinned;
}

std::shared_ptr<WKScene> mainSceneOf(const std::shared_ptr<KSApplication>& application) {
    if (!application) return nullptr;
    return WKSceneManager::sharedInstance()->sceneWithIdentifier(application->scenes().mainSceneID());
}

} // namespace

KSUIAnimationZoomApp::KSUIAnimationZoomApp(std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest,
                                           ZoomDirection direction)
    : KSUIAnimationZoomApp(std::move(transitionRequest), direction, true) {}

KSUIAnimationZoomApp::KSUIAnimationZoomApp(std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest,
                                           ZoomDirection direction, bool sideApplicationAlongside)
    : KSUIMainScreenAnimationController(std::move(transitionRequest)), _zoomDirection(direction) {
    // Runs inside the constructor, after _zoomDirection is set, which the setup needs to pick the
    // layout. Virtual calls made from here reach this class's own versions, not those of a derived
    // class.
    if (sideApplicationAlongside) _setupCoordinatingTransitions();
}

void KSUIAnimationZoomApp::_setupCoordinatingTransitions() {
    const auto layout = _zoomLayoutState();
    // A layout with a single element has nothing beside the zooming application, so no child
    // animation is added.
    if (!layout || layout->elements().size() < 2) return;
    const auto manager = KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(
        transitionRequest()->display());
    const auto layoutController =
        std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(manager ? manager->layoutController() : nullptr);
    if (!layoutController) return;
    // The child is given this zoom's own settings, so the side application moves with the same
    // duration and delay. Asking for them here also creates and caches them, so in this case they
    // are fixed at construction.
    addCoordinatingChildTransactionWithSchedulingPolicy(
        layoutController->sideAppAnimationControllerWithTransitionRequestAnimationSettings(transitionRequest(),
                                                                                           animationSettings()),
        0);
}

KSUIAnimationZoomApp::~KSUIAnimationZoomApp() {
    // Gives the status bar back if the animation is destroyed without clean-up, which otherwise
    // invalidates and clears the assertion itself.
    if (_hideStatusBarAssertionStorage) _hideStatusBarAssertionStorage->invalidate();
}

bool KSUIAnimationZoomApp::isGoingHome() const {
    // Cancelling swaps the destination. A zoom down goes home, and cancelled it does not; a zoom
    // up does not go home, and cancelled it does.
    return (_zoomDirection == ZoomDirection::Down) != transitionWasCancelled();
}

std::shared_ptr<KSWorkspaceApplication> KSUIAnimationZoomApp::_zoomingApp() const {
    // Depends on the requested direction alone: a cancelled launch is still about the application
    // being activated.
    return _zoomDirection == ZoomDirection::Down ? deactivatingApp() : activatingApp();
}

// The same quantity lives under different keys for a launch and a return, so callers pass both and
// the direction picks one. No application, or a setting that is not a number, gives no value.
std::optional<double> KSUIAnimationZoomApp::_secondsForSettings(std::uint32_t activationSetting,
                                                                std::uint32_t deactivationSetting) const {
    if (_zoomDirection == ZoomDirection::Up) {
        const auto app = activatingApp();
        return app ? secondsIn(app->objectForActivationSetting(activationSetting)) : std::nullopt;
    }
    const auto app = deactivatingApp();
    return app ? secondsIn(app->objectForDeactivationSetting(deactivationSetting)) : std::nullopt;
}

double KSUIAnimationZoomApp::_animationDuration() const {
    // An explicit duration of 0 in the settings is respected; the default for the device is used
    // only when there is none.
    return _secondsForSettings(kKSAppActivationSettingAnimationDuration, kKSDeactivationSettingAppAnimationDuration)
        .value_or(KSDeviceIsTablet() ? kTabletDefaultDuration : kPhoneDefaultDuration);
}

double KSUIAnimationZoomApp::_animationDelay() const {
    return _secondsForSettings(kKSAppActivationSettingAnimationDelay, kKSDeactivationSettingAppAnimationDelay)
        .value_or(0);
}

std::shared_ptr<const SWAnimationSettings> KSUIAnimationZoomApp::animationSettings() const {
    // Created on first use and then shared, so the zoom, its factory and its side application
    // agree on the timing even if the application's settings change afterwards.
    if (!_animationSettings) {
        _animationSettings = SWAnimationSettings::settingsWithDurationDelay(_animationDuration(), _animationDelay());
    }
    return _animationSettings;
}

bool KSUIAnimationZoomApp::_requiresLiveHostView() const {
    if (_zoomDirection == ZoomDirection::Down) return false;
    const auto app = activatingApp();
    return app && app->boolForActivationSetting(kKSAppActivationSettingAnimateWithoutPNG);
}

bool KSUIAnimationZoomApp::_prefersSceneSnapshot() const {
    return _zoomDirection == ZoomDirection::Down && _animationDelay() == 0;
}

std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>>
KSUIAnimationZoomApp::_animationProgressDependencies() const {
    // An empty list, not an absent value: a return has no applications to wait for, while a launch
    // depends on those it activates.
    if (_zoomDirection == ZoomDirection::Down) return std::vector<std::shared_ptr<KSWorkspaceApplication>>{};
    return activatingApps();
}

std::shared_ptr<KSLayoutState> KSUIAnimationZoomApp::_zoomLayoutState() const {
    const auto context = transitionRequest()->applicationContext();
    if (!context) return nullptr;
    // Picks the layout that contains the zooming application: the one being left on a return, the
    // one being entered on a launch. Cancelling does not change the choice.
    return _zoomDirection == ZoomDirection::Down ? context->previousLayoutState() : context->layoutState();
}

// Works from its argument alone. The home style is fixed at the home end of the transition, then
// the application's end is chosen from three cases. For example, going home from an application
// with a hidden bar gives a fade in, the home style at both ends, and no bar zooming with the
// application.
KSAppStatusBarTransitionInfo KSUIAnimationZoomApp::statusBarTransitionInfoForState(const StatusBarState& state) {
    KSAppStatusBarTransitionInfo info;
    // With a folder open on the home screen the bar neither fades in nor out.
    const Kind fadeKind =
        state.homeScreenHasOpenFolder ? Kind::None : state.goingHome ? Kind::FadeIn : Kind::FadeOut;
    if (state.goingHome) {
        info.startOrientation = state.appOrientation;
        info.endOrientation = state.homeOrientation;
        info.endStyleRequest = state.homeStyleRequest;
    } else {
        info.startOrientation = state.homeOrientation;
        info.endOrientation = state.appOrientation;
        info.startStyleRequest = state.homeStyleRequest;
    }
    // Refers to the end that was not filled above, which is the application's: the start when
    // going home, the end when launching.
    auto& remaining = state.goingHome ? info.startStyleRequest : info.endStyleRequest;
    const auto& app = state.appStyleRequest;
    const auto& home = state.homeStyleRequest;
    if (state.appStatusBarHidden || state.appIncludesStatusBarInCompatibilityFrame) {
        info.transitionKind = fadeKind;
        remaining = home;
        // Reached with a visible bar only when the compatibility frame includes it, and then that
        // bar zooms with the application.
        info.zoomOther = !state.appStatusBarHidden;
    } else if (state.appOrientation != state.homeOrientation || !app || !home || app->isTranslucent() ||
               home->isTranslucent() || app->style() != home->style()) {
        // The application's bar zooms with it while the home bar fades.
        info.transitionKind = fadeKind;
        remaining = home;
        info.zoomOther = true;
    } else {
        // One opaque bar of the same style stays put.
        info.transitionKind = Kind::Persist;
        // For two matching opaque bars, going home starts from the application's style and ends on
        // the home style, so the bar can stay up throughout.
        remaining = app;
        info.zoomOther = false;
    }
    return info;
}

// Reads the current state on each call and stores nothing. After a cancellation isGoingHome gives
// the opposite answer, so the next call describes the status bar moving the other way.
KSAppStatusBarTransitionInfo KSUIAnimationZoomApp::_appStatusBarTransitionInfo() const {
    StatusBarState state;
    state.goingHome = isGoingHome();
    const auto homeScreen = KSAnimationProviders::ofMainWorkspace().homeScreen;
    state.homeScreenHasOpenFolder = homeScreen && homeScreen->hasOpenFolder();
    if (const auto layout = _zoomLayoutState()) state.appOrientation = layout->interfaceOrientation();
    const auto zoomingApp = _zoomingApp();
    if (const auto application = zoomingApp ? zoomingApp->application() : nullptr) {
        state.appStyleRequest = application->statusBar().statusBarEffectiveStyleRequestWithStyle(application->statusBar().defaultStatusBarStyle());
        state.appStatusBarHidden =
            application->statusBar().defaultStatusBarHiddenForOrientation(static_cast<std::int64_t>(state.appOrientation));
    }
    const TKStatusBar& statusBar = TKStatusBar::applicationStatusBar();
    state.homeStyleRequest =
        std::make_shared<TKStatusBarStyleRequest>(statusBar.style(), false, 0, statusBar.foregroundColor());
    if (const auto& host = KSShellServices::current().base().windowHost()) state.homeOrientation = host->activeInterfaceOrientation();
    return statusBarTransitionInfoForState(state);
}

// Sets up what must be in place before the first frame. The status bar decision is made first,
// because the hosting of the scene and the fake bar both depend on it.
void KSUIAnimationZoomApp::_prepareAnimation() {
    KSUIMainScreenAnimationController::_prepareAnimation();
    const auto zoomingApp = _zoomingApp();
    const auto application = zoomingApp ? zoomingApp->application() : nullptr;
    const KSAppStatusBarTransitionInfo info = _appStatusBarTransitionInfo();
    _hideAppStatusBar = !info.zoomOther;

    // The application's scene is hosted live for the animation, its status
    // bar shown inside it only when it zooms with the application.
    if (const auto scene = mainSceneOf(application)) {
        _transitioningSceneHostManager = scene->hostManager();
        // Returns and launches host under different names. The name is kept because clean-up must
        // disable hosting for the same requester.
        _hostRequesterName = _zoomDirection == ZoomDirection::Down ? kSuspendHostRequester : kLaunchHostRequester;
        if (_transitioningSceneHostManager) {
            if (const auto& clientSettings = scene->clientSettings()) {
                _transitioningSceneHostManager->setContextIdHiddenForRequester(clientSettings->statusBarContextID(),
                                                                               !info.zoomOther, _hostRequesterName);
            }
            _contextHostViewStorage =
                _transitioningSceneHostManager->hostViewForRequesterEnableAndOrderFront(_hostRequesterName, true);
        }
    }
    // Preparing again while an assertion is held does not take a second one.
    if (!_hideStatusBarAssertionStorage) {
        _hideStatusBarAssertionStorage =
            KSShellServices::current().workspace().mainWorkspace()->providers().statusBar->assertStatusBarHidden(
                kHideStatusBarAssertionLevel, _animationIdentifier());
    }
    // The fake bar starts from the transition's start style, unseen when it is to fade in.
    if (const auto homeScreen = KSAnimationProviders::ofMainWorkspace().homeScreen) {
        // A fake bar left on the home screen goes first, so that at most the one shown here is up.
        // With no transition kind or no start style, none is shown.
        homeScreen->removeFakeStatusBar();
        if (info.transitionKind != Kind::None && info.startStyleRequest) {
            homeScreen->showFakeStatusBarWithStyleRequest(info.startStyleRequest,
                                                          info.transitionKind != Kind::FadeIn);
        }
    }
    if (_zoomDirection == ZoomDirection::Down) {
        // Only the copy of the application is seen shrinking.
        const auto manager = KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(
            transitionRequest()->display());
        const auto layout = manager ? manager->layoutController() : nullptr;
        const auto primary = layout ? layout->transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Primary)
                                    : nullptr;
        // Asking for the view of a controller that has not loaded it would load it, only to hide
        // it.
        if (primary && primary->isViewLoaded()) {
            // The view itself is remembered, so clean-up shows exactly the one hidden here, even
            // if the layout has changed by then.
            _hiddenPrimaryElementView = primary->view();
            _hiddenPrimaryElementView->setHidden(true);
        }
        // The last picture of each leaving application is what the switcher
        // and the next launch show of it.
        if (layout) {
            for (const auto& controller : layout->_transitioningLayoutElementControllers()) {
                const auto container = std::dynamic_pointer_cast<KSAppContainerViewController>(controller);
                if (container && container->appView()) {
                    container->appView()->saveSuspendSnapshot();
                }
            }
        }
    }
    if (_zoomDirection == ZoomDirection::Up) {
        // The home screen keeps its look while the application grows out of it.
        const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
        // Copies the look the home screen has now to the animation priority, without animating. It
        // stays until the style at that priority is removed, by the cross-fade or by going home.
        wallpaper->setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(
            wallpaper->currentHomescreenStyleTransitionState(), kApplicationAnimationPriority,
            KSWallpaperVariantHomeScreen, nullptr);
    }
}

// For modes that show or may switch to live content, the scene must be hosted for the view's own
// requester before the mode is set, or the view would have nothing live to show. That step is
// skipped for an invalidated view, but the mode is still set.
void KSUIAnimationZoomApp::_setAppViewDisplayModeOptionsWithAnimationFactoryCompletion(
    const std::shared_ptr<KSAppView>& appView, KSAppViewDisplayMode mode, std::uint64_t options,
    const std::shared_ptr<SWUIAnimationFactory>& factory, std::function<void()> completion) const {
    const bool live = mode == KSAppViewDisplayMode::LiveContent || mode == KSAppViewDisplayMode::Automatic;
    if (live && _transitioningSceneHostManager && !appView->isInvalidated()) {
        _transitioningSceneHostManager->enableHostingForRequesterOrderFront(appView->contextHostingRequester(), true);
    }
    appView->setDisplayModeOptionsWithAnimationFactoryCompletion(mode, options, factory, std::move(completion));
}

void KSUIAnimationZoomApp::animateFakeStatusBarWithParameters(const TKStatusBarAnimationParameters& parameters) const {
    if (const auto homeScreen = KSAnimationProviders::ofMainWorkspace().homeScreen) {
        // The transition is worked out again at this moment rather than taken from preparation, so
        // a reversal animates the bar in the right direction.
        homeScreen->animateFakeStatusBarWithParametersTransition(parameters, _appStatusBarTransitionInfo());
    }
}

// Moves the home wallpaper towards the state it should have at the destination. The style changes
// are made between a begin and an end call with the same reason; an early return in between would
// leave the home screen's style changes held back.
void KSUIAnimationZoomApp::_animateWallpaperWithFactory(const std::shared_ptr<const SWUIAnimationFactory>& factory) {
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    const std::string reason = _animationIdentifier();
    wallpaper->beginDelayingHomescreenStyleChangesForReason(reason);
    if (isGoingHome()) {
        // The layout the home screen comes back from: the previous one when
        // zooming down, the one that was about to appear when a launch is
        // cancelled. Only a pinned side application turns the wallpaper black.
        if (hasPinnedSideApplication(_zoomLayoutState())) {
            // Three steps that pass the black from one priority to another. It is put at the
            // animation priority without animation, the lasting style is dropped underneath it
            // unseen, and only then is the black removed with the factory, so what is seen is one
            // fade out of black. Dropping the lasting style first would show the wallpaper too
            // early.
            wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(
                KSWallpaperStyleBlack, kTrellisAnimationPriority, KSWallpaperVariantHomeScreen, nullptr);
            wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
                kTrellisPriority, KSWallpaperVariantHomeScreen, nullptr);
            wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
                kTrellisAnimationPriority, KSWallpaperVariantHomeScreen, factory);
        } else {
            // With no pinned side application both styles are dropped at once, so no black is seen
            // fading.
            wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
                kTrellisPriority, KSWallpaperVariantHomeScreen, nullptr);
            wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
                kTrellisAnimationPriority, KSWallpaperVariantHomeScreen, nullptr);
        }
        // These go with the animation in both cases, including the look that preparation pinned
        // for a launch which is now being cancelled.
        for (const auto priority : {kApplicationPriority, kApplicationAnimationPriority}) {
            wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
                priority, KSWallpaperVariantHomeScreen, factory);
        }
    } else {
        // Reached by a launch or by a cancelled return, which is why the direction picks the list.
        // Two applications fade the wallpaper to black; a single one leaves it unchanged here.
        const auto apps = _zoomDirection == ZoomDirection::Down ? deactivatingApps() : activatingApps();
        if (apps.size() >= 2) {
            wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(
                KSWallpaperStyleBlack, kTrellisAnimationPriority, KSWallpaperVariantHomeScreen, factory);
        }
    }
    wallpaper->endDelayingHomescreenStyleChangesForReasonAnimationFactory(reason, factory);
}

void KSUIAnimationZoomApp::_cleanupAnimation() {
    // Asks for the controller only if there is one, so that cleaning up does not create it.
    if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
        wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
            kTrellisAnimationPriority, KSWallpaperVariantHomeScreen, nullptr);
    }
    if (_hideStatusBarAssertionStorage) {
        _hideStatusBarAssertionStorage->invalidate();
        // Cleared after it is invalidated, so the destructor does not do it again and a later
        // preparation can take a new one.
        _hideStatusBarAssertionStorage = nullptr;
    }
    // Must come before the manager is released below, since the manager is needed to end the
    // hosting started in preparation.
    if (_transitioningSceneHostManager && !_hostRequesterName.empty()) {
        _transitioningSceneHostManager->disableHostingForRequester(_hostRequesterName);
    }
    _contextHostViewStorage = nullptr;
    _transitioningSceneHostManager = nullptr;
    if (const auto homeScreen = KSAnimationProviders::ofMainWorkspace().homeScreen)
        homeScreen->removeFakeStatusBar();
    // The member is emptied before the view is shown, so a second clean-up leaves the view alone.
    // It is null when preparation hid nothing, as on a launch.
    if (const auto view = std::exchange(_hiddenPrimaryElementView, nullptr)) view->setHidden(false);
    // The base class goes last, the reverse of preparation, where it goes first.
    KSUIMainScreenAnimationController::_cleanupAnimation();
}
