/*
 * Runs the dismissal as two halves, the switcher's own animation and the cross-fade to the live
 * application view, and reports the end once both flags are set. startAnimation lays the
 * transparent live view over the card and then either starts the switcher's animation or leaves it
 * to the gesture, whose end arrives through endTransitionWithSuccess. The end of the switcher half
 * and each change in the application's state both lead to the same check, which starts the
 * cross-fade when the application is activated or skips it when it is not running. The rotation
 * lock taken at the start is given back in _cleanupAnimation.
 */
#include "switcher/KSUIDismissSwitcherAnimationController.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSScreenScale.h"
#include "base/KSShellServices.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSOrientationTransformWrapperView.h"
#include "scenes/KSSceneLayoutCoordinateSpace.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "switcher/KSAppSwitcherPageContentView.h"
#include "switcher/KSAppSwitcherPageView.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperStyle.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWTimingFunction.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKLayer.h"

namespace {

void assertDrivable(bool drivenByGesture) {
    KS_ASSERT(drivenByGesture, "Trying to drive a non-interactive transition");
}

std::shared_ptr<KSMainSwitcherViewController> mainSwitcher() {
    return KSShellServices::current().switcher().mainSwitcherViewController();
}

// The dismissal holds the interface still from its start to its clean-up.
void holdRotation(bool held) {
    // One fixed reason is used for both taking and releasing, so the release in _cleanupAnimation
    // matches the hold from startAnimation.
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        held, std::string(KSUIDismissSwitcherAnimationController::kRotationLockReason));
}

// Any missing link from the request to its layout state gives null, which callers must expect.
std::shared_ptr<KSLayoutElement>
targetPrimaryElement(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    const auto& context = request ? request->applicationContext() : nullptr;
    const auto state = context ? context->layoutState() : nullptr;
    return state ? state->elementWithRole(KSLayoutRole::Primary) : nullptr;
}

} // namespace

std::shared_ptr<KSUIDismissSwitcherAnimationController>
KSUIDismissSwitcherAnimationController::forLeavingTheSwitcher(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    const auto& context = request ? request->applicationContext() : nullptr;
    const auto primary = context ? context->entityForLayoutRole(KSLayoutRole::Primary) : nullptr;
    const Value chosen =
        primary ? primary->objectForActivationSetting(kKSAppActivationSettingMainSceneDisplayItem) : Value();
    // A value that is not a display item becomes null here; startAnimation then looks the item up
    // from the request's primary element.
    auto item = std::dynamic_pointer_cast<const KSDisplayItem>(chosen.objectValue());
    return std::make_shared<KSUIDismissSwitcherAnimationController>(request, std::move(item), false);
}

KSUIDismissSwitcherAnimationController::KSUIDismissSwitcherAnimationController(
    std::shared_ptr<KSWorkspaceTransitionRequest> request, Item activatingDisplayItem, bool drivenByGesture)
    : KSUIMainScreenAnimationController(std::move(request)),
      _activatingDisplayItem(std::move(activatingDisplayItem)), _drivenByGesture(drivenByGesture) {}

// Covers a controller destroyed before its clean-up: the view was given this object as a raw host
// requester pointer. After _cleanupAnimation the field is null and nothing is invalidated twice.
KSUIDismissSwitcherAnimationController::~KSUIDismissSwitcherAnimationController() {
    if (_appView)
        _appView->invalidate();
}

void KSUIDismissSwitcherAnimationController::setTransitionParameters(
    const KSSwitcherTransitionParameters& parameters) {
    assertDrivable(_drivenByGesture);
    if (const auto& content = mainSwitcher()->contentViewController()) {
        content->setTransitionParameters(parameters);
    }
}

void KSUIDismissSwitcherAnimationController::endTransitionWithSuccess(bool success,
                                                                      std::function<void(bool)> completion) {
    assertDrivable(_drivenByGesture);
    // Held weakly so that a completion kept by the switcher does not keep the controller alive;
    // the caller's completion still runs if the controller has gone.
    std::weak_ptr<KSUIDismissSwitcherAnimationController> weakSelf =
        sharedFromThis<KSUIDismissSwitcherAnimationController>();
    auto finish = [weakSelf, completion = std::move(completion)](bool finished) {
        // The caller hears first, because the note below may report the whole animation as
        // finished. The finished value is only passed on: the switcher half counts as done whether
        // it is true or false.
        if (completion)
            completion(finished);
        if (const auto self = weakSelf.lock())
            self->_noteSwitcherAnimationFinished();
    };
    if (const auto& content = mainSwitcher()->contentViewController()) {
        content->endTransitionWithSuccess(success, std::move(finish));
    } else {
        // With no content controller there is nothing to animate, so the completion runs
        // synchronously, before this method returns.
        finish(success);
    }
}

std::shared_ptr<const SWAnimationSettings> KSUIDismissSwitcherAnimationController::animationSettings() const {
    return SWAnimationSettings::settingsWithDuration(kDismissalDuration);
}

std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>>
KSUIDismissSwitcherAnimationController::_animationProgressDependencies() const {
    return activatingApps();
}

void KSUIDismissSwitcherAnimationController::_prepareAnimation() {
    // The wallpaper takes the arriving application's look while the card
    // grows into it; back to the home screen, the leaving one's look goes.
    constexpr auto application = static_cast<std::int64_t>(KSWallpaperStylePriority::Application);
    constexpr auto animation = static_cast<std::int64_t>(KSWallpaperStylePriority::ApplicationAnimation);
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    const auto activating = activatingApp();
    if (const auto& arriving = activating ? activating->application() : nullptr) {
        // The arriving look is set at the ApplicationAnimation priority, whereas the other branch
        // removes the leaving look at the Application priority. Neither call is given an animation
        // factory.
        wallpaper->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
            arriving->wallpaperStyle(), arriving->bundleIdentifier(), animation, nullptr);
    } else if (const auto leaving = deactivatingApp(); leaving && leaving->application()) {
        wallpaper->removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
            leaving->application()->bundleIdentifier(), application, nullptr);
    }
}

void KSUIDismissSwitcherAnimationController::startAnimation() {
    _finishedSwitcherAnimation = false;
    const auto switcher = mainSwitcher();
    switcher->clearTheScreenForTransition(false);
    // An item from the constructor takes precedence. The look-up has to come before
    // _prepareCrossfadeOverlay, which finds the card's page by this item.
    if (!_activatingDisplayItem) {
        _activatingDisplayItem =
            switcher->_displayItemFromLayoutElement(targetPrimaryElement(transitionRequest()));
    }
    if (const auto application = activatingApp()) {
        _prepareCrossfadeOverlay(application);
    } else {
        // With no application arriving there is nothing to fade in, so this half is done at once
        // and the report waits for the switcher alone.
        _finishedCrossfadingToHostView = true;
    }
    holdRotation(true);
    // Under a gesture the switcher half is ended by endTransitionWithSuccess, so no dismissal
    // animation is started here. The overlay and the rotation lock above are needed in both cases.
    if (_drivenByGesture) {
        return;
    }
    std::weak_ptr<KSUIDismissSwitcherAnimationController> weakSelf =
        sharedFromThis<KSUIDismissSwitcherAnimationController>();
    switcher->performDismissAnimationForTransitionRequestToDisplayItem(
        transitionRequest(), _activatingDisplayItem, [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_noteSwitcherAnimationFinished();
            }
        });
}

void KSUIDismissSwitcherAnimationController::_prepareCrossfadeOverlay(
    const std::shared_ptr<KSWorkspaceApplication>& application) {
    const auto switcher = mainSwitcher();
    _animatingPageView = switcher->pageForDisplayItem(_activatingDisplayItem);
    const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const auto& context = transitionRequest()->applicationContext();
    const auto state = context ? context->layoutState() : nullptr;
    const auto element = targetPrimaryElement(transitionRequest());
    if (!_animatingPageView || !layout || !state || !element || !element->identifier()) {
        // Nothing to fade into: the switcher's own animation is the whole dismissal.
        _animatingPageView = nullptr;
        _finishedCrossfadingToHostView = true;
        return;
    }
    // The controller passes itself as host requester, so the view must be invalidated before the
    // controller goes away; _cleanupAnimation and the destructor both see to that.
    _appView = layout->appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(
        application->application(), KSLayoutRole::Primary, *state, this);
    // Live content is chosen without animation while the view is still transparent, so the switch
    // itself is not seen.
    _appView->setDisplayModeWithAnimationFactoryCompletion(KSAppViewDisplayMode::LiveContent, nullptr,
                                                           nullptr);
    const auto portrait = layout->coordinateSpaceForInterfaceOrientation(TKInterfaceOrientation::Portrait);
    const auto frame = layout->referenceFrameForIdentifierInLayoutState(*element->identifier(), state);
    // The reference frame is read as portrait coordinates and converted to the layout's own space
    // before the view takes it.
    _appView->setFrame(portrait->convertRectToCoordinateSpace(frame, layout->coordinateSpace().get()));
    const auto plain = std::make_shared<TKView>(_appView->frame());
    plain->addSubview(_appView);
    _appViewLayoutWrapper = std::make_shared<KSOrientationTransformWrapperView>(_animatingPageView->bounds());
    const auto& initial = switcher->initialLayoutState();
    // The container is set to the orientation the switcher started from, falling back to the
    // target layout's, while the content keeps the application view's own; the wrapper bridges the
    // two.
    _appViewLayoutWrapper->setContainerOrientation(initial ? initial->interfaceOrientation()
                                                           : state->interfaceOrientation());
    _appViewLayoutWrapper->setContentOrientation(_appView->orientation());
    _appViewLayoutWrapper->addContentView(plain);
    _animatingPageView->setOverlay(_appViewLayoutWrapper);
    // Zero alpha leaves the card's picture showing until _crossfadeApp raises it to 1.
    _animatingPageView->setOverlayAlpha(0);
    _finishedCrossfadingToHostView = false;
}

void KSUIDismissSwitcherAnimationController::_applicationDependencyStateChanged() {
    _evaluateDependenciesForCrossfadeStart();
}

// Reached from both sides, so whichever comes last, the switcher's end or the application's
// activation, starts the fade. In any other activation state nothing happens here, and a later
// state change has to call again.
void KSUIDismissSwitcherAnimationController::_evaluateDependenciesForCrossfadeStart() {
    if (_finishedCrossfadingToHostView || !_finishedSwitcherAnimation)
        return;
    const auto activating = activatingApp();
    const auto& application = activating ? activating->application() : nullptr;
    // A missing application is treated as not running, so the dismissal does not wait for a view
    // that cannot come.
    const auto state =
        application ? application->lifecycle().activationState() : KSApplicationActivationState::NotRunning;
    if (state == KSApplicationActivationState::NotRunning) {
        _noteCrossfadeDidFinish();
    } else if (state == KSApplicationActivationState::Activated) {
        _crossfadeApp();
    }
}

void KSUIDismissSwitcherAnimationController::_crossfadeApp() {
    KS_ASSERT(!_finishedCrossfadingToHostView, "Animation thinks that it has already crossfaded");
    _animatingPageView->setBlocksTouches(false);
    const auto activating = activatingApp();
    const auto& application = activating ? activating->application() : nullptr;
    if (application)
        application->lifecycle().didAnimateActivation();
    const auto overlay = _animatingPageView->overlay();
    std::weak_ptr<KSUIDismissSwitcherAnimationController> weakSelf =
        sharedFromThis<KSUIDismissSwitcherAnimationController>();
    // Each fade counts itself down; the last one ends the cross-fade.
    const auto pending = std::make_shared<int>(1);
    // Both fades get copies of this lambda but share one counter. A single fade takes it from 1 to
    // 0 and finishes; with two, the first takes it from 2 to 1 and returns, and the second reaches
    // 0 and finishes. The overlay is captured so that rasterization is switched off on the same
    // view it was switched on for.
    const auto countDown = [weakSelf, overlay, pending](bool) {
        if (--*pending >= 1)
            return;
        if (overlay)
            KSSetShouldRasterizeLayer(overlay->layer(), false);
        if (const auto self = weakSelf.lock())
            self->_noteCrossfadeDidFinish();
    };
    // Both control points of the curve coincide. As a cubic Bezier from (0,0) to (1,1), the point
    // (0.75, 0.25) gives about 31% progress at 69% of the time, and (0.25, 0.75) gives about 69%
    // at 31%. The live view therefore comes in early and the card's picture lingers, which avoids
    // a gap between them.
    const auto alongCurve = [](Point controlPoint) {
        return SWUIAnimationFactory::factoryWithDurationDelayTimingFunction(
            kCrossfadeDuration, 0, SWTimingFunction::functionWithControlPoints(controlPoint, controlPoint));
    };
    auto fadeIn = SWUIAnimationFactory::factoryWithDuration(kCrossfadeDuration);
    // Only a translucent application needs the second fade; an opaque one covers the picture by
    // itself.
    if (application && application->isTranslucent()) {
        // The card's picture would show through the live view: it fades out as the live view comes in.
        *pending = 2;
        SWUIAnimationFactory::animateWithFactoryActionsCompletion(
            alongCurve({0.75, 0.25}),
            [page = _animatingPageView] {
                if (const auto& content = page->view())
                    content->setAlpha(0);
                if (const auto auxiliary = page->auxiliaryView())
                    auxiliary->setAlpha(0);
            },
            countDown);
        fadeIn = alongCurve({0.25, 0.75});
    }
    // The overlay is drawn as one flattened picture while its alpha changes; countDown undoes this
    // after the last fade.
    if (overlay)
        KSSetShouldRasterizeLayer(overlay->layer(), true);
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        fadeIn, [page = _animatingPageView] { page->setOverlayAlpha(1); }, countDown);
}

void KSUIDismissSwitcherAnimationController::_noteSwitcherAnimationFinished() {
    // The flag must be set before the check, which returns at once while it is false. For an
    // application that is not running, the check ends the cross-fade and reports by itself; the
    // second report below is then stopped by _reported.
    _finishedSwitcherAnimation = true;
    _evaluateDependenciesForCrossfadeStart();
    _reportIfFinished();
}

void KSUIDismissSwitcherAnimationController::_noteCrossfadeDidFinish() {
    _finishedCrossfadingToHostView = true;
    _reportIfFinished();
}

void KSUIDismissSwitcherAnimationController::_reportIfFinished() {
    // The halves may end in either order, and several paths lead here; _reported lets the base
    // class be told just once.
    if (_reported || !_finishedSwitcherAnimation || !_finishedCrossfadingToHostView)
        return;
    _reported = true;
    _noteAnimationDidFinish();
}

void KSUIDismissSwitcherAnimationController::_cleanupAnimation() {
    if (_appViewLayoutWrapper) {
        // The overlay comes off its card before the live view inside it is invalidated, so the
        // page is not left holding a view whose content has ended.
        _appViewLayoutWrapper->removeFromSuperview();
        if (_animatingPageView)
            _animatingPageView->setOverlay(nullptr);
        _appViewLayoutWrapper = nullptr;
    }
    if (_appView) {
        _appView->invalidate();
        _appView = nullptr;
    }
    // Released even when no overlay was built, since startAnimation takes the lock on every path.
    // The base clean-up runs last.
    holdRotation(false);
    KSUIMainScreenAnimationController::_cleanupAnimation();
}
