/*
 * Zooms an application's view, or that of an alert standing in for it, against the car launcher's
 * icons. _prepareAnimation borrows the view, sizes it and lets _prepareZoom pick an icon animator
 * for the situation; startAnimation then runs it, after the assistant's dismissal if there is one.
 * With no animator the animation finishes at once. Completion and invalidation share one flag, so
 * the first of them decides the result. _cleanupAnimation restores the icon view before the
 * animator is cleaned up, then gives back the layout and the hosting.
 */
#include "car/KSUICorvidLauncherZoomAnimation.h"

#include "alerts/KSAlert.h"
#include "applications/KSApplication.h"
#include "assistant/KSAssistantController.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidIconController.h"
#include "car/KSCorvidIconLayoutOverrideStrategyFactory.h"
#include "car/KSCorvidIconView.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidStatusBarViewController.h"
#include "homescreen/KSCenterAppIconZoomAnimator.h"
#include "homescreen/KSCrossfadeIconZoomAnimator.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSIconFadeAnimator.h"
#include "homescreen/KSScaleIconZoomAnimator.h"
#include "icons/KSLeafIcon.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSCenterAppLaunchSettings.h"
#include "settings/KSCrossfadeAppLaunchSettings.h"
#include "settings/KSIconAnimationSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReducedMotionFadeSettings.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSRootSettings.h"
#include "workspace/KSWorkspaceApplication.h"

#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWTimingFunction.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKView.h"
#include "welkin/WKSceneHostView.h"

#include <utility>

namespace {

// Hands out a reference, not a shared pointer, so it is valid only as long as the settings tree
// holds the object.
const KSRootAnimationSettings& rootAnimationSettings() {
    return *KSShellServices::current().settings().prototypeController()->rootSettings()->rootAnimationSettings();
}

} // namespace

KSUICorvidLauncherZoomAnimation::KSUICorvidLauncherZoomAnimation(
    std::shared_ptr<KSUIAnimationControllerTransitionContextProvider> provider,
    std::shared_ptr<KSCorvidScreenController> corvidScreenController,
    std::shared_ptr<KSAlert> alertImpersonator, bool fromAssistant)
    : KSUICorvidScreenAnimationController(std::move(provider), std::move(corvidScreenController)),
      _alertImpersonator(std::move(alertImpersonator)), _fromAssistant(fromAssistant) {}

// Returns the view that zooms, or null when no host view is to be had; _prepareZoom then uses a
// plain animator. With an alert, this also places the application's own scene in the container,
// fully transparent.
std::shared_ptr<TKView> KSUICorvidLauncherZoomAnimation::_newViewToAnimate() {
    const auto app = _zoomingApp();
    const auto application = app ? app->application() : nullptr;
    if (!_alertImpersonator) {
        return hostViewFromManager(carSceneHostManagerForApplication(application));
    }
    // The application's own scene shows nowhere else while its alert zooms.
    if (const auto own = hostViewFromManager(carSceneHostManagerForApplication(application))) {
        own->setAlpha(0);
        containerView()->addSubview(own);
    }
    return hostViewFromManager(alertHostManager());
}

void KSUICorvidLauncherZoomAnimation::_prepareAnimation() {
    _viewToAnimate = _newViewToAnimate();
    if (_viewToAnimate) {
        // Must come before _prepareZoom, which takes the crossfade only if this view's bounds are
        // not empty.
        _viewToAnimate->setFrame(containerView()->bounds());
        containerView()->addSubview(_viewToAnimate);
    }
    // The layout override is set before _prepareZoom asks whether the icon is on display. With
    // reduced motion the view only fades, and the layout is left alone.
    if (!reduceMotionEnabled()) {
        if (const auto& launcher = corvidScreenController()->iconController()) {
            const auto app = _zoomingApp();
            launcher->setIconLayoutOverrideStrategy(
                KSCorvidIconLayoutOverrideStrategyFactory::overrideStrategyForApplicationAnimation(
                    app ? app->application().get() : nullptr, *corvidScreenController()));
        }
    }
    _prepareZoom();
}

// Each early return leaves _iconAnimator null. startAnimation takes that as nothing to zoom and
// finishes at once, and animationSettings reports a duration of 0.
void KSUICorvidLauncherZoomAnimation::_prepareZoom() {
    const auto& launcher = corvidScreenController()->iconController();
    if (!launcher || !launcher->isLoaded()) {
        return;
    }
    const auto folderController = launcher->currentFolderController();
    if (!folderController) {
        return;
    }
    const std::shared_ptr<KSIcon> icon = launcher->leafIconForIdentifier(_iconIdentifier());
    const KSRootAnimationSettings& settings = rootAnimationSettings();
    // The order of the cases matters: no view comes first, since the others need one, and reduced
    // motion beats both zooms. Example: with a view, normal motion and the icon on a page that is
    // not displayed, the crossfade test fails and the zoom comes from the centre. An unknown icon
    // or an empty view ends there too.
    if (!_viewToAnimate) {
        _iconAnimator = std::make_shared<KSIconAnimator>(folderController);
    } else if (reduceMotionEnabled()) {
        _iconAnimator = std::make_shared<KSIconFadeAnimator>(folderController, _viewToAnimate);
        _iconAnimator->setSettings(settings.reducedMotionSettings());
    } else if (icon && folderController->isDisplayingIcon(icon) && !_viewToAnimate->bounds().isEmpty()) {
        auto crossfade =
            std::make_shared<KSCrossfadeIconZoomAnimator>(folderController, _viewToAnimate, icon);
        // Through the delegate an invalidated crossfade reaches iconAnimatorWasInvalidated and can
        // fail the animation.
        crossfade->setDelegate(std::static_pointer_cast<KSIconAnimatorDelegate>(
            sharedFromThis<KSUICorvidLauncherZoomAnimation>()));
        crossfade->setSettings(settings.crossfadeLaunchSettings());
        crossfade->setMasksCorners(true);
        crossfade->setCrossfadeType(_crossfadeType());
        _iconAnimator = std::move(crossfade);
    } else {
        _iconAnimator = std::make_shared<KSCenterAppIconZoomAnimator>(folderController, _viewToAnimate);
        _iconAnimator->setSettings(settings.centerLaunchSettings());
    }
    // The animator knows the reference icon view from the page it takes in
    // prepare until its clean-up.
    _iconAnimator->prepare();
    // Needs the prepared animator, because the reference icon view is read from it.
    _setReferenceIconViewIsInTransitionIfAppropriate(true);
    // Puts the zoom at its first step before the animation starts, so the view does not show at
    // another size in between.
    _iconAnimator->setFraction(_startFraction());
}

// Called with true after prepare and with false at clean-up. Does nothing with reduced motion, or
// for an animator that is not a scaling one or has no reference icon view.
void KSUICorvidLauncherZoomAnimation::_setReferenceIconViewIsInTransitionIfAppropriate(bool inTransition) {
    const auto scale = std::dynamic_pointer_cast<KSScaleIconZoomAnimator>(_iconAnimator);
    if (reduceMotionEnabled() || !scale) {
        return;
    }
    const auto iconView = scale->referenceIconView();
    if (!iconView) {
        return;
    }
    // Leaves the label as it is and hides the rest of the icon, whose place the zooming view
    // takes.
    iconView->setAllIconElementsButLabelToHidden(inTransition);
    if (!_keepsReferenceIconFocus()) {
        return;
    }
    if (const auto car = std::dynamic_pointer_cast<KSCorvidIconView>(iconView)) {
        // On the way in, the focused look is pinned only if the icon has focus at that moment. On
        // the way out the expression is false whatever the focus, so the pin is always released.
        car->setAlwaysAppearsFocused(inTransition && car->isFocused());
    }
}

// The duration comes from the animator chosen in _prepareZoom, so before that, or without
// settings, it is 0 while the delay still applies.
std::shared_ptr<const SWAnimationSettings> KSUICorvidLauncherZoomAnimation::animationSettings() const {
    double duration = 0;
    if (const auto& settings = _iconAnimator ? _iconAnimator->settings() : nullptr) {
        if (const auto& central = settings->centralAnimationSettings()) {
            duration = central->SWAnimationSettings()->duration();
        }
    }
    return SWAnimationSettings::settingsWithDurationDelay(duration, _animationDelay());
}

void KSUICorvidLauncherZoomAnimation::startAnimation() {
    const std::weak_ptr<KSUICorvidLauncherZoomAnimation> weak =
        sharedFromThis<KSUICorvidLauncherZoomAnimation>();
    const auto zoom = [weak] {
        const auto self = weak.lock();
        // The dismissal of the assistant may end after this animation has gone or stopped running;
        // the zoom is then dropped.
        if (!self || self->animationState() != KSUIAnimationControllerState::Running) {
            return;
        }
        // Runs before the animator check, so it also takes place when there is nothing to zoom.
        self->_beforeZoomStep();
        if (!self->_iconAnimator) {
            // No launcher to zoom against: the view is simply there.
            self->_noteZoomDidFinish();
            return;
        }
        // Unlike a finished zoom, an interrupted one is reported as a failure.
        self->_animateZoomWithCompletion([weak](bool finished) {
            if (const auto animation = weak.lock()) {
                if (finished) {
                    animation->_noteZoomDidFinish();
                } else {
                    animation->_noteDependencyDidInvalidate();
                }
            }
        });
    };
    if (_fromAssistant) {
        KSShellServices::current()
            .assistant().assistantController()
            ->dismissAssistantViewIfNecessaryWithAnimationCompletion(KSAssistantViewTypeCorvidScreen, 1,
                                                                     zoom);
    } else {
        zoom();
    }
}

void KSUICorvidLauncherZoomAnimation::_setSeparatorHiddenWithDurationDelay(bool hidden, double duration,
                                                                           double delay) const {
    const auto& statusBar = corvidScreenController()->statusBarViewController();
    if (!statusBar) {
        return;
    }
    // The control points give the familiar "ease" curve: a quick start and a long, soft end.
    const auto settings = SWAnimationSettings::settingsWithDurationDelayTimingFunction(
        duration, delay, SWTimingFunction::functionWithControlPoints(Point{0.25, 0.1}, Point{0.25, 1.0}));
    // The action captures the status bar controller by value, as the local reference ends with
    // this method.
    SWUIAnimationFactory::animateWithFactoryActions(
        SWUIAnimationFactory::factoryWithSettings(settings),
        [statusBar, hidden] { statusBar->setSeparatorHidden(hidden); });
}

void KSUICorvidLauncherZoomAnimation::_noteZoomDidFinish() {
    // If the animator was invalidated first, the flag is already true and a later completion
    // reports nothing.
    if (!std::exchange(_animationFinished, true)) {
        _noteAnimationDidFinish();
    }
}

void KSUICorvidLauncherZoomAnimation::_noteDependencyDidInvalidate() {
    // A subclass may choose to ignore invalidation before the start. The flag is left unset in
    // that case, so a later invalidation still counts.
    if (_ignoresInvalidationWhileWaiting() && waitingToStart()) {
        return;
    }
    if (!std::exchange(_animationFinished, true)) {
        _noteAnimationDidFail();
    }
}

void KSUICorvidLauncherZoomAnimation::iconAnimatorWasInvalidated(KSIconAnimator&) {
    _noteDependencyDidInvalidate();
}

// The alert's hosting is disabled with or without an alert, and the application's in both cases
// too, since _newViewToAnimate borrows it even for an alert.
void KSUICorvidLauncherZoomAnimation::_cleanupHosting() {
    const auto app = _zoomingApp();
    _disableHostingOnManager(carSceneHostManagerForApplication(app ? app->application() : nullptr));
    _disableHostingOnManager(alertHostManager());
}

void KSUICorvidLauncherZoomAnimation::_cleanupAnimation() {
    // Has to come before the animator's clean-up, after which the reference icon view is no longer
    // known and its parts would stay hidden.
    _setReferenceIconViewIsInTransitionIfAppropriate(false);
    if (_iconAnimator) {
        _iconAnimator->cleanup();
    }
    if (const auto& launcher = corvidScreenController()->iconController()) {
        // Clears the override from _prepareAnimation; with reduced motion none was set there.
        launcher->setIconLayoutOverrideStrategy(nullptr);
    }
    _cleanupHosting();
    // Only the zooming view is taken out here, after its hosting has ended. The base class cleans
    // up last, as this method still uses the screen controller.
    if (_viewToAnimate) {
        _viewToAnimate->removeFromSuperview();
        _viewToAnimate = nullptr;
    }
    KSUICorvidScreenAnimationController::_cleanupAnimation();
}
