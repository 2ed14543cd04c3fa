// The main display's element animations that move several element views
// together: pushing and popping the primary application, and the side
// application sliding over and away or becoming primary.
#include "scenes/KSMainDisplaySceneLayoutViewController.h"

#include "animations/KSAnimationUtilities.h"
#include "base/KSDeviceClass.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutElementContainerView.h"
#include "scenes/KSMainDisplayLayoutState.h"

#include "foundation/InternalInconsistencyException.h"
#include "scenes/KSSceneLayoutGestures.h"
#include "sillwork/SWMutableAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKMediaTimingFunction.h"
#include "toolkit/TKView.h"
#include "welkin/WKSceneLayoutLog.h"


namespace {

// The push and pop methods that take no settings start from one of these two values; callers that
// pass their own settings bypass them.
constexpr double kTabletPushAndPopDuration = 0.5;
constexpr double kPushAndPopDuration = 0.4;

using Completion = std::function<void(bool)>;
using Controller = std::shared_ptr<KSLayoutElementViewController>;

// A missing participant: the completion hears false, then the assertion.
[[noreturn]] void failPreconditions(const Completion& completion) {
    // An empty completion is skipped, because calling an empty std::function throws
    // std::bad_function_call and would replace the intended assertion. Since control does not come
    // back from here, callers dereference the pointers they have just checked without an else
    // branch.
    if (completion) {
        completion(false);
    }
    RaiseInternalInconsistency("animation preconditions failed");
}

Completion passOn(Completion completion) {
    // The wrapper is callable even when the caller supplied no completion, so the factory can be
    // handed it unconditionally. The completion is moved into the closure, which keeps it alive
    // after the animating method has returned.
    return [completion = std::move(completion)](bool finished) {
        if (completion) {
            completion(finished);
        }
    };
}

// Lets the log lines print a state pointer without a null check of their own.
std::string describe(const std::shared_ptr<KSLayoutState>& state) { return state ? state->description() : "(null)"; }

} // namespace

// The device class is asked on each call: a tablet gets 0.5, anything else 0.4.
double KSMainDisplaySceneLayoutViewController::_standardPushAndPopDuration() {
    return KSDeviceIsTablet() ? kTabletPushAndPopDuration : kPushAndPopDuration;
}

std::shared_ptr<SWAnimationSettings>
KSMainDisplaySceneLayoutViewController::_animationSettingsForPushAndPopWithDuration(double duration) {
    // The curve comes as a media timing function, while the settings need their own type, so its
    // two control points are copied across. Push and pop both build their default settings here
    // and so share one curve.
    const auto curve = KSAnimationUtilities::timingFunctionForPushAndPop();
    return std::make_shared<SWMutableAnimationSettings>(
        duration, 0, SWTimingFunction::functionWithControlPoints(curve->controlPoint1(), curve->controlPoint2()));
}

// --- The primary application

void KSMainDisplaySceneLayoutViewController::pushLayoutElementViewControllerWithCompletion(
    const Controller& controller, ElementAnimationCompletion completion) {
    pushLayoutElementViewControllerWithAnimationSettingsCompletion(
        controller, _animationSettingsForPushAndPopWithDuration(_standardPushAndPopDuration()), std::move(completion));
}

// The pushed view is placed at its final frame and moved out of sight by a transform alone, so the
// animation only has to restore its transform. The outgoing primary does the opposite: its frame
// animates from its place in the old layout to its place in the new one. Both the outgoing primary
// and the breadcrumb are looked up in the layout being left.
void KSMainDisplaySceneLayoutViewController::pushLayoutElementViewControllerWithAnimationSettingsCompletion(
    const Controller& pushed, const std::shared_ptr<const SWAnimationSettings>& settings,
    ElementAnimationCompletion completion) {
    // Checked before any view is touched. Unlike a missing participant below, this failure raises
    // without calling the completion.
    if (!_isCurrentlyTransitioning() || _isCurrentlyRotating()) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: [self _isCurrentlyTransitioning] && ![self _isCurrentlyRotating]");
    }
    const auto old = transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Primary);
    const auto breadcrumb = transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Breadcrumb);
    // The same controller on both sides is refused as well, since one view cannot be the incoming
    // and the outgoing element at once. The breadcrumb is optional and is therefore not tested.
    if (!pushed || !old || old == pushed) {
        failPreconditions(completion);
    }
    const auto& from = _transitioningFromLayoutState();
    const auto& to = _transitioningToLayoutState();
    const auto pushedView = pushed->containerView();
    const auto oldView = old->containerView();
    const auto breadcrumbView = breadcrumb ? breadcrumb->containerView() : nullptr;
    pushedView->sizeToFit();
    const Rect pushedFrame = _frameOfLayoutElementViewControllerInLayoutState(*pushed, to);
    const Rect oldFrame = _frameOfLayoutElementViewControllerInLayoutState(*old, from);
    const Rect oldEndFrame = _frameOfLayoutElementViewControllerInLayoutState(*old, to);
    // Read before the hiding transform replaces it; this is the value the animation returns to.
    // Reading it later would make the hidden position the end position.
    const AffineTransform pushedTransform = pushedView->transform();
    pushedView->setFrame(pushedFrame);
    pushedView->setTransform(transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(
        KSLayoutRole::Primary, pushedFrame, pushedTransform, *to));
    pushedView->setHidden(false);
    pushedView->setDimmingLevel(0);
    oldView->setHidden(false);
    oldView->setFrame(oldFrame);
    oldView->setDimmingLevel(0);
    // These keep their default values when there is no breadcrumb. The frame is still logged in
    // that case, but neither value is applied to a view.
    AffineTransform breadcrumbHidden;
    Rect breadcrumbFrame;
    if (breadcrumbView) {
        breadcrumbView->setDimmingLevel(1);
    }
    // The incoming view has to cover the outgoing one, which stays visible and dims beneath it.
    sceneContainerView()->bringSubviewToFront(pushedView);
    if (breadcrumbView) {
        // The breadcrumb is leaving, so its frame is taken from the old layout, while the
        // transform that hides it is computed for the new one.
        breadcrumbFrame = _frameOfLayoutElementViewControllerInLayoutState(*breadcrumb, from);
        breadcrumbView->setHidden(false);
        breadcrumbView->setFrame(breadcrumbFrame);
        breadcrumbHidden = transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(
            KSLayoutRole::Breadcrumb, breadcrumbFrame, breadcrumbView->transform(), *to);
    }
    WKLogSceneLayout().debug("push from %@ to %@", describe(from), describe(to));
    WKLogSceneLayout().debug("to frame: %@", pushedFrame.description());
    WKLogSceneLayout().debug("from frame: %@ -> %@", oldFrame.description(), oldEndFrame.description());
    WKLogSceneLayout().debug("disappearing bc frame: %@", breadcrumbFrame.description());
    // Everything set before this call is the starting state, and the actions set the end state.
    // The actions capture locals by reference, so they depend on running before this method
    // returns; the completion may run later and owns what it needs.
    SWUIAnimationFactory::animateWithSettingsActionsCompletion(
        settings,
        [&] {
            pushedView->setTransform(pushedTransform);
            oldView->setFrame(oldEndFrame);
            // Dimming grows with depth. During a push the old primary goes from 0 to 1 and the
            // breadcrumb from 1 to 2, while the pushed view stays at 0. Pop runs the same steps
            // backwards.
            oldView->setDimmingLevel(1);
            if (breadcrumbView) {
                breadcrumbView->setTransform(breadcrumbHidden);
                breadcrumbView->setDimmingLevel(2);
            }
        },
        passOn(std::move(completion)));
}

void KSMainDisplaySceneLayoutViewController::popLayoutElementViewControllerWithCompletion(
    ElementAnimationCompletion completion) {
    popLayoutElementViewControllerWithAnimationSettingsCompletion(
        _animationSettingsForPushAndPopWithDuration(_standardPushAndPopDuration()), std::move(completion));
}

// Mirror of the push: the popped view keeps its frame and leaves by transform, while the view
// beneath it moves from its frame in the old layout to its frame in the new one. The popped
// element comes from the layout being left; the next primary and the breadcrumb come from the
// current lookup.
void KSMainDisplaySceneLayoutViewController::popLayoutElementViewControllerWithAnimationSettingsCompletion(
    const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion) {
    if (!_isCurrentlyTransitioning() || _isCurrentlyRotating()) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: [self _isCurrentlyTransitioning] && ![self _isCurrentlyRotating]");
    }
    const auto& from = _transitioningFromLayoutState();
    const auto& to = _transitioningToLayoutState();
    const auto next = layoutElementControllerForLayoutRole(KSLayoutRole::Primary);
    const auto popped = transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Primary);
    const auto breadcrumb = layoutElementControllerForLayoutRole(KSLayoutRole::Breadcrumb);
    // The layout being left must hold both a primary and a breadcrumb, and both primaries must
    // resolve to controllers. A breadcrumb controller for the new layout is not required, and each
    // later use of it is guarded.
    if (!from->layoutContainsRole(KSLayoutRole::Primary) || !from->layoutContainsRole(KSLayoutRole::Breadcrumb) ||
        !next || !popped) {
        failPreconditions(completion);
    }
    const auto nextView = next->containerView();
    const auto poppedView = popped->containerView();
    const auto breadcrumbView = breadcrumb ? breadcrumb->containerView() : nullptr;
    const Rect nextFrame = _frameOfLayoutElementViewControllerInLayoutState(*next, from);
    const Rect nextEndFrame = _frameOfLayoutElementViewControllerInLayoutState(*next, to);
    const Rect poppedFrame = _frameOfLayoutElementViewControllerInLayoutState(*popped, from);
    const AffineTransform poppedHidden = transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(
        KSLayoutRole::Primary, poppedFrame, poppedView->transform(), *to);
    Rect breadcrumbEndFrame;
    AffineTransform breadcrumbTransform;
    const std::shared_ptr<TKView> container = sceneContainerView();
    if (breadcrumbView) {
        breadcrumbEndFrame = _frameOfLayoutElementViewControllerInLayoutState(*breadcrumb, to);
        // Saved before the hiding transform is applied, so that the animation can bring the
        // breadcrumb back to it. The view already sits at its end frame and only its transform
        // animates.
        breadcrumbTransform = breadcrumbView->transform();
        breadcrumbView->setFrame(breadcrumbEndFrame);
        breadcrumbView->setTransform(transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(
            KSLayoutRole::Breadcrumb, breadcrumbEndFrame, breadcrumbTransform, *to));
        breadcrumbView->setHidden(false);
        breadcrumbView->setDimmingLevel(2);
        container->sendSubviewToBack(breadcrumbView);
    }
    nextView->setHidden(false);
    nextView->setFrame(nextFrame);
    nextView->setDimmingLevel(1);
    poppedView->setHidden(false);
    if (breadcrumbView) {
        // Together with the next insertion this fixes the stacking, from back to front, as
        // breadcrumb, next primary, popped view. The popped view must be on top to uncover the
        // others as it leaves.
        container->insertSubviewBelowSubview(breadcrumbView, nextView);
    }
    container->insertSubviewAboveSubview(poppedView, nextView);
    WKLogSceneLayout().debug("pop from %@ to %@", describe(from), describe(to));
    WKLogSceneLayout().debug("to frame: %@ -> %@", nextFrame.description(), nextEndFrame.description());
    WKLogSceneLayout().debug("from frame: %@", poppedFrame.description());
    WKLogSceneLayout().debug("reappearing bc frame: %@", breadcrumbEndFrame.description());
    SWUIAnimationFactory::animateWithSettingsActionsCompletion(
        settings,
        [&] {
            // The reverse of the push levels: the next primary goes from 1 to 0 and the
            // reappearing breadcrumb from 2 to 1. The popped view's dimming is left alone.
            poppedView->setTransform(poppedHidden);
            nextView->setFrame(nextEndFrame);
            nextView->setDimmingLevel(0);
            if (breadcrumbView) {
                breadcrumbView->setTransform(breadcrumbTransform);
                breadcrumbView->setDimmingLevel(1);
            }
        },
        passOn(std::move(completion)));
}

// --- The side application

void KSMainDisplaySceneLayoutViewController::_pushSideAppOverlayControllerWithAnimationSettingsCompletion(
    const Controller& controller, const std::shared_ptr<const SWAnimationSettings>& settings,
    ElementAnimationCompletion completion) {
    // The plain overlay push dims the other views in every case and slides in rather than fading.
    _pushSideAppOverlayControllerDimOtherViewsWithAnimationSettingsFadeInCompletion(controller, true, settings, false,
                                                                                     std::move(completion));
}

void KSMainDisplaySceneLayoutViewController::pushSideAppControllerForSwitcherWithAnimationSettingsFadeInCompletion(
    const Controller& controller, const std::shared_ptr<const SWAnimationSettings>& settings, bool fadeIn,
    ElementAnimationCompletion completion) {
    const auto& to = _transitioningToLayoutState();
    // The other views dim only if the target layout exists and shows the side app as an overlay.
    // The null test must come first because the state is dereferenced right after it.
    _pushSideAppOverlayControllerDimOtherViewsWithAnimationSettingsFadeInCompletion(
        controller, to && KSLayoutShowsSideOverlay(*to), settings, fadeIn, std::move(completion));
}

// Shared by both side app pushes. Only the side controller is mandatory; primary and breadcrumb
// are dimmed if present. The primary is looked up in the layout being left, the breadcrumb through
// the current lookup.
void KSMainDisplaySceneLayoutViewController::_pushSideAppOverlayControllerDimOtherViewsWithAnimationSettingsFadeInCompletion(
    const Controller& side, bool dimOtherViews, const std::shared_ptr<const SWAnimationSettings>& settings, bool fadeIn,
    ElementAnimationCompletion completion) {
    if (!side) {
        failPreconditions(completion);
    }
    const auto& from = _transitioningFromLayoutState();
    const auto& to = _transitioningToLayoutState();
    const auto primary = transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Primary);
    const auto breadcrumb = layoutElementControllerForLayoutRole(KSLayoutRole::Breadcrumb);
    const auto sideView = side->containerView();
    const auto primaryView = primary ? primary->containerView() : nullptr;
    const auto breadcrumbView = breadcrumb ? breadcrumb->containerView() : nullptr;
    sideView->sizeToFit();
    const Rect frame = _frameOfLayoutElementViewControllerInLayoutState(*side, to);
    sideView->setFrame(frame);
    const AffineTransform initial = sideView->transform();
    // A fade starts from alpha 0 with the view already in place, its transform untouched. A slide
    // starts from the hiding transform with the resize grabber switched off. The actions undo
    // whichever was chosen, so both branches must test the same flag.
    if (fadeIn) {
        sideView->setAlpha(0);
    } else {
        sideView->setTransform(
            transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(KSLayoutRole::Side, frame, initial, *to));
        sideView->setWantsPinResizeGrabber(false);
    }
    sideView->setHidden(false);
    // Sets the undimmed baseline, 0 for the primary and 1 for the breadcrumb. With dimOtherViews
    // the actions raise these to 1 and 2; without it they stay here for the whole animation.
    if (primaryView) {
        primaryView->setDimmingLevel(0);
    }
    if (breadcrumbView) {
        breadcrumbView->setDimmingLevel(1);
    }
    sceneContainerView()->bringSubviewToFront(sideView);
    WKLogSceneLayout().debug("push from %@ to %@", describe(from), describe(to));
    WKLogSceneLayout().debug("side app frame: %@", frame.description());
    const auto gestures = _sceneLayoutGestureManager;
    SWUIAnimationFactory::animateWithSettingsActionsCompletion(
        settings,
        [&] {
            if (fadeIn) {
                sideView->setAlpha(1);
            } else {
                sideView->setTransform(initial);
            }
            sideView->setWantsPinResizeGrabber(true);
            if (dimOtherViews) {
                if (primaryView) {
                    primaryView->setDimmingLevel(1);
                }
                if (breadcrumbView) {
                    breadcrumbView->setDimmingLevel(2);
                }
            }
            if (gestures) {
                gestures->dismissGrabbersWithStyleAnimated(1, false);
            }
        },
        passOn(std::move(completion)));
}

// The side view leaves by transform from its frame in the old layout. What happens to the primary
// depends on that layout: an overlay starts with it dimmed, any other layout moves it to its end
// frame before the animation, and a pinned side app also has its end geometry set inside the
// actions.
void KSMainDisplaySceneLayoutViewController::popSideAppControllerWithAnimationSettingsCompletion(
    const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion) {
    const auto side = transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Side);
    // The primary of the old layout and the current primary may be the same controller or two
    // different ones. The dimming loops cover both, and setting one view twice to the same level
    // does no harm. Only the current one is required.
    const auto previousPrimary = transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Primary);
    const auto primary = layoutElementControllerForLayoutRole(KSLayoutRole::Primary);
    const auto breadcrumb = layoutElementControllerForLayoutRole(KSLayoutRole::Breadcrumb);
    if (!side || !primary) {
        failPreconditions(completion);
    }
    const auto& from = _transitioningFromLayoutState();
    const auto& to = _transitioningToLayoutState();
    const auto sideView = side->containerView();
    const auto previousPrimaryView = previousPrimary ? previousPrimary->containerView() : nullptr;
    const auto primaryView = primary->containerView();
    const auto breadcrumbView = breadcrumb ? breadcrumb->containerView() : nullptr;
    const Rect sideFrame = _frameOfLayoutElementViewControllerInLayoutState(*side, from);
    const AffineTransform sideHidden = transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(
        KSLayoutRole::Side, sideFrame, sideView->transform(), *to);
    // Without a previous primary this is an empty rectangle that is never applied, because
    // settlePrimary checks the view first.
    const Rect primaryEndFrame =
        previousPrimary ? _frameOfLayoutElementViewControllerInLayoutState(*previousPrimary, to) : Rect();
    const Rect breadcrumbEndFrame =
        breadcrumb ? _frameOfLayoutElementViewControllerInLayoutState(*breadcrumb, to) : Rect();
    const bool overlay = KSLayoutShowsSideOverlay(*from);
    const auto fromState = std::dynamic_pointer_cast<KSMainDisplayLayoutState>(from);
    // A state of another type fails the cast and counts as not pinned, so the geometry steps in
    // the actions are skipped for it.
    const bool pinned =
        fromState && fromState->sideAppState()->presentationStyle() == KSSideAppPresentationStyle::Pinned;
    // The transform is reset before the frame is set, so the frame is assigned to an untransformed
    // view. It captures by reference and may be called twice, here and from the actions; the
    // second call sets the same values.
    const auto settlePrimary = [&] {
        if (previousPrimaryView) {
            previousPrimaryView->setTransform(AffineTransform::identity());
            previousPrimaryView->setFrame(primaryEndFrame);
            previousPrimaryView->setDimmingLevel(0);
        }
    };
    sideView->setHidden(false);
    if (overlay) {
        for (const auto& view : {previousPrimaryView, primaryView}) {
            if (view) {
                view->setDimmingLevel(1);
            }
        }
        if (breadcrumbView) {
            breadcrumbView->setDimmingLevel(2);
        }
    } else {
        settlePrimary();
    }
    // Held until the completion re-enables it, so the view order stays put while the side view
    // leaves. The participant check comes earlier, so a failure there cannot leave reordering
    // disabled.
    _disableSubviewReordering();
    sceneContainerView()->bringSubviewToFront(sideView);
    WKLogSceneLayout().debug("pop from %@ to %@", describe(from), describe(to));
    WKLogSceneLayout().debug("side frame: %@", sideFrame.description());
    const auto gestures = _sceneLayoutGestureManager;
    // The completion holds the controller weakly and does not extend its life. If the controller
    // is gone by then, only the re-enabling is skipped and the caller still hears the result.
    const std::weak_ptr<KSMainDisplaySceneLayoutViewController> weakSelf =
        sharedFromThis<KSMainDisplaySceneLayoutViewController>();
    SWUIAnimationFactory::animateWithSettingsActionsCompletion(
        settings,
        [&] {
            sideView->setTransform(sideHidden);
            sideView->setWantsPinResizeGrabber(false);
            for (const auto& view : {previousPrimaryView, primaryView}) {
                if (view) {
                    view->setDimmingLevel(0);
                }
            }
            if (breadcrumbView) {
                breadcrumbView->setDimmingLevel(1);
            }
            if (gestures) {
                gestures->dismissGrabbersWithStyleAnimated(0, false);
            }
            if (pinned) {
                settlePrimary();
                if (breadcrumbView) {
                    breadcrumbView->setTransform(AffineTransform::identity());
                    breadcrumbView->setFrame(breadcrumbEndFrame);
                }
            }
        },
        [weakSelf, completion = std::move(completion)](bool finished) {
            // Runs whether or not the animation finished, and before the caller's completion, so
            // that code already finds reordering enabled again.
            if (const auto self = weakSelf.lock()) {
                self->_reenableSubviewReordering();
            }
            if (completion) {
                completion(finished);
            }
        });
}

// The side view grows into its frame in the new layout while the old primary, and the breadcrumb
// if there is one, are moved out by hiding transforms. Side and primary are both taken from the
// layout being left and both are required.
void KSMainDisplaySceneLayoutViewController::_makeSideAppControllerPrimaryWithAnimationSettingsCompletion(
    const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion) {
    const auto side = transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Side);
    const auto primary = transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Primary);
    const auto breadcrumb = layoutElementControllerForLayoutRole(KSLayoutRole::Breadcrumb);
    if (!side || !primary) {
        failPreconditions(completion);
    }
    const auto& from = _transitioningFromLayoutState();
    const auto& to = _transitioningToLayoutState();
    const auto sideView = side->containerView();
    const auto primaryView = primary->containerView();
    const auto breadcrumbView = breadcrumb ? breadcrumb->containerView() : nullptr;
    const Rect sideEndFrame = _frameOfLayoutElementViewControllerInLayoutState(*side, to);
    const Rect primaryFrame = _frameOfLayoutElementViewControllerInLayoutState(*primary, from);
    const AffineTransform primaryHidden = transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(
        KSLayoutRole::Primary, primaryFrame, primaryView->transform(), *to);
    // Stays at its default without a breadcrumb; the actions apply it only when the view exists.
    AffineTransform breadcrumbHidden;
    if (breadcrumbView) {
        const Rect breadcrumbFrame = _frameOfLayoutElementViewControllerInLayoutState(*breadcrumb, from);
        breadcrumbHidden = transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(
            KSLayoutRole::Breadcrumb, breadcrumbFrame, breadcrumbView->transform(), *to);
    }
    sideView->setHidden(false);
    // From an overlay, the others start dimmed at 1 and 2 and the side view animates to its end
    // frame. From any other layout the side view takes its end geometry at once, so the same
    // assignments in the actions leave it where it is.
    if (KSLayoutShowsSideOverlay(*from)) {
        primaryView->setDimmingLevel(1);
        if (breadcrumbView) {
            breadcrumbView->setDimmingLevel(2);
        }
    } else {
        sideView->setTransform(AffineTransform::identity());
        sideView->setFrame(sideEndFrame);
    }
    // Paired with the call in the completion below, as in the side app pop, and likewise placed
    // after the participant check.
    _disableSubviewReordering();
    WKLogSceneLayout().debug("make side app primary from %@ to %@", describe(from), describe(to));
    WKLogSceneLayout().debug("side frame: %@", sideEndFrame.description());
    const std::weak_ptr<KSMainDisplaySceneLayoutViewController> weakSelf =
        sharedFromThis<KSMainDisplaySceneLayoutViewController>();
    SWUIAnimationFactory::animateWithSettingsActionsCompletion(
        settings,
        [&] {
            sideView->setTransform(AffineTransform::identity());
            sideView->setFrame(sideEndFrame);
            sideView->setWantsPinResizeGrabber(false);
            primaryView->setTransform(primaryHidden);
            // The old primary stays dimmed at 1 while it leaves. Coming from an overlay, the
            // breadcrumb eases from 2 to 1 as it is moved out of sight.
            primaryView->setDimmingLevel(1);
            primaryView->setWantsPinResizeGrabber(false);
            if (breadcrumbView) {
                breadcrumbView->setTransform(breadcrumbHidden);
                breadcrumbView->setDimmingLevel(1);
            }
        },
        [weakSelf, completion = std::move(completion)](bool finished) {
            if (const auto self = weakSelf.lock()) {
                self->_reenableSubviewReordering();
            }
            if (completion) {
                completion(finished);
            }
        });
}
