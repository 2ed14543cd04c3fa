/*
 * Runs the zoom between the home screen and an application by driving the home screen's own icon
 * navigation: a zoom up pushes the application's icon, a zoom down pops it. An observer on the
 * root folder controller picks out the step that expands or collapses the icon, then ties the
 * application view, wallpaper and status bar to that step's transition context. The end of the
 * step arrives as a continuation, which is held so that the navigation stays in flight until
 * clean-up or a later end releases it. A zoom up normally also waits for the application to be
 * activated and crossfades to its live content before the transition completes. A cancelled
 * transition asks the home screen for the opposite step, and clean-up undoes the temporary changes
 * recorded in members along the way.
 */
#include "homescreen/KSUIAnimationHomeScreenZoomApp.h"

#include "animations/KSSwitcherBackgroundSuppression.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSDeactivationSettings.h"
#include "base/KSShellServices.h"
#include "base/KSWindow.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSHomeScreenIconTransitionAnimator.h"
#include "homescreen/KSIconAnimator.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSLeafIconViewController.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSScaleIconZoomAnimator.h"
#include "homescreen/KSTreeNodeViewController.h"
#include "icons/KSIconImageView.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewLabel.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLeafIcon.h"
#include "kestrinefoundation/KSFHomeScreenFolderGraphicsQuality.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "scenes/KSAppView.h"
#include "scenes/KSLayoutElementViewController.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSOrientationTransformWrapperView.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSWindowSelfHostWrapper.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKStatusBarAnimationParameters.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperEffectView.h"
#include "wallpaper/KSWallpaperStyle.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSViewControllerTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

namespace {

// Lets the view show the best lower mode until the one asked for is available.
constexpr std::uint64_t kDisplayModeOptionFallBack = 1;

// The application's lasting wallpaper style and the one used during the zoom have separate
// priorities, so _maybeStartCrossfade can set the first and take away the second without one
// overwriting the other.
constexpr auto kApplicationPriority = static_cast<std::int64_t>(KSWallpaperStylePriority::Application);
constexpr auto kApplicationAnimationPriority =
    static_cast<std::int64_t>(KSWallpaperStylePriority::ApplicationAnimation);

// Hosts the display's scene layout as the placeholder of the zooming application.
constexpr const char* kSceneLayoutWindowHostRequester = "KSAppZoomSceneLayoutWindowHostRequester";
// Full folder graphics: folder icons' label dots can take their animation look.
constexpr long kFullFolderGraphicsQuality = 100;
// The status bar's own curve for transitions.
constexpr std::int64_t kStatusBarAnimationCurve = 6;
// A zoom-down called off on the way to the switcher.
constexpr const char* kDismissToSwitcherReason = "KSDismissToSwitcherReason";
constexpr double kSwitcherWallpaperFadeDuration = 0.15;

// Each link of the chain may be missing, and the result is then nullptr. Callers test it before
// they touch the layout's view.
std::shared_ptr<KSSceneLayoutViewController> layoutControllerOf(const KSWorkspaceTransitionRequest& request) {
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    const auto manager = coordinator ? coordinator->sceneManagerForDisplay(request.display()) : nullptr;
    return manager ? manager->layoutController() : nullptr;
}

// The loaded test comes before view(), so this looks for a window only where there is a view to
// hold one. The result is also nullptr when that window is not a KSWindow.
std::shared_ptr<KSWindow> homeScreenWindow() {
    const auto controller = KSShellServices::current().homeScreen().iconControllerIfExists();
    return controller && controller->isViewLoaded() ? std::dynamic_pointer_cast<KSWindow>(controller->view()->window())
                                                    : nullptr;
}

} // namespace

KSUIAnimationHomeScreenZoomApp::KSUIAnimationHomeScreenZoomApp(
    std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest, ZoomDirection direction)
    : KSUIAnimationZoomApp(std::move(transitionRequest), direction) {}

// The member is emptied before the held function is called, so it runs at most once even if the
// call leads back into this object. The other places that release it do the same.
KSUIAnimationHomeScreenZoomApp::~KSUIAnimationHomeScreenZoomApp() {
    // Gone without its clean-up (its transaction was dropped): the home
    // screen's navigation must still be let finish, or it stays in flight.
    if (auto held = std::exchange(_homeScreenTransitionCompletion, nullptr)) held();
}

// The object hands itself out as the animator, so animateTransition and the cancel method below
// work on the same state as the navigation hooks. It must be owned by a shared_ptr when this is
// called.
std::shared_ptr<KSViewControllerAnimatedTransitioning> KSUIAnimationHomeScreenZoomApp::_transitionAnimator() {
    return sharedFromThis<KSUIAnimationHomeScreenZoomApp>();
}

// Taken from the same settings as the factory below, so that the reported duration and the
// animations agree.
TimeInterval KSUIAnimationHomeScreenZoomApp::transitionDuration(
    const std::shared_ptr<TKViewControllerContextTransitioning>&) {
    return animationSettings()->duration();
}

std::shared_ptr<SWUIAnimationFactory> KSUIAnimationHomeScreenZoomApp::transitionAnimationFactory(
    const std::shared_ptr<TKViewControllerContextTransitioning>&) {
    return SWUIAnimationFactory::factoryWithSettings(animationSettings());
}

// The leaf named in the application's settings wins over its bundle identifier. With bundle
// identifier A and a setting that names B, the model is asked for B; without the setting it is
// asked for A. The flag picks which group of settings the key is read from, so key and flag must
// match.
std::shared_ptr<KSLeafIcon>
KSUIAnimationHomeScreenZoomApp::_leafIconForApplication(const std::shared_ptr<KSWorkspaceApplication>& app,
                                                        std::uint32_t leafIdentifierSetting, bool activation) const {
    if (!app) return nullptr;
    const Value named = activation ? app->objectForActivationSetting(leafIdentifierSetting)
                                   : app->objectForDeactivationSetting(leafIdentifierSetting);
    const std::string identifier = named.asString().value_or(app->bundleIdentifier().value_or(""));
    if (identifier.empty()) return nullptr;
    return KSShellServices::current().homeScreen().iconController()->model()->leafIconForIdentifier(identifier);
}

void KSUIAnimationHomeScreenZoomApp::_prepareAnimation() {
    KSUIAnimationZoomApp::_prepareAnimation();
    _configureFolderIconsForAnimation(true);
    if (zoomDirection() == ZoomDirection::Down) {
        // The home screen starts with the application expanded.
        if (const auto icon = _leafIconForApplication(deactivatingApp(),
                                                      kKSDeactivationSettingAppToIconWithLeafIdentifier, false)) {
            // The animated pop in animateTransition needs something to collapse, so the icon is
            // expanded here first, without animation. _awaitingNavigationHook is not yet set at
            // this point, so this step is not mistaken for the zoom itself.
            KSShellServices::current()
                .homeScreen().iconController()
                ->pushExpandedIconWithTransitionRequestAnimatedCompletion(icon, transitionRequest(), false,
                                                                          nullptr);
        }
    }
}

// Starts the matching navigation and leaves the rest to its callbacks. A restarted transition
// neither waits for the hook nor observes again: the icon and application view found in the first
// run are still held in members.
void KSUIAnimationHomeScreenZoomApp::animateTransition(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context) {
    _transitionContext = std::dynamic_pointer_cast<KSViewControllerTransitionContext>(context);
    // The crossfade is gated on this flag, so a new run must clear it, or an activation arriving
    // early would start the fade in the middle of the zoom.
    _finishedZooming = false;
    const bool restarted = _transitionContext && _transitionContext->transitionWasRestarted();
    if (!restarted) {
        // Set before the push or pop is requested, since the navigation may report its step from
        // inside that call.
        _awaitingNavigationHook = true;
        _startObservingNavigation();
    }
    const std::weak_ptr<KSUIAnimationHomeScreenZoomApp> weakSelf = sharedFromThis<KSUIAnimationHomeScreenZoomApp>();
    // A navigation that never reported an icon (there is none for the
    // application) completes the transition by itself.
    const auto navigationCompletion = [weakSelf](bool) {
        // Once the hook has recorded an icon, ending the transition belongs to
        // _navigationDidEndZoomingCancelledContinuation, and this function must stay out of it.
        const auto self = weakSelf.lock();
        if (!self || self->_transitioningIcon || !self->_transitionContext) return;
        if (!self->_transitionContext->isTransitioning()) return;
        // The transition's own state decides the outcome and the bool passed in is ignored. The
        // call with false further down, for an application without an icon, therefore still
        // completes as finished unless the transition was cancelled.
        self->_completeTransition(!self->_transitionContext->transitionWasCancelled());
    };
    const auto controller = KSShellServices::current().homeScreen().iconController();
    if (zoomDirection() == ZoomDirection::Down) {
        controller->popExpandedIconWithTransitionRequestAnimatedCompletion(transitionRequest(), true,
                                                                          navigationCompletion);
        return;
    }
    // A restart prefers the icon that was already zooming, so the motion continues with the same
    // one. The settings are consulted again when none was recorded.
    std::shared_ptr<KSLeafIcon> icon = restarted ? _transitioningIcon : nullptr;
    if (!icon) icon = _leafIconForApplication(activatingApp(), kKSAppActivationSettingFromIconWithLeafIdentifier, true);
    if (!icon) {
        navigationCompletion(false);
        return;
    }
    controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(icon, transitionRequest(), true,
                                                                       navigationCompletion);
}

// The flag keeps the observer from being added twice and tells _stopObservingNavigation whether
// there is anything to remove. Without a root folder controller no step is reported here, and the
// navigation's own completion ends the transition.
void KSUIAnimationHomeScreenZoomApp::_startObservingNavigation() {
    const auto controller = KSShellServices::current().homeScreen().iconController();
    const auto& root = controller ? controller->_rootFolderController() : nullptr;
    if (!root || _observingNavigation) return;
    root->addTransitionObserver(sharedFromThis<KSUIAnimationHomeScreenZoomApp>());
    _observingNavigation = true;
}

// Needs a shared pointer to this object, so it must run while an owner still exists: from the hook
// or from clean-up, not from the destructor.
void KSUIAnimationHomeScreenZoomApp::_stopObservingNavigation() {
    if (!_observingNavigation) return;
    _observingNavigation = false;
    const auto controller = KSShellServices::current().homeScreen().iconControllerIfExists();
    if (const auto& root = controller ? controller->_rootFolderController() : nullptr) {
        root->removeTransitionObserver(sharedFromThis<KSUIAnimationHomeScreenZoomApp>());
    }
}

void KSUIAnimationHomeScreenZoomApp::treeNodeViewControllerWillPerformOperation(
    const std::shared_ptr<KSTreeNodeViewController>&, KSTreeNodeOperation operation,
    const std::shared_ptr<KSTreeNodeViewController>& fromViewController, const std::shared_ptr<KSTreeNode>&,
    const std::shared_ptr<KSTreeNodeViewController>& toViewController, const std::shared_ptr<KSTreeNode>&,
    const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) {
    // The icon's controller is the arriving side of a push and the leaving side of a pop. If a
    // push first goes to the icon's page and then to the icon, the first step has no leaf as its
    // destination and is passed over with the observer left in place; the second matches.
    const bool push = operation == KSTreeNodeOperation::Push;
    // Only the step that expands or collapses the application's icon is
    // ours; the steps on the way there (to its page) are not.
    const auto leaf = std::dynamic_pointer_cast<KSLeafIconViewController>(push ? toViewController : fromViewController);
    if (!leaf || !_awaitingNavigationHook) return;
    // One step is enough. Later steps, such as a reversal or the pop in clean-up, must not be
    // taken for a new zoom.
    _stopObservingNavigation();
    // A leaf without an application view is allowed. The application view is then null, and the
    // code that uses it either skips its work or goes on as if the view were ready.
    const auto wrapper = leaf->primaryAppView();
    _navigationWillPerformOperation(push, leaf->leafIcon(), wrapper ? wrapper->appView() : nullptr, coordinator);
}

// Prepares the application view and hangs three things on the navigation's context: a continuation
// that holds back its end, animations that run alongside it, and a completion that restores the
// orientation after a cancelled push.
void KSUIAnimationHomeScreenZoomApp::_navigationWillPerformOperation(
    bool push, const std::shared_ptr<KSLeafIcon>& icon, const std::shared_ptr<KSAppView>& appView,
    const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) {
    // Clearing the flag makes this a one-time step. A second pass would add a second continuation
    // to be released.
    if (!_awaitingNavigationHook) return;
    _awaitingNavigationHook = false;
    _transitioningIcon = icon;
    _transitioningAppView = appView;
    _configureAppViewForZoomDirection(appView, push ? ZoomDirection::Up : ZoomDirection::Down);
    const auto& context = transitionRequest()->applicationContext();
    if (push && context && context->layoutState()) {
        if (const auto& orientation = KSShellServices::current().workspace().interfaceOrientationHost()) {
            // The target orientation is announced before the zoom moves. If the push is cancelled,
            // the completion block below announces the previous layout's orientation again.
            orientation->noteInterfaceOrientationChanged(context->layoutState()->interfaceOrientation(), 0, false,
                                                         "KSUIAnimationHomeScreenZoomApp zooming up");
        }
    }
    // The zooming view stands in for the real layout element, which would otherwise be visible at
    // the same time. _dismissToSwitcher and _cleanupAnimation show it again.
    _setPrimaryLayoutElementViewHidden(true);
    if (!coordinator) return;
    const std::weak_ptr<KSUIAnimationHomeScreenZoomApp> weakSelf = sharedFromThis<KSUIAnimationHomeScreenZoomApp>();
    // The navigation is not over until the function it passes in is called. When this object has
    // already gone, that is done at once, because nothing else would do it.
    coordinator->addTransitionContinuation(
        [weakSelf, push](const std::shared_ptr<KSViewControllerTransitionContext>& navigation,
                         std::function<void()> completion) {
            const auto self = weakSelf.lock();
            if (!self) {
                if (completion) completion();
                return;
            }
            self->_navigationDidEndZoomingCancelledContinuation(push, navigation->transitionWasCancelled(),
                                                                std::move(completion));
        });
    // The context stores the block that uses this pointer. A strong pointer there would let the
    // context keep itself alive through its own block.
    const std::weak_ptr<KSViewControllerTransitionContext> weakCoordinator = coordinator;
    coordinator->animateAlongsideTransitionCompletion(
        [weakSelf, weakCoordinator](const TKViewControllerTransitionCoordinator&) {
            const auto self = weakSelf.lock();
            const auto navigation = weakCoordinator.lock();
            if (self && navigation) self->_animateAlongsideNavigation(navigation);
        },
        [weakSelf, push](const TKViewControllerTransitionCoordinator& navigation) {
            const auto self = weakSelf.lock();
            // Only a push announced a new orientation, so only a cancelled push has one to take
            // back.
            if (!self || !push || !navigation.isCancelled()) return;
            const auto& context = self->transitionRequest()->applicationContext();
            const auto previous = context ? context->previousLayoutState() : nullptr;
            const auto& orientation = KSShellServices::current().workspace().interfaceOrientationHost();
            if (previous && orientation) {
                orientation->noteInterfaceOrientationChanged(previous->interfaceOrientation(), 0, false,
                                                             "KSUIAnimationHomeScreenZoomApp zoom-up cancelled");
            }
        });
}

void KSUIAnimationHomeScreenZoomApp::_animateAlongsideNavigation(
    const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) {
    // An interactive phase moves nothing here, nor does the animated end of
    // one that was cancelled.
    if (coordinator->isInteractive()) return;
    if (coordinator->isCancelled() && coordinator->wasPreviousPhaseInteractive()) return;
    const auto& factory = coordinator->transitionAnimationFactory();
    _animateWallpaperWithFactory(factory);
    // The defaults remain for whatever the factory does not supply, but the curve is replaced in
    // either case. Settings with a duration of 0.4 and a delay of 0.1 give 0.4, 0.1 and curve 6;
    // without settings the default duration and delay are kept, with curve 6.
    TKStatusBarAnimationParameters parameters = TKStatusBarAnimationParameters::defaultParameters();
    if (factory && factory->settings()) {
        parameters.duration = factory->settings()->duration();
        parameters.delay = factory->settings()->delay();
    }
    parameters.curve = kStatusBarAnimationCurve;
    parameters.animationFactory = factory;
    animateFakeStatusBarWithParameters(parameters);
    // A zoom down that is cancelled by the time this runs does not return to the plain application
    // but hands over to the switcher, which needs a different backdrop.
    if (zoomDirection() == ZoomDirection::Down && coordinator->isCancelled()) _dismissToSwitcher();
}

// Changes what stands behind and inside the zooming view for the switcher. The hidden image view,
// the wallpaper wrapper, the background suppression and the hosting assertion are each recorded in
// a member, from which _cleanupAnimation reverses them. The tests on the last three also keep them
// from being acquired twice if this runs again.
void KSUIAnimationHomeScreenZoomApp::_dismissToSwitcher() {
    _setPrimaryLayoutElementViewHidden(false);
    if (_transitioningAppView) {
        _transitioningAppView->setBackgroundView(std::make_shared<TKView>(_transitioningAppView->bounds()));
    }
    const auto controller = KSShellServices::current().homeScreen().iconControllerIfExists();
    const auto animator = controller ? controller->currentTransitionAnimator() : nullptr;
    const auto& iconAnimator = animator ? animator->iconAnimator() : nullptr;
    // The target icon view comes from the scaling animator. With another kind of animator, or
    // none, no icon image is hidden.
    if (const auto scale = std::dynamic_pointer_cast<KSScaleIconZoomAnimator>(iconAnimator)) {
        const auto target = scale->targetIconView();
        if (const auto imageView = target ? target->_iconImageView() : nullptr) {
            imageView->setHidden(true);
            // Kept so that clean-up shows this same view again without having to ask an animator
            // that may be gone by then.
            _hiddenTargetIconImageView = imageView;
        }
    }
    const auto& folderController = iconAnimator ? iconAnimator->folderController() : nullptr;
    if (folderController && !_wallpaperEffectViewWrapper) {
        // This code runs among the navigation's own animations. Without the exemption the
        // wrapper's first size and its alpha of 0 could themselves be animated; only the fade to 1
        // below is meant to be seen.
        TKView::performWithoutAnimation([&] {
            const auto effect = KSWallpaperEffectView::withWallpaperVariant(KSWallpaperVariantHomeScreen);
            effect->setForcesOpaque(true);
            effect->setClipsToBounds(true);
            const auto prototypes = KSShellServices::current().settings().prototypeController();
            effect->setStyle(prototypes->rootSettings()->appSwitcherSettings()->deckSwitcherBackgroundWallpaperStyle());
            _wallpaperEffectViewWrapper =
                std::make_shared<KSOrientationTransformWrapperView>(folderController->view()->bounds());
            _wallpaperEffectViewWrapper->setAlpha(0);
            const auto& context = transitionRequest()->applicationContext();
            if (const auto target = context ? context->layoutState() : nullptr) {
                _wallpaperEffectViewWrapper->setContainerOrientation(target->interfaceOrientation());
            }
            _wallpaperEffectViewWrapper->setAutoresizingMask(TKViewAutoresizingFlexibleWidth |
                                                             TKViewAutoresizingFlexibleHeight);
            _wallpaperEffectViewWrapper->addContentView(effect);
            // Index 0 puts the wallpaper behind the folder controller's other subviews, so the
            // icons stay visible over it.
            folderController->view()->insertSubviewAtIndex(_wallpaperEffectViewWrapper, 0);
        });
        // A local copy lets the block hold the view itself, so the block does not depend on this
        // object or on the member that clean-up empties.
        const auto wrapper = _wallpaperEffectViewWrapper;
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            kSwitcherWallpaperFadeDuration, 0, 0, [wrapper] { wrapper->setAlpha(1); }, nullptr);
    }
    if (const std::shared_ptr<KSSwitcherBackgroundSuppression>& switcher =
            KSShellServices::current().animations().switcherBackgroundSuppression();
        switcher && !_suppressingSwitcherBackground) {
        // The answer is remembered so that clean-up ends the suppression only if this animation
        // obtained it. The same reason string must be used for both calls.
        _suppressingSwitcherBackground = switcher->suppressSwitcherBackgroundForReason(kDismissToSwitcherReason);
    }
    if (const auto window = homeScreenWindow(); window && window->scene() && !_disableHomeScreenWindowHostingAssertion) {
        _disableHomeScreenWindowHostingAssertion =
            window->scene()->hostManager()->disableHostingForReason(kDismissToSwitcherReason);
    }
    // The scene layout shows through in the application's place.
    if (_sceneLayoutWindowHostWrapper) {
        // The wrapper was created with both of its flags false. Hosting is now enabled for its
        // requester and ordered to the front, because the application view is about to fall back
        // to the placeholder that shows it.
        const auto window = std::dynamic_pointer_cast<KSWindow>(_sceneLayoutWindowHostWrapper->window());
        if (const auto& scene = window ? window->scene() : nullptr) {
            scene->hostManager()->enableHostingForRequesterOrderFront(
                _sceneLayoutWindowHostWrapper->contextHostRequester(), true);
        }
    }
    if (_transitioningAppView) {
        // The placeholder shows the scene layout; the live scene is left to the switcher.
        _transitioningAppView->setDisplayModeWithAnimationFactoryCompletion(KSAppViewDisplayMode::Placeholder, nullptr,
                                                                           nullptr);
        _transitioningAppView->disableContextHosting();
    }
}

// A controller that has not loaded its view is left alone. The method changes the layout's view
// and nothing in this object, so hiding and showing must be paired by the callers.
void KSUIAnimationHomeScreenZoomApp::_setPrimaryLayoutElementViewHidden(bool hidden) const {
    const auto layout = layoutControllerOf(*transitionRequest());
    const auto primary = layout ? layout->primaryLayoutElementController() : nullptr;
    if (primary && primary->isViewLoaded()) primary->view()->setHidden(hidden);
}

// Called with true before the zoom and with false in clean-up. The quality must match exactly: 100
// goes on, 99 changes nothing. Only folder icons visible in the current list of an open root
// folder are touched, and those without a mapped view are skipped.
void KSUIAnimationHomeScreenZoomApp::_configureFolderIconsForAnimation(bool animating) const {
    if (KSFHomeScreenFolderGraphicsQuality() != kFullFolderGraphicsQuality) return;
    if (TKAccessibilitySettings::sharedInstance()->isReduceTransparencyEnabled()) return;
    const auto controller = KSShellServices::current().homeScreen().iconControllerIfExists();
    const auto& root = controller ? controller->_rootFolderController() : nullptr;
    if (!root || !root->isOpen()) return;
    const auto list = controller->currentFolderIconList();
    if (!list) return;
    const auto& map = controller->homescreenIconViewMap();
    for (const auto& icon : list->visibleIcons()) {
        if (!icon || !icon->isFolderIcon()) continue;
        if (const auto view = map->mappedIconViewForIcon(icon)) view->label().configureLabelAccessoryViewsForAnimation(animating);
    }
}

// A refusal by the base class is final. Beyond that a zoom up can be cancelled, while a zoom down
// depends on how far the icon animator has got; if there is no animator to ask, cancelling is
// allowed.
bool KSUIAnimationHomeScreenZoomApp::transitionSupportsCancelling() const {
    if (!KSUIAnimationZoomApp::transitionSupportsCancelling()) return false;
    if (zoomDirection() == ZoomDirection::Up) return true;
    const auto controller = KSShellServices::current().homeScreen().iconControllerIfExists();
    const auto animator = controller ? controller->currentTransitionAnimator() : nullptr;
    return !(animator && animator->iconAnimator() && animator->iconAnimator()->isPastPointOfNoReturn());
}

// Chooses what the application view shows while it moves. The starting choice for a zoom up is a
// live snapshot with option 1, the fallback. For a zoom down, an application that is not running
// gives static content, still with option 1; one that is running and should have contexts gives
// live content or a live snapshot with option 0.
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
            KSApplicationLifecycle::shouldHaveContextsForActivationState(
                application->lifecycle().activationState())) {
            mode = _prefersSceneSnapshot() ? KSAppViewDisplayMode::LiveSnapshot : KSAppViewDisplayMode::LiveContent;
            options = 0;
        }
    } else if (_requiresLiveHostView()) {
        // With live content required from the start there is nothing to fade to later, so the end
        // of the zoom completes the transition without a crossfade.
        mode = KSAppViewDisplayMode::LiveContent;
        options = 0;
    } else if (_showsLiveContentASAP()) {
        // This changes what is shown during the zoom, but the crossfade to live content still
        // follows once the zoom has ended.
        mode = KSAppViewDisplayMode::Automatic;
        options = 0;
    }
    _setAppViewDisplayModeOptionsWithAnimationFactoryCompletion(appView, mode, options, nullptr, nullptr);
    // Until it shows something of its own, the view shows the display's scene
    // layout, where the layout's window has a scene to show a second time.
    const auto layout = layoutControllerOf(*transitionRequest());
    const auto layoutWindow = layout && layout->isViewLoaded()
                                  ? std::dynamic_pointer_cast<KSWindow>(layout->view()->window())
                                  : nullptr;
    const auto homeWindow = homeScreenWindow();
    if (layoutWindow && layoutWindow->scene() && homeWindow) {
        // The previous wrapper stops hosting before a new one is made, since both would use the
        // same requester name.
        if (const auto old = std::exchange(_sceneLayoutWindowHostWrapper, nullptr)) old->stopHosting();
        _sceneLayoutWindowHostWrapper = ks_hostWrapperForUseInWindowHostRequesterEnableOrderFront(
            layoutWindow, homeWindow, kSceneLayoutWindowHostRequester, false, false);
        if (_sceneLayoutWindowHostWrapper) appView->setPlaceholderView(_sceneLayoutWindowHostWrapper->contextHostView());
    }
}

bool KSUIAnimationHomeScreenZoomApp::_showsLiveContentASAP() const {
    const auto app = activatingApp();
    return zoomDirection() == ZoomDirection::Up && app &&
           app->boolForActivationSetting(kKSAppActivationSettingAnimateLiveContentASAP);
}

// Decides what the end of the icon step means for the whole transition. A zoom down, or a
// navigation that was cancelled, ends it here. A zoom up that arrived goes on to the crossfade,
// unless activation failed or live content was shown from the start.
void KSUIAnimationHomeScreenZoomApp::_navigationDidEndZoomingCancelledContinuation(bool push, bool navigationCancelled,
                                                                                  std::function<void()> continuation) {
    // A continuation left from an earlier end is released before it is replaced; if it were
    // overwritten, its navigation would never be told to finish.
    if (auto held = std::exchange(_homeScreenTransitionCompletion, nullptr)) held();
    _homeScreenTransitionCompletion = std::move(continuation);
    _finishedZooming = true;
    // With no transition in flight there is nothing to complete. The continuation normally waits
    // for _cleanupAnimation, but if that has already run it is released here.
    if (!_transitionContext || !_transitionContext->isTransitioning()) {
        if (animationState() == KSUIAnimationControllerState::CleanedUp) {
            if (auto held = std::exchange(_homeScreenTransitionCompletion, nullptr)) held();
        }
        return;
    }
    const bool transitionCancelled = _transitionContext->transitionWasCancelled();
    if (navigationCancelled || !push) {
        // A finished zoom down with neither side cancelled completes with true. If both were
        // cancelled, in either direction, it completes with false. Only a navigation cancelled
        // while this transition was not goes to the other branch.
        if (transitionCancelled || !navigationCancelled) {
            _completeTransition(!transitionCancelled);
        } else {
            // The home screen went back on its own: this transition follows.
            _homeScreenTransitionFinishedCancelled = true;
            // The flag is set first, so that the cancel method ends the transition as cancelled
            // instead of asking the home screen to turn around once more.
            cancelTransition();
        }
        return;
    }
    if (_attemptingCrossfade) {
        _maybeReportAnimationFinished();
    } else if (_activationFailed) {
        _attemptingCrossfade = false;
        _maybeStartCrossfade();
    } else if (_requiresLiveHostView()) {
        _completeTransition(!transitionCancelled);
    } else {
        // The zoom has arrived, but the application may not be ready. If activation came first,
        // the call below starts the fade now; if not, it does nothing yet and
        // _applicationDependencyStateChanged calls it again later.
        _attemptingCrossfade = true;
        _maybeStartCrossfade();
    }
}

// Sorts the activating applications into three outcomes: ready, failed or still waiting. Two
// applications that are both activated are ready. One activated and one not running means failure,
// and one activated with the other in some different state means waiting. An entry without an
// application object passes neither test and so also means waiting.
void KSUIAnimationHomeScreenZoomApp::_applicationDependencyStateChanged() {
    if (zoomDirection() != ZoomDirection::Up) return;
    const auto apps = activatingApps();
    const auto inState = [&apps](auto test) {
        return std::all_of(apps.begin(), apps.end(), [&test](const auto& app) {
            return app->application() && test(app->application()->lifecycle().activationState());
        });
    };
    const auto activated = [](KSApplicationActivationState state) { return state == KSApplicationActivationState::Activated; };
    // An empty list counts as activated, since there is nothing to wait for. This test must come
    // before the wider one below, which a fully activated list would also pass.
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
    // May be called while the icon is still moving. The result is then only remembered in the
    // flags, and the end of the zoom picks it up.
    _maybeStartCrossfade();
}

// Called from both the end of the zoom and the change in activation, in whichever order they come.
// It acts only after the zoom has ended, and then either starts the fade or reports the failed
// launch.
void KSUIAnimationHomeScreenZoomApp::_maybeStartCrossfade() {
    if (!_finishedZooming) return;
    if (_attemptingCrossfade && _finishedActivating) {
        // The attempt is withdrawn so that a restarted zoom can make a fresh one when it arrives.
        if (_transitionContext && _transitionContext->transitionWasCancelled()) {
            _attemptingCrossfade = false;
            return;
        }
        const std::weak_ptr<KSUIAnimationHomeScreenZoomApp> weakSelf =
            sharedFromThis<KSUIAnimationHomeScreenZoomApp>();
        // The wallpaper and the application view share this factory, so the two fades run with the
        // same timing.
        const auto factory = SWUIAnimationFactory::factoryWithDuration(kCrossfadeDuration);
        const auto finishCrossfade = [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_finishedCrossfadingToHostView = true;
                self->_maybeReportAnimationFinished();
            }
        };
        if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
            // Behind the live application the wallpaper takes the style the
            // application asks for; the zoom's own style fades out.
            if (const auto app = activatingApp(); app && app->application()) {
                // Set without an animation factory and before the removal below, so that the
                // application's style is already in place while the zoom's style fades away.
                wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(
                    app->application()->wallpaperStyle(), kApplicationPriority, KSWallpaperVariantHomeScreen,
                    nullptr);
            }
            wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
                kApplicationAnimationPriority, KSWallpaperVariantHomeScreen, factory);
        }
        _noteAnimationDidRevealApplication();
        if (const auto app = activatingApp(); app && app->application())
            app->application()->lifecycle().didAnimateActivation();
        if (_transitioningAppView) {
            // Option 0 drops the fallback to a lower mode: this step is about reaching live
            // content. The completion is what lets the transition end.
            _setAppViewDisplayModeOptionsWithAnimationFactoryCompletion(
                _transitioningAppView, KSAppViewDisplayMode::LiveContent, 0, factory, finishCrossfade);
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

// Both halves must be done, the zoom and the crossfade. Reversing clears _finishedZooming, so a
// fade that ends late cannot complete a transition that is on its way back.
void KSUIAnimationHomeScreenZoomApp::_maybeReportAnimationFinished() {
    if (_finishedZooming && _finishedCrossfadingToHostView && _transitionContext &&
        !_transitionContext->transitionWasCancelled()) {
        _completeTransition(true);
    }
}

// Several paths lead here, and the test makes a call after the transition has ended harmless.
void KSUIAnimationHomeScreenZoomApp::_completeTransition(bool finished) {
    if (!_transitionContext || !_transitionContext->isTransitioning()) return;
    // Completing can lead to clean-up, which drops the member, so a local pointer keeps the
    // context alive until the call returns.
    const auto context = _transitionContext;
    context->completeTransition(finished);
}

// Turns the transition around by requesting the opposite navigation step. No completion is passed
// with the request, because the continuation installed at the first step reports the end.
void KSUIAnimationHomeScreenZoomApp::cancelTransitionWithCompletionSpeedCompletionCurve(
    const std::shared_ptr<TKViewControllerContextTransitioning>&, double, std::int64_t) {
    if (_homeScreenTransitionFinishedCancelled) {
        _completeTransition(false);
        return;
    }
    // Cleared before the reverse step is requested, so an activation that arrives on the way back
    // cannot start the crossfade.
    _finishedZooming = false;
    const auto controller = KSShellServices::current().homeScreen().iconController();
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

// Undoes the temporary state in a fixed order. Members that own something are emptied with
// std::exchange as they are used, so a second call finds nothing left to release.
void KSUIAnimationHomeScreenZoomApp::_cleanupAnimation() {
    _configureFolderIconsForAnimation(false);
    // Released before the pop near the end of this method. A navigation that is still held counts
    // as running, and the pop is skipped while one is.
    if (auto held = std::exchange(_homeScreenTransitionCompletion, nullptr)) held();
    _setPrimaryLayoutElementViewHidden(false);
    if (std::exchange(_suppressingSwitcherBackground, false)) {
        if (const std::shared_ptr<KSSwitcherBackgroundSuppression>& switcher =
                KSShellServices::current().animations().switcherBackgroundSuppression()) {
            switcher->stopSuppressingSwitcherBackgroundForReason(kDismissToSwitcherReason);
        }
    }
    if (const auto wrapper = std::exchange(_sceneLayoutWindowHostWrapper, nullptr)) wrapper->stopHosting();
    if (const auto assertion = std::exchange(_disableHomeScreenWindowHostingAssertion, nullptr)) {
        // What the home screen window shows now is drawn before another may show it again.
        TKLayerTransaction::flush();
        assertion->invalidate();
    }
    if (const auto imageView = std::exchange(_hiddenTargetIconImageView, nullptr)) imageView->setHidden(false);
    if (const auto wrapper = std::exchange(_wallpaperEffectViewWrapper, nullptr)) wrapper->removeFromSuperview();
    if (const auto appView = std::exchange(_transitioningAppView, nullptr)) appView->invalidate();
    // From here on, a navigation step that still reports itself is not taken for this zoom.
    _awaitingNavigationHook = false;
    _stopObservingNavigation();
    // The application is no longer expanded from its icon once this ends.
    const auto controller = KSShellServices::current().homeScreen().iconControllerIfExists();
    const auto& root = controller ? controller->_rootFolderController() : nullptr;
    // The pop below is meant for a zoom up that arrived, where the icon is still the deepest thing
    // expanded. After a completed zoom down the deepest controller is no longer that leaf, and if
    // a different icon has been expanded since, it is left as it is.
    const auto deepest = root ? std::dynamic_pointer_cast<KSLeafIconViewController>(
                                    root->deepestExpandedDescendantViewController())
                              : nullptr;
    // (Not while a navigation step runs: asking then would turn that step around.)
    if (_transitioningIcon && deepest && deepest->leafIcon() == _transitioningIcon && !controller->isTransitioning()) {
        // Done without a transition request or animation, since it only brings the home screen's
        // state into line after the zoom.
        controller->popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, false, nullptr);
    }
    // Blocks that run late test this pointer and do nothing once it is null.
    _transitionContext = nullptr;
    KSUIAnimationZoomApp::_cleanupAnimation();
}
