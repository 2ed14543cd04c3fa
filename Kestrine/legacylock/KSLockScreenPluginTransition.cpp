/*
 * Swaps one lock-screen plug-in for another by moving view controllers, views and overlays in a
 * fixed order. The factory chooses between a plain change, worked through in a single call, and an
 * animated one, built as a chain of closures: outgoing, then incoming, then finish, which ends in
 * _finalize. Both take the auxiliary blocks off the plug-ins before running them, and both pair
 * beginAppearanceTransitionAnimated with a later endAppearanceTransition. Either plug-in may be
 * null, as when one appears with none before it.
 */
#include "legacylock/KSLockScreenPluginTransition.h"

#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"
#include "legacylock/KSLockOverlayTransition.h"
#include "legacylock/KSLockScreenPlugin.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewController.h"
#include "lock/KSLockScreenManager.h"
#include "statusbar/KSMainStatusBarStateProvider.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"

namespace {

std::shared_ptr<TKViewController> viewControllerOf(const std::shared_ptr<KSLockScreenPlugin>& plugin) {
    return plugin ? plugin->viewController() : nullptr;
}

// A null controller, or one that is not a KSLockScreenPluginViewController, counts as not
// animating. A true result therefore also promises that the same cast succeeds later.
bool animatesAppearanceTransition(const std::shared_ptr<TKViewController>& viewController, bool appearing) {
    const auto* plugin = dynamic_cast<const KSLockScreenPluginViewController*>(viewController.get());
    return plugin && plugin->pluginAnimatesAppearanceTransition(appearing);
}

std::shared_ptr<KSLockScreenViewController> legacyHost(const std::shared_ptr<KSLockScreenViewControllerBase>& host,
                                                       const char* operation) {
    // The cast gives null for a null host as well as for one of another type; both are logged, and
    // callers must check the result.
    auto legacy = std::dynamic_pointer_cast<KSLockScreenViewController>(host);
    if (!legacy)
        KSLogCommon().error("%s Lock screen view controller is not of expected type: %{public}@", operation,
                            host ? host->className() : "(null)");
    return legacy;
}

void runAuxiliary(const KSLockScreenPluginContext::AuxiliaryAnimation& block,
                  const std::shared_ptr<TKAnimationFactory>& factory) {
    if (block)
        block(factory);
}

// A plug-in's auxiliary animations run once: each is taken off the plug-in.
KSLockScreenPluginContext::AuxiliaryAnimation takeActivationAnimation(const std::shared_ptr<KSLockScreenPlugin>& plugin) {
    // The block is read before the property is cleared, so a second take from the same plug-in
    // yields null, which runAuxiliary skips.
    if (!plugin)
        return nullptr;
    auto block = plugin->auxiliaryActivationAnimationBlock();
    plugin->setAuxiliaryActivationAnimationBlock(nullptr);
    return block;
}

KSLockScreenPluginContext::AuxiliaryAnimation takeDeactivationAnimation(const std::shared_ptr<KSLockScreenPlugin>& plugin) {
    if (!plugin)
        return nullptr;
    auto block = plugin->auxiliaryDeactivationAnimationBlock();
    plugin->setAuxiliaryDeactivationAnimationBlock(nullptr);
    return block;
}

void preparePluginView(const std::shared_ptr<TKView>& view) {
    view->setUserInteractionEnabled(true);
    view->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    view->setAutoresizesSubviews(true);
}

} // namespace

KSLockScreenPluginTransition::KSLockScreenPluginTransition(std::shared_ptr<KSLockScreenPlugin> fromPlugin,
                                                           std::shared_ptr<KSLockScreenPlugin> toPlugin,
                                                           std::shared_ptr<KSLockScreenViewControllerBase> viewController)
    : _fromPlugin(std::move(fromPlugin)), _toPlugin(std::move(toPlugin)), _viewController(std::move(viewController)) {}

void KSLockScreenPluginTransition::_removeViewFromHierarchy(const std::shared_ptr<TKView>& view) {
    if (!view)
        return;
    // The alpha stays 0 after removal, so a view that is shown again needs its alpha raised, as
    // _addToView does.
    view->setAlpha(0);
    view->removeFromSuperview();
}

void KSLockScreenPluginTransition::beginTransition() {
    const auto from = viewControllerOf(_fromPlugin);
    const auto to = viewControllerOf(_toPlugin);
    // Both appearance transitions open before any view moves and close only after the views and
    // overlays have changed. The old controller is told it is losing its parent here, but leaves
    // that parent at the very end.
    if (from) {
        from->beginAppearanceTransitionAnimated(false, false);
        from->willMoveToParentViewController(nullptr);
    }
    if (to) {
        to->beginAppearanceTransitionAnimated(true, false);
        _viewController->addChildViewController(to);
    }
    // The old view and overlay go before the new ones come. Each auxiliary block runs right after
    // its own side's change, with a null factory because nothing is animated here.
    _removeFromView();
    runAuxiliary(takeDeactivationAnimation(_fromPlugin), nullptr);
    _addToView();
    runAuxiliary(takeActivationAnimation(_toPlugin), nullptr);
    if (to) {
        to->didMoveToParentViewController(_viewController);
        to->endAppearanceTransition();
    }
    if (from) {
        from->removeFromParentViewController();
        from->endAppearanceTransition();
    }
}

void KSLockScreenPluginTransition::_removeFromView() {
    const auto from = viewControllerOf(_fromPlugin);
    // viewIfLoaded keeps a view that was never loaded from being created just to be removed.
    _removeViewFromHierarchy(from ? from->viewIfLoaded() : nullptr);
    const auto legacy = legacyHost(_viewController, "-[KSLockScreenPluginTransition _removeFromView]");
    // The first flag is true here and false in the animated transition, which drives the overlay
    // change through a KSLockOverlayTransition of its own.
    if (legacy && _fromPlugin && _fromPlugin->overlay())
        legacy->removeOverlayTransitionIfNecessaryAnimatedCompletion(_fromPlugin->overlay(), true, false, nullptr);
}

void KSLockScreenPluginTransition::_addToView() {
    const auto to = viewControllerOf(_toPlugin);
    const auto toView = to ? to->view() : nullptr;
    if (toView)
        preparePluginView(toView);
    // With a host of another type the new view is still loaded and prepared, but it gets no
    // plug-in host and no overlay.
    const auto legacy = legacyHost(_viewController, "-[KSLockScreenPluginTransition _addToView]");
    if (!legacy)
        return;
    const auto lockScreenView = legacy->lockScreenViewIfLoaded();
    if (lockScreenView) {
        // Runs even when there is no new plug-in, so the plug-in host also hears of a change to
        // none.
        lockScreenView->pluginHost().configureForPlugin(_toPlugin);
        // A hidden plug-in view keeps the alpha it has; raising it here would show the view
        // against the host's wish.
        if (toView && !lockScreenView->pluginHost().pluginViewHidden())
            toView->setAlpha(1);
    }
    if (_toPlugin && _toPlugin->overlay())
        legacy->addOverlayTransitionIfNecessaryAnimatedCompletion(_toPlugin->overlay(), true, false, nullptr);
}

void KSLockScreenAnimatedPluginTransition::beginTransition() {
    const auto legacy = legacyHost(viewController(), "-[KSLockScreenAnimatedPluginTransition beginTransition]");
    if (!legacy)
        return;
    const auto from = fromPlugin();
    const auto to = toPlugin();
    const auto fromVC = viewControllerOf(from);
    const auto toVC = viewControllerOf(to);
    const auto lockScreenView = legacy->lockScreenViewIfLoaded();
    // Asked once and kept, because the answers decide which closures are built, which overlays
    // each one moves and whether the casts inside them hold.
    const bool outAnimates = animatesAppearanceTransition(fromVC, false);
    const bool inAnimates = animatesAppearanceTransition(toVC, true);
    // Both blocks come off the plug-ins up front and live on in the closures, so they still run
    // once even if the animation starts later.
    const auto toAnimation = takeActivationAnimation(to);
    const auto fromAnimation = takeDeactivationAnimation(from);
    const auto fromOverlay = from ? from->overlay() : nullptr;
    const auto toOverlay = to ? to->overlay() : nullptr;
    const auto toView = toVC ? toVC->view() : nullptr;

    if (toVC) {
        toVC->beginAppearanceTransitionAnimated(true, inAnimates);
        legacy->addChildViewController(toVC);
        if (toView) {
            preparePluginView(toView);
            if (lockScreenView)
                lockScreenView->pluginHost().configureForPlugin(to);
        }
    }
    if (fromVC) {
        fromVC->beginAppearanceTransitionAnimated(false, outAnimates);
        fromVC->willMoveToParentViewController(nullptr);
    }
    // These calls pass false for both flags; the visible change is left to the
    // KSLockOverlayTransition objects made below.
    if (fromOverlay)
        legacy->removeOverlayTransitionIfNecessaryAnimatedCompletion(fromOverlay, false, false, nullptr);
    if (toOverlay)
        legacy->addOverlayTransitionIfNecessaryAnimatedCompletion(toOverlay, false, false, nullptr);

    const auto stateProvider = KSShellServices::current().statusBar().mainStatusBarStateProvider();
    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto lockScreen = manager ? manager->lockScreenViewController() : nullptr;
    // Without a lock screen controller the clock counts as not wanted. If the time is enabled now
    // and showClock is false, a change is needed; if the two agree, updateClock does nothing.
    const bool showClock = lockScreen && lockScreen->shouldShowLockStatusBarTime();
    const bool clockNeedsChange = stateProvider && stateProvider->isTimeEnabled() != showClock;
    // Shared by every copy of updateClock, so the first call wins. When both plug-ins animate, the
    // clock crossfades over the outgoing duration, and the calls from incoming and finish return
    // early.
    const auto clockUpdated = std::make_shared<bool>(false);
    const auto updateClock = [stateProvider, clockNeedsChange, showClock, clockUpdated](double duration, bool crossfade) {
        if (!clockNeedsChange || *clockUpdated)
            return;
        if (crossfade)
            stateProvider->enableTimeCrossfadeCrossfadeDuration(showClock, duration > 0, duration);
        else
            stateProvider->enableTime(showClock);
        *clockUpdated = true;
    };
    // A duration of 0 gives no factory, so the overlay change and the auxiliary block run without
    // animation.
    const auto factoryFor = [](double duration) -> std::shared_ptr<TKAnimationFactory> {
        if (duration == 0)
            return nullptr;
        return SWUIAnimationFactory::factoryWithDuration(duration);
    };
    // The closures hold this strong reference, so the transition lives until its completions have
    // run even if the host drops it earlier.
    auto self = sharedFromThis<KSLockScreenAnimatedPluginTransition>();

    // The factory picks this class when a plug-in says it animates, but the question is asked
    // afresh above, so both answers can be no. Everything then happens at once, with a single
    // overlay transition for both overlays.
    if (!inAnimates && !outAnimates) {
        _activeOverlayTransition = std::make_shared<KSLockOverlayTransition>(fromOverlay, toOverlay, legacy);
        _activeOverlayTransition->performTransitionWithAnimationFactoryCompletion(
            nullptr, [self] { self->_activeOverlayTransition = nullptr; });
        runAuxiliary(fromAnimation, nullptr);
        runAuxiliary(toAnimation, nullptr);
        _finalize();
        return;
    }

    // The clock call matters only if no animation has updated it yet, for instance when a plug-in
    // calls its completion before returning its duration. It then switches without a crossfade.
    std::function<void()> finish = [self, updateClock] {
        self->_finalize();
        updateClock(0, false);
    };
    std::function<void()> incoming;
    if (inAnimates) {
        // Done now rather than inside incoming, so the new view is already opaque while the
        // outgoing animation runs.
        if (toView && !(lockScreenView && lockScreenView->pluginHost().pluginViewHidden()))
            toView->setAlpha(1);
        incoming = [self, toVC, finish, fromOverlay, toOverlay, outAnimates, legacy, toAnimation, factoryFor,
                    updateClock] {
            // Cannot be null: inAnimates is true only if this same cast succeeded.
            auto* animated = dynamic_cast<KSLockScreenPluginViewController*>(toVC.get());
            // The plug-in starts its own animation and returns its length, which then times the
            // overlays, the auxiliary block and the clock so that they run alongside it.
            const double duration = animated->pluginAnimateAppearanceTransitionWithCompletion(true, finish);
            const auto factory = factoryFor(duration);
            // Each overlay belongs to just one transition. If both plug-ins animate, outgoing
            // moves (fromOverlay, null) and this one (null, toOverlay); if only the new one
            // animates, this one moves both.
            self->_activeToOverlayTransition =
                std::make_shared<KSLockOverlayTransition>(outAnimates ? nullptr : fromOverlay, toOverlay, legacy);
            self->_activeToOverlayTransition->performTransitionWithAnimationFactoryCompletion(
                std::dynamic_pointer_cast<SWUIAnimationFactory>(factory),
                [self] { self->_activeToOverlayTransition = nullptr; });
            runAuxiliary(toAnimation, factory);
            updateClock(duration, true);
        };
    } else {
        incoming = [toAnimation, finish] {
            runAuxiliary(toAnimation, nullptr);
            finish();
        };
    }
    std::function<void()> outgoing;
    if (outAnimates) {
        outgoing = [self, fromVC, incoming, fromOverlay, toOverlay, inAnimates, legacy, fromAnimation, factoryFor,
                    updateClock] {
            auto* animated = dynamic_cast<KSLockScreenPluginViewController*>(fromVC.get());
            // The incoming step is the completion, so the new plug-in's animation waits until the
            // old one reports that it is done.
            const double duration = animated->pluginAnimateAppearanceTransitionWithCompletion(false, incoming);
            const auto factory = factoryFor(duration);
            // The mirror of the incoming case: the new overlay is included only when no incoming
            // animation will bring it in.
            self->_activeFromOverlayTransition =
                std::make_shared<KSLockOverlayTransition>(fromOverlay, inAnimates ? nullptr : toOverlay, legacy);
            self->_activeFromOverlayTransition->performTransitionWithAnimationFactoryCompletion(
                std::dynamic_pointer_cast<SWUIAnimationFactory>(factory),
                [self] { self->_activeFromOverlayTransition = nullptr; });
            runAuxiliary(fromAnimation, factory);
            updateClock(duration, true);
        };
    } else if (fromAnimation) {
        outgoing = [fromAnimation, incoming] {
            runAuxiliary(fromAnimation, nullptr);
            incoming();
        };
    } else {
        // Nothing to do for the departure, so the chain starts at the arrival.
        outgoing = incoming;
    }
    outgoing();
    // Comes after the chain has started, so a view the host keeps hidden ends up transparent
    // whatever the steps run so far did to its alpha.
    if (toView && lockScreenView && lockScreenView->pluginHost().pluginViewHidden())
        toView->setAlpha(0);
}

// Closes what beginTransition opened: the new controller's move is completed first, then the old
// one leaves. The old view comes off its superview only here, since it must stay on screen while
// its departure animates.
void KSLockScreenAnimatedPluginTransition::_finalize() {
    const auto host = viewController();
    if (const auto to = viewControllerOf(toPlugin())) {
        to->didMoveToParentViewController(host);
        to->endAppearanceTransition();
    }
    if (const auto from = viewControllerOf(fromPlugin())) {
        if (const auto view = from->viewIfLoaded())
            view->removeFromSuperview();
        from->removeFromParentViewController();
        from->endAppearanceTransition();
    }
}

bool KSLockScreenPluginTransitionFactory::_shouldAnimateTransitionFromPluginToPlugin(
    const std::shared_ptr<KSLockScreenPlugin>& fromPlugin, const std::shared_ptr<KSLockScreenPlugin>& toPlugin) {
    const auto backlight = KSShellServices::current().backlight().backlightController();
    // With the screen off, or without a backlight controller, nobody would see the animation, so
    // the plain transition is used.
    if (!backlight || !backlight->screenIsOn())
        return false;
    return animatesAppearanceTransition(viewControllerOf(fromPlugin), false) ||
           animatesAppearanceTransition(viewControllerOf(toPlugin), true);
}

std::shared_ptr<KSLockScreenPluginTransition>
KSLockScreenPluginTransitionFactory::transitionFromPluginToPluginLockScreenViewController(
    const std::shared_ptr<KSLockScreenPlugin>& fromPlugin, const std::shared_ptr<KSLockScreenPlugin>& toPlugin,
    const std::shared_ptr<KSLockScreenViewControllerBase>& host) {
    if (_shouldAnimateTransitionFromPluginToPlugin(fromPlugin, toPlugin))
        return KSLockScreenPluginTransition::transitionFromPluginToPluginViewController<
            KSLockScreenAnimatedPluginTransition>(fromPlugin, toPlugin, host);
    return KSLockScreenPluginTransition::transitionFromPluginToPluginViewController(fromPlugin, toPlugin, host);
}
