/*
 * Replaces one overlay of the older lock screen with another, either of which may be absent. It
 * first attaches the incoming controller with a transparent view, then runs a set of actions that
 * cross-fades the views, adjusts the underlay and calls the contexts' blocks, and finally
 * completes the parent and appearance calls and removes the outgoing view. With an animation
 * factory the actions are animated and the last part waits for them; without one everything runs
 * in order before the call returns.
 */
#include "legacylock/KSLockOverlayTransition.h"

#include "legacylock/KSLockOverlayContext.h"
#include "legacylock/KSLockOverlayView.h"
#include "legacylock/KSLockOverlayViewController.h"
#include "legacylock/KSLockScreenNotificationListController.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewController.h"

#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"

#include <cstdio>

namespace {

constexpr const char* kNotificationListRequester = "NotificationList";

// A missing context counts as 0, below the ranks that contexts use.
std::uint64_t priorityOf(const std::shared_ptr<KSLockOverlayContext>& context) {
    return context ? context->priority() : 0;
}

} // namespace

// The name comes from the context's address, so it is the same when the context arrives and when
// it later leaves. The request made in one transition can thus be withdrawn in another, as long as
// the same context object is passed.
std::string KSLockOverlayTransition::underlayRequesterNameForContext(
    const std::shared_ptr<KSLockOverlayContext>& context) {
    char name[64];
    std::snprintf(name, sizeof name, "OverlayContext:%p", static_cast<const void*>(context.get()));
    return name;
}

KSLockOverlayTransition::KSLockOverlayTransition(std::shared_ptr<KSLockOverlayContext> from,
                                                 std::shared_ptr<KSLockOverlayContext> to,
                                                 std::shared_ptr<KSLockScreenViewController> lockScreenVC)
    : _from(std::move(from)), _to(std::move(to)), _lockScreenVC(std::move(lockScreenVC)) {}

void KSLockOverlayTransition::performTransitionWithAnimationFactoryCompletion(
    const std::shared_ptr<SWUIAnimationFactory>& factory, std::function<void()> completion) {
    const auto view = _lockScreenVC->lockScreenViewIfLoaded();
    const std::string toName = underlayRequesterNameForContext(_to);
    const std::string fromName = underlayRequesterNameForContext(_from);
    const auto to = _to ? _to->viewController() : nullptr;
    const auto from = _from ? _from->viewController() : nullptr;
    const auto toView = to ? to->overlayView() : nullptr;
    const auto fromView = from ? from->overlayView() : nullptr;
    const bool animated = factory != nullptr;
    const double duration = factory ? factory->effectiveSettings()->duration() : 0;
    // A hidden overlay still goes through the whole transition and its activation block still
    // runs; only its view stays transparent.
    const bool toInvisible = (view && view->_lockContentOverlaysShouldBeHidden()) || (to && to->shouldBeHidden());

    // Off screen, the overlays appear and disappear with the lock screen itself.
    const auto hostState = _lockScreenVC ? _lockScreenVC->appearState() : TKViewControllerAppearState::Disappeared;
    // Taken once and reused in the completion, so each begin call gets its matching end call even
    // if the host's state changes during the animation.
    const bool hostOnScreen =
        hostState == TKViewControllerAppearState::Appearing || hostState == TKViewControllerAppearState::Appeared;
    if (to) {
        if (hostOnScreen)
            to->beginAppearanceTransitionAnimated(true, animated);
        to->willMoveToParentViewController(_lockScreenVC);
        _lockScreenVC->addChildViewController(to);
        if (view && toView)
            view->addLockContentOverlay(toView);
        if (toView)
            toView->setAlpha(0);
    }
    if (from) {
        if (hostOnScreen)
            from->beginAppearanceTransitionAnimated(false, animated);
        // Only announces the removal. The controller and its view stay in place until the
        // completion, since the view has yet to fade out.
        from->willMoveToParentViewController(nullptr);
    }

    // The full-screen overlays hide the lock content behind them.
    const bool toFullScreen = priorityOf(_to) == kFullScreenPriority;
    const bool fromFullScreen = priorityOf(_from) == kFullScreenPriority;
    // For a duration of 0.6 the content is hidden over the first 0.2. In the opposite case it
    // waits 0.3 and then takes 0.2 to return, by which time the outgoing overlay has partly faded.
    if (view && toFullScreen && !fromFullScreen) {
        TKView::animateWithDurationAnimations(duration / 3,
                                              [view, toName] { view->setLockContentHiddenForRequester(true, toName); });
    } else if (view && fromFullScreen && !toFullScreen) {
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            duration / 3, duration * 0.5, 0, [view, fromName] { view->setLockContentHiddenForRequester(false, fromName); },
            nullptr);
    } else if (view && toFullScreen && fromFullScreen) {
        // The new request is made before the old one is withdrawn, so the content is not without a
        // requester in between and does not show through.
        view->setLockContentHiddenForRequester(true, toName);
        view->setLockContentHiddenForRequester(false, fromName);
    }

    // Captures the views, names and contexts by value, not the transition, so the actions do not
    // depend on this object staying alive.
    const auto actions = [view, toView, fromView, toInvisible, toName, fromName, toContext = _to,
                          fromContext = _from] {
        if (toView)
            toView->setAlpha(toInvisible ? 0 : 1);
        if (fromView)
            fromView->setAlpha(0);
        if (view) {
            // Style 0 takes no underlay. The incoming request is added before the outgoing one is
            // removed, so that a change between two styled overlays leaves no gap.
            if (toView && toView->style() != 0)
                view->addLockContentUnderlayWithRequester(toName);
            if (fromView && fromView->style() != 0)
                view->removeLockContentUnderlayWithRequester(fromName);
            // While only the notification list asks for an underlay it has its own look.
            if (view->hasLockContentUnderlayRequesterOtherThanRequester(kNotificationListRequester))
                view->setLockContentUnderlayPropertiesFactoryOverride(toView ? toView->underlayPropertiesFactory()
                                                                             : nullptr);
            else if (view->hasLockContentUnderlayRequester(kNotificationListRequester))
                view->setLockContentUnderlayPropertiesFactoryOverride(
                    KSLockScreenNotificationListController::underlayPropertiesFactory());
        }
        // The blocks run with the actions, not after the animation: the incoming context hears
        // first, then the outgoing one.
        if (toContext && toContext->activationBlock())
            toContext->activationBlock()();
        if (fromContext && fromContext->deactivationBlock())
            fromContext->deactivationBlock()();
    };
    const auto host = _lockScreenVC;
    // Keeps the host, both controllers and the views alive until the animation ends. The flag it
    // receives is ignored, so an interrupted animation is cleaned up in the same way.
    const auto done = [host, to, from, fromView, view, hostOnScreen, completion = std::move(completion)](bool) {
        if (to) {
            to->didMoveToParentViewController(host);
            if (hostOnScreen)
                to->endAppearanceTransition();
        }
        if (from) {
            if (view && fromView)
                view->removeLockContentOverlay(fromView);
            from->removeFromParentViewController();
            if (hostOnScreen)
                from->endAppearanceTransition();
        }
        if (completion)
            completion();
    };
    if (factory) {
        SWUIAnimationFactory::animateWithFactoryActionsCompletion(factory, actions, done);
    } else {
        actions();
        done(true);
    }
}
