/*
 * Shrinks a copy of the deactivating application's view to the centre of the container while the
 * home-screen wallpaper animates. Preparation takes the copy from the layout controller's running
 * transition and keeps it in _primaryAppView, which the start animates and the clean-up takes
 * down. Without a copy the start still runs, so the wallpaper moves and the end is still reported.
 * A side application is attached separately, through setupInteractiveSideAppAnimationIfNecessary.
 */
#include "animations/KSUIAnimationZoomDownApp.h"

#include "animations/KSUIAnimationSideAppSlide.h"
#include "base/KSShellServices.h"

#include "applications/KSApplication.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "scenes/KSAppView.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperStyle.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

namespace {

// Gives null when the coordinator, the display's manager or its controller is absent, so callers
// must check the result.
std::shared_ptr<KSSceneLayoutViewController> layoutControllerOf(const KSWorkspaceTransitionRequest& request) {
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    const auto manager = coordinator ? coordinator->sceneManagerForDisplay(request.display()) : nullptr;
    return manager ? manager->layoutController() : nullptr;
}

} // namespace

// The false keeps the base class from attaching the side application's animation, which
// setupInteractiveSideAppAnimationIfNecessary adds as a stepped child instead.
KSUIAnimationZoomDownApp::KSUIAnimationZoomDownApp(std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest)
    : KSUIAnimationZoomApp(std::move(transitionRequest), ZoomDirection::Down, false) {}

// Covers an animation destroyed without its clean-up; after a clean-up the field is already null
// and nothing is invalidated twice.
KSUIAnimationZoomDownApp::~KSUIAnimationZoomDownApp() {
    if (_primaryAppView) _primaryAppView->invalidate();
}

void KSUIAnimationZoomDownApp::setupInteractiveSideAppAnimationIfNecessary() {
    const auto& context = transitionRequest()->applicationContext();
    const auto previous = context ? context->previousLayoutState() : nullptr;
    // A layout with one element holds no side application, so at least two are needed before there
    // is anything to slide.
    if (!previous || previous->elements().size() < 2) return;
    const auto layout =
        std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(layoutControllerOf(*transitionRequest()));
    if (!layout) return;
    const auto side =
        layout->sideAppAnimationControllerWithTransitionRequestAnimationSettings(transitionRequest(), animationSettings());
    if (!side) return;
    // Stepping is enabled with the zoom's own settings before the child is attached, so that it
    // joins already stepped and with the same timing.
    side->enableSteppingWithAnimationSettings(animationSettings());
    addSteppedCoordinatingChildAnimation(side);
}

void KSUIAnimationZoomDownApp::_prepareAnimation() {
    // The base class goes first because it holds the scene's live layers, which the LiveContent
    // case below hands to the copy.
    KSUIAnimationZoomApp::_prepareAnimation();
    const auto& context = transitionRequest()->applicationContext();
    const auto previous = context ? context->previousLayoutState() : nullptr;
    const auto target = context ? context->layoutState() : nullptr;
    const auto layout = layoutControllerOf(*transitionRequest());
    if (!previous || !layout || !containerView()) return;
    // The copy can only be taken while the layout controller is in a transition. Otherwise
    // _primaryAppView stays null, which the start and the clean-up both allow for.
    if (!layout->_isCurrentlyTransitioning()) {
        KSLogCommon().error("[KSUIAnimationZoomDownApp] no layout transition to copy the application from");
        return;
    }
    // The wrapper is built from the layout being left but in the orientation being entered; the
    // old orientation serves only when there is no target layout.
    const auto wrapper = layout->animationWrapperViewForLayoutStateRoleMaskInterfaceOrientation(
        previous, KSLayoutRoleMaskForRole(KSLayoutRole::Primary),
        target ? target->interfaceOrientation() : previous->interfaceOrientation());
    _primaryAppView = wrapper->elementWrapperViewForLayoutRole(KSLayoutRole::Primary);
    if (!_primaryAppView) return;
    containerView()->addSubview(_primaryAppView);
    const auto& appView = _primaryAppView->appView();
    appView->setForcesStatusBarHidden(_shouldHideAppStatusBar());
    const auto app = deactivatingApp();
    const auto& application = app ? app->application() : nullptr;
    // Live content needs a running process whose activation state should have contexts. In any
    // other case the view shows static content, with the fall-back option set.
    if (application && application->isRunning() &&
        KSApplicationLifecycle::shouldHaveContextsForActivationState(
            application->lifecycle().activationState())) {
        _setAppViewDisplayModeOptionsWithAnimationFactoryCompletion(appView, KSAppViewDisplayMode::LiveContent, 0,
                                                                    nullptr, nullptr);
    } else {
        appView->setDisplayModeOptionsWithAnimationFactoryCompletion(KSAppViewDisplayMode::StaticContent,
                                                                    KSAppViewDisplayModeOptionFallBack, nullptr, nullptr);
    }
}

void KSUIAnimationZoomDownApp::startAnimation() {
    const auto settings = animationSettings();
    const auto factory = SWUIAnimationFactory::factoryWithSettings(settings);
    // The completion holds the animation weakly, so a pending zoom does not keep it alive. The
    // view is captured strongly and outlives the field being cleared.
    const std::weak_ptr<KSUIAnimationZoomDownApp> weakSelf = sharedFromThis<KSUIAnimationZoomDownApp>();
    const auto view = _primaryAppView;
    const Rect bounds = containerView() ? containerView()->bounds() : Rect{};
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [view, bounds] {
            if (!view) return;
            view->setCenter(Point{bounds.midX(), bounds.midY()});
            view->setTransform(AffineTransform::makeScale(kVanishingScale, kVanishingScale));
        },
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock()) self->_noteAnimationDidFinish();
        });
    // The separate fade is left out when stepped. The wallpaper is animated in both cases, but
    // with different timing.
    if (!isStepped()) {
        // The copy fades over the last part of the zoom.
        if (view) {
            // With a duration of 0.4 s and no delay, the fade starts at 0.4 * 0.4 = 0.16 s and
            // lasts 0.6 * 0.4 = 0.24 s, so it ends together with the zoom.
            const double duration = settings->duration();
            TKView::animateWithDurationDelayOptionsAnimationsCompletion(
                (1 - kFadeStartFraction) * duration, settings->delay() + kFadeStartFraction * duration, 0,
                [view] { view->setAlpha(0); }, nullptr);
        }
        _animateWallpaperWithFactory(factory);
    } else {
        // Stepped, the wallpaper comes back in the first half.
        _animateWallpaperWithFactory(SWUIAnimationFactory::factoryWithSettings(
            SWAnimationSettings::settingsWithDurationDelayTimingFunction(settings->duration() / 2, 0,
                                                                        settings->timingFunction())));
    }
}

void KSUIAnimationZoomDownApp::_cleanupAnimation() {
    // Takes away the home-screen style held at the TrellisAnimation priority. A wallpaper
    // controller is not created just for this.
    if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
        wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
            static_cast<std::int64_t>(KSWallpaperStylePriority::TrellisAnimation), KSWallpaperVariantHomeScreen,
            nullptr);
    }
    // The field is emptied before the view is torn down, so neither a second clean-up nor the
    // destructor touches the view again.
    if (const auto view = std::exchange(_primaryAppView, nullptr)) {
        view->invalidate();
        view->removeFromSuperview();
    }
    KSUIAnimationZoomApp::_cleanupAnimation();
}
