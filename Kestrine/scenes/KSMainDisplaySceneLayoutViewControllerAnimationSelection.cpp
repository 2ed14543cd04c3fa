// Which animation takes the main display's element views from one layout to the next.
#include "base/KSShellServices.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"

#include "animations/KSDosidoAnimatorProtocol.h"
#include "animations/KSUIWorkspaceAnimationController.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutElementContainerView.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSSceneLayoutGestures.h"
#include "scenes/KSSceneLayoutTransitionAnimationController.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReducedMotionFadeSettings.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSRootSettings.h"
#include "applications/KSActivationSettings.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceEntity.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKView.h"
#include "welkin/WKSceneLayoutLog.h"

namespace {

// Picks the animation for a layout transition by comparing the primary and side elements of the
// old and new layout states. The chosen method wraps an element animation in a controller, and
// that animation runs later, when the controller calls its block with the layout controller.
// Element controllers, frames and transition states are looked up in the block rather than at
// selection, so the transition must still be in progress when it runs. A change that fits no case
// yields null and two log lines. For a swap of applications, a separate path may pair the given
// animation with a side application's own entrance or exit.
constexpr TimeInterval kResizeDuration = 0.25;

// Serves the log lines, so a missing controller, element or identifier becomes the text "(null)"
// instead of failing.
std::string identifierOf(const std::shared_ptr<KSLayoutElementViewController>& controller) {
    return controller && controller->layoutElement() ? controller->layoutElement()->identifier().value_or("(null)")
                                                     : std::string("(null)");
}

std::string bundleIdentifierOf(const std::shared_ptr<KSWorkspaceApplication>& application) {
    const auto identifier = application ? application->bundleIdentifier() : std::nullopt;
    return identifier.value_or("(null)");
}

// Two missing elements do not count as the same, so a role that is empty in both states never
// passes for an unchanged element.
bool sameElement(const std::shared_ptr<KSLayoutElement>& left, const std::shared_ptr<KSLayoutElement>& right) {
    return left && right && left->isEqual(*right);
}

// An element without an identifier matches nothing, because an empty optional never equals a
// string.
bool identifierIs(const std::shared_ptr<KSLayoutElementViewController>& controller, const std::string& identifier) {
    return controller && controller->layoutElement() && controller->layoutElement()->identifier() == identifier;
}

bool isSideSwitcher(const std::shared_ptr<KSLayoutElement>& element) {
    return element && element->identifier() == KSMainDisplaySceneLayoutViewController::kSideSwitcherIdentifier;
}

// Called from inside the animation blocks, so the setting is read as the animation starts rather
// than when it is chosen. Without a settings instance the answer is false and the side application
// slides.
bool reduceMotion() {
    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    return accessibility && accessibility->isReduceMotionEnabled();
}

std::shared_ptr<const SWAnimationSettings> plainSettings(TimeInterval duration) {
    return std::make_shared<SWAnimationSettings>(duration);
}

} // namespace

// Adapts an animation written against this class to the block the transition controller expects,
// which knows the layout only by its base class. The animation receives the layout as an argument,
// so the callers' lambdas need not capture it.
std::shared_ptr<KSUIAnimationController>
KSMainDisplaySceneLayoutViewController::_layoutAnimationControllerWithTransitionRequestAnimationSettings(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
    const std::shared_ptr<const SWAnimationSettings>& settings,
    std::function<void(KSMainDisplaySceneLayoutViewController&, const std::shared_ptr<const SWAnimationSettings>&,
                       ElementAnimationCompletion)>
        animation) {
    return KSSceneLayoutTransitionAnimationController::withTransitionContextProviderLayoutControllerAnimationSettingsAnimationBlock(
        request, sharedFromThis<KSSceneLayoutViewController>(), settings,
        [animation = std::move(animation)](const std::shared_ptr<KSWorkspaceTransitionRequest>&,
                                           const std::shared_ptr<KSSceneLayoutViewController>& layout,
                                           const std::shared_ptr<const SWAnimationSettings>& settings,
                                           std::function<void(bool)> completion) {
            // A layout of another class cannot run the animation, but the completion still hears
            // false, so whatever waits for it is not left hanging.
            const auto main = std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(layout);
            if (!main) {
                completion(false);
                return;
            }
            // From here the animation owns the completion and has to call it, whether it finishes
            // or not.
            animation(*main, settings, std::move(completion));
        });
}

void KSMainDisplaySceneLayoutViewController::_logNoAnimationForTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) const {
    // A missing request gives a null context. The conditional yields a temporary, and binding it
    // to the const reference keeps it alive to the end of the method.
    const auto& context = request ? request->applicationContext() : nullptr;
    WKLogSceneLayout().debug(
        "asked to transition from %{public}@ to %{public}@ but couldn't",
        bundleIdentifierOf(context ? context->previousApplicationForLayoutRole(KSLayoutRole::Primary) : nullptr),
        bundleIdentifierOf(context ? context->applicationForLayoutRole(KSLayoutRole::Primary) : nullptr));
    // The first line shows what the request asked for, this one what the layout holds at the
    // moment. The value labelled _visible is the breadcrumb's identifier.
    WKLogSceneLayout().debug("_primary is %{public}@, _visible is %{public}@",
                             identifierOf(layoutElementControllerForLayoutRole(KSLayoutRole::Primary)),
                             identifierOf(layoutElementControllerForLayoutRole(KSLayoutRole::Breadcrumb)));
}

// The tests run in order and the first that matches decides: a matching branch that sets no
// controller does not fall through to a later one. For example, primary A with side B changing to
// A with side C passes the rotation, resize, appearing and disappearing tests and ends in the
// replacement branch, while A alone changing to B alone reaches the last one.
std::shared_ptr<KSUIAnimationController> KSMainDisplaySceneLayoutViewController::animationControllerForTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    // The comparison below rests on the old and new states of a running transition, so a call
    // outside one raises before anything is chosen.
    if (!_isCurrentlyTransitioning()) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: [self _isCurrentlyTransitioning]");
    }
    const auto& context = request ? request->applicationContext() : nullptr;
    const auto previous = context ? context->previousLayoutState() : nullptr;
    const auto next = context ? context->layoutState() : nullptr;
    // In these names p is the primary and s the side element, 0 the old state and 1 the new one.
    // Null stands for a role that is empty or a state that is missing, and the branches below
    // depend on that.
    const auto p0 = previous ? previous->elementWithRole(KSLayoutRole::Primary) : nullptr;
    const auto s0 = previous ? previous->elementWithRole(KSLayoutRole::Side) : nullptr;
    const auto p1 = next ? next->elementWithRole(KSLayoutRole::Primary) : nullptr;
    const auto s1 = next ? next->elementWithRole(KSLayoutRole::Side) : nullptr;

    const auto gestureManager = sceneLayoutGestureManager();
    // Evaluated where a branch asks for it. While a layout gesture is active or waiting to
    // complete, a side element that comes or goes gets no animation from here.
    const auto layoutGestureBusy = [&gestureManager] {
        return gestureManager &&
               (gestureManager->anyLayoutGestureActive() || gestureManager->anyLayoutGestureWaitingToComplete());
    };

    std::shared_ptr<KSUIAnimationController> controller;
    // Rotation has to be tested first: a turn that keeps both elements would otherwise match the
    // next branch and be treated as a resize. With the same primary it wins even if the side
    // element changes too.
    if (p0 && sameElement(p0, p1) && _isCurrentlyRotating()) {
        controller = animationControllerForRotatingWithTransitionRequest(request);
    } else if (p0 && s0 && sameElement(p0, p1) && sameElement(s0, s1)) {
        const auto from = std::dynamic_pointer_cast<KSMainDisplayLayoutState>(previous);
        const auto to = std::dynamic_pointer_cast<KSMainDisplayLayoutState>(next);
        // Both elements stay, so this is a resize as long as the side application remains an
        // overlay or remains pinned. Going from one style to the other leaves the controller null.
        if (from && to && from->sideAppState()->presentationStyle() == to->sideAppState()->presentationStyle()) {
            controller = _resizeAppsAnimationControllerWithTransitionRequest(request);
        }
    } else if (s1 && !s0) {
        // Reached whenever a side element appears where there was none, whether or not the primary
        // changes as well.
        if (!layoutGestureBusy()) {
            controller = _sideOverlaySlideInAnimationControllerWithTransitionRequest(request);
        }
    } else if (s0 && !s1) {
        // The old side element may be the new primary. From primary A with side B, going to B
        // alone makes B primary, while going to A alone slides B away. Taking over as primary is
        // not held back by a busy layout gesture, unlike the slide away.
        if (p1 && p1->identifier() == s0->identifier()) {
            controller = _sideAppMakePrimaryAnimationControllerWithTransitionRequest(request);
        } else if (!layoutGestureBusy()) {
            controller = _sideAppPopOffAnimationControllerWithTransitionRequest(request);
        }
    } else if (p0 && s0 && s1 && sameElement(p0, p1)) {
        // The side switcher's own coming and going is left to its transition;
        // a side application revealed over it, or one replacing another, slides in.
        const auto gestures = sceneLayoutGestureManager();
        // By this point the two side elements differ, since an unchanged pair was taken by the
        // resize branch. Replacing the side switcher with an application therefore gets an
        // animation only while the reveal gesture is active; replacing one application with
        // another gets it either way.
        const bool revealing = gestures && gestures->sideSwitcherRevealGestureActive();
        if (revealing || (!isSideSwitcher(s0) && !isSideSwitcher(s1))) {
            controller = _sideAppPresentationAnimationControllerWithTransitionRequestAnimationSettings(
                request, plainSettings(KSDosidoAnimatorProtocol::kDefaultSwapDuration));
        }
    } else {
        // What remains is mainly a change of primary, with a side element in both states or in
        // neither. The applications come from the request and the leaving controllers from the
        // layout, and the two must agree before anything is animated.
        const auto a0 = context ? context->previousApplicationForLayoutRole(KSLayoutRole::Primary) : nullptr;
        const auto a1 = context ? context->applicationForLayoutRole(KSLayoutRole::Primary) : nullptr;
        const auto leaving = transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Primary);
        const auto leavingBreadcrumb = transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Breadcrumb);
        // The leaving controller must really show the old primary application, and the new one
        // must be a different application. The identifier is tested before it is dereferenced, so
        // the order of these conditions matters.
        if (a0 && a1 && a0->bundleIdentifier() && identifierIs(leaving, *a0->bundleIdentifier()) &&
            !a0->hasSameIdentityAsElement(*a1)) {
            // The old breadcrumb tells the direction. With A as primary and B as breadcrumb, going
            // to B pops A off, while going to C pushes C over A.
            controller = a1->bundleIdentifier() && identifierIs(leavingBreadcrumb, *a1->bundleIdentifier())
                             ? _primaryAppPopOffAnimationControllerWithTransitionRequest(request)
                             : _primaryAppSlideOverAnimationControllerWithTransitionRequest(request);
        }
    }
    // Null is a regular result here, so it is logged and returned rather than raised.
    if (!controller) {
        _logNoAnimationForTransitionRequest(request);
    }
    return controller;
}

std::shared_ptr<KSUIAnimationController>
KSMainDisplaySceneLayoutViewController::animationControllerForRotatingWithTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    if (!_isCurrentlyTransitioning()) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: [self _isCurrentlyTransitioning]");
    }
    // The selection above tests for a rotation before calling this method; the check covers
    // callers that come here directly.
    if (!_isCurrentlyRotating()) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: [self _isCurrentlyRotating]");
    }
    return _rotateAppsAnimationControllerWithTransitionRequest(request);
}

std::shared_ptr<KSUIAnimationController>
KSMainDisplaySceneLayoutViewController::_rotateAppsAnimationControllerWithTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    const auto& context = request ? request->applicationContext() : nullptr;
    // The timing belongs to the request instead of being fixed here, and without a context the
    // settings passed on are null.
    return _layoutAnimationControllerWithTransitionRequestAnimationSettings(
        request, context ? context->animationSettings() : nullptr,
        [](KSMainDisplaySceneLayoutViewController& layout, const std::shared_ptr<const SWAnimationSettings>& settings,
           ElementAnimationCompletion completion) {
            layout._rotateAppViewsWithAnimationSettingsCompletion(settings, std::move(completion));
        });
}

std::shared_ptr<KSUIAnimationController>
KSMainDisplaySceneLayoutViewController::_resizeAppsAnimationControllerWithTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    // These settings take effect only when the user is not resizing; during a resize by hand the
    // animation ignores them and moves the views at once.
    return _layoutAnimationControllerWithTransitionRequestAnimationSettings(
        request, plainSettings(kResizeDuration),
        [](KSMainDisplaySceneLayoutViewController& layout, const std::shared_ptr<const SWAnimationSettings>& settings,
           ElementAnimationCompletion completion) {
            layout._resizeAppViewsWithAnimationSettingsCompletion(settings, std::move(completion));
        });
}

std::shared_ptr<KSUIAnimationController>
KSMainDisplaySceneLayoutViewController::_primaryAppSlideOverAnimationControllerWithTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    return _layoutAnimationControllerWithTransitionRequestAnimationSettings(
        request, _animationSettingsForPushAndPopWithDuration(_standardPushAndPopDuration()),
        [](KSMainDisplaySceneLayoutViewController& layout, const std::shared_ptr<const SWAnimationSettings>& settings,
           ElementAnimationCompletion completion) {
            // The role lookup yields the incoming primary during the transition; the leaving one
            // is reached through the transitioningFrom lookup.
            layout.pushLayoutElementViewControllerWithAnimationSettingsCompletion(
                layout.layoutElementControllerForLayoutRole(KSLayoutRole::Primary), settings, std::move(completion));
        });
}

std::shared_ptr<KSUIAnimationController>
KSMainDisplaySceneLayoutViewController::_primaryAppPopOffAnimationControllerWithTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    return _layoutAnimationControllerWithTransitionRequestAnimationSettings(
        request, _animationSettingsForPushAndPopWithDuration(_standardPushAndPopDuration()),
        [](KSMainDisplaySceneLayoutViewController& layout, const std::shared_ptr<const SWAnimationSettings>& settings,
           ElementAnimationCompletion completion) {
            // Unlike the push, the pop is given no controller, because the element that comes back
            // is already in the layout as the old breadcrumb.
            layout.popLayoutElementViewControllerWithAnimationSettingsCompletion(settings, std::move(completion));
        });
}

std::shared_ptr<KSUIAnimationController>
KSMainDisplaySceneLayoutViewController::_sideOverlaySlideInAnimationControllerWithTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    return _layoutAnimationControllerWithTransitionRequestAnimationSettings(
        request, _animationSettingsForPushAndPopWithDuration(_standardPushAndPopDuration()),
        [](KSMainDisplaySceneLayoutViewController& layout, const std::shared_ptr<const SWAnimationSettings>& settings,
           ElementAnimationCompletion completion) {
            // This is the side element of the new state, looked up as the animation starts.
            layout._pushSideAppOverlayControllerWithAnimationSettingsCompletion(
                layout.layoutElementControllerForLayoutRole(KSLayoutRole::Side), settings, std::move(completion));
        });
}

std::shared_ptr<KSUIAnimationController>
KSMainDisplaySceneLayoutViewController::_sideAppPopOffAnimationControllerWithTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    // Takes the same duration as the slide in, but plain settings in place of the push-and-pop
    // ones.
    return _layoutAnimationControllerWithTransitionRequestAnimationSettings(
        request, plainSettings(_standardPushAndPopDuration()),
        [](KSMainDisplaySceneLayoutViewController& layout, const std::shared_ptr<const SWAnimationSettings>& settings,
           ElementAnimationCompletion completion) {
            layout.popSideAppControllerWithAnimationSettingsCompletion(settings, std::move(completion));
        });
}

std::shared_ptr<KSUIAnimationController>
KSMainDisplaySceneLayoutViewController::_sideAppMakePrimaryAnimationControllerWithTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    // Shares its duration with the resize animation, so changing the constant alters both.
    return _layoutAnimationControllerWithTransitionRequestAnimationSettings(
        request, plainSettings(kResizeDuration),
        [](KSMainDisplaySceneLayoutViewController& layout, const std::shared_ptr<const SWAnimationSettings>& settings,
           ElementAnimationCompletion completion) {
            layout._makeSideAppControllerPrimaryWithAnimationSettingsCompletion(settings, std::move(completion));
        });
}

namespace {

// The reduced-motion fade of the tunable settings.
std::shared_ptr<const SWAnimationSettings> reducedMotionSettings() {
    // The settings are walked again on each call, so a fade uses the values in force when it
    // starts.
    const auto& root = KSShellServices::current().settings().prototypeController()->rootSettings();
    return root->rootAnimationSettings()->reducedMotionSettings()->centralAnimationSettings()->SWAnimationSettings();
}

} // namespace

std::shared_ptr<KSUIAnimationController>
KSMainDisplaySceneLayoutViewController::_sideAppPresentationAnimationControllerWithTransitionRequestAnimationSettings(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
    const std::shared_ptr<const SWAnimationSettings>& settings) {
    return _layoutAnimationControllerWithTransitionRequestAnimationSettings(
        request, settings,
        [](KSMainDisplaySceneLayoutViewController& layout, const std::shared_ptr<const SWAnimationSettings>& settings,
           ElementAnimationCompletion completion) {
            // The choice falls when the block runs. With reduced motion the fade takes its timing
            // from the reduced-motion settings, and the settings given to this method do not reach
            // it.
            if (reduceMotion()) {
                layout._fadeInSideAppWithAnimationSettingsCompletion(reducedMotionSettings(), std::move(completion));
            } else {
                layout._slideInSideAppWithAnimationSettingsCompletion(settings, std::move(completion));
            }
        });
}

std::shared_ptr<KSUIAnimationController>
KSMainDisplaySceneLayoutViewController::_sideAppDismissalAnimationControllerWithTransitionRequestAnimationSettings(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
    const std::shared_ptr<const SWAnimationSettings>& settings) {
    return _layoutAnimationControllerWithTransitionRequestAnimationSettings(
        request, settings,
        [](KSMainDisplaySceneLayoutViewController& layout, const std::shared_ptr<const SWAnimationSettings>& settings,
           ElementAnimationCompletion completion) {
            // The same choice as for the presentation, but the fade and the slide here act on the
            // leaving side element in the old state.
            if (reduceMotion()) {
                layout._fadeOutSideAppWithAnimationSettingsCompletion(reducedMotionSettings(), std::move(completion));
            } else {
                layout._slideOutSideAppWithAnimationSettingsCompletion(settings, std::move(completion));
            }
        });
}

bool KSMainDisplaySceneLayoutViewController::shouldPerformFullscreenAnimationForTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    // A null request also fails the cast, so it ends in the same false as a request of another
    // kind.
    const auto main = std::dynamic_pointer_cast<KSMainWorkspaceTransitionRequest>(request);
    if (!main || !main->isMainWorkspaceTransitionRequest()) {
        return false;
    }
    const auto& context = main->applicationContext();
    if (!context) {
        return false;
    }
    const auto primary = context->entityForLayoutRole(KSLayoutRole::Primary);
    // Going back is recognised by either of two signs: the activation setting on the new primary
    // entity, or the source of the request itself.
    const bool goingBack = (primary && primary->boolForActivationSetting(kKSAppActivationSettingFromBreadcrumb)) ||
                           main->source() == KSActivationSource::Breadcrumb;
    // Returning to the home screen fills the screen whatever the number of applications, so it is
    // settled before they are counted.
    if (goingBack && primary && primary->isHomeScreenEntity()) {
        return true;
    }
    const std::size_t before = context->previousApplications().size();
    const std::size_t after = context->applications().size();
    // Going back from two applications to one fills the screen, and so does going forward from one
    // to two. Equal counts give false in both directions, so swapping one application for another
    // is not a fullscreen animation.
    return goingBack ? before > after : before < after;
}

std::shared_ptr<KSUIAnimationController>
KSMainDisplaySceneLayoutViewController::composedAnimationControllerForDosidoWithTransitionRequestUsing(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request, std::shared_ptr<KSUIAnimationController> controller) {
    // A fullscreen animation needs no separate movement of the side application, so the base class
    // composes it alone.
    if (shouldPerformFullscreenAnimationForTransitionRequest(request)) {
        return KSSceneLayoutViewController::composedAnimationControllerForDosidoWithTransitionRequestUsing(
            request, std::move(controller));
    }
    const auto& context = request ? request->applicationContext() : nullptr;
    if (!context) {
        return KSSceneLayoutViewController::composedAnimationControllerForDosidoWithTransitionRequestUsing(
            request, std::move(controller));
    }
    // The side animation is given the default swap duration, so that it keeps time with a swap of
    // that length.
    const auto settings = plainSettings(KSDosidoAnimatorProtocol::kDefaultSwapDuration);
    const auto previousSide = context->previousEntityForLayoutRole(KSLayoutRole::Side);
    const auto newPrimary = context->applicationForLayoutRole(KSLayoutRole::Primary);
    const auto newSide = context->entityForLayoutRole(KSLayoutRole::Side);
    const auto previousPrimary = context->previousApplicationForLayoutRole(KSLayoutRole::Primary);
    const auto from = std::dynamic_pointer_cast<KSMainDisplayLayoutState>(context->previousLayoutState());
    // No application counts as one that cannot share the screen, so a new state without a primary
    // application dismisses the side one.
    const auto canShare = [](const std::shared_ptr<KSWorkspaceApplication>& application) {
        return application && application->hasLayoutAttributes(KSLayoutAttributePresentationAtAnySize);
    };
    std::shared_ptr<KSUIAnimationController> side;
    // Dismissal is tested first and wins when both could apply. With an overlay B before and a
    // side element C after, B is animated out and C gets no presentation here. A pinned side
    // element beside a new primary that can share falls through to the second test.
    if (previousSide &&
        (!canShare(newPrimary) ||
         (from && from->sideAppState()->presentationStyle() == KSSideAppPresentationStyle::Overlay))) {
        side = _sideAppDismissalAnimationControllerWithTransitionRequestAnimationSettings(request, settings);
    } else if (newSide && !canShare(previousPrimary)) {
        side = _sideAppPresentationAnimationControllerWithTransitionRequestAnimationSettings(request, settings);
    }
    // Neither test applied, for instance when both primaries can share the screen and the old side
    // element was pinned, so the swap goes through the base class unchanged.
    if (!side) {
        return KSSceneLayoutViewController::composedAnimationControllerForDosidoWithTransitionRequestUsing(
            request, std::move(controller));
    }
    // One parent carries the swap and the side animation as coordinated children, so the caller
    // handles both as a single controller.
    auto composed = std::make_shared<KSUIWorkspaceAnimationController>(request);
    composed->addCoordinatingChildTransactionWithSchedulingPolicy(controller, 0);
    composed->addCoordinatingChildTransactionWithSchedulingPolicy(side, 0);
    return composed;
}

// --- The element animations these run

void KSMainDisplaySceneLayoutViewController::_resizeAppViewsWithAnimationSettingsCompletion(
    const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion) {
    const auto primary = layoutElementControllerForLayoutRole(KSLayoutRole::Primary);
    const auto side = layoutElementControllerForLayoutRole(KSLayoutRole::Side);
    const auto breadcrumb = layoutElementControllerForLayoutRole(KSLayoutRole::Breadcrumb);
    // The completion is called before raising because nothing after the raise would run. A missing
    // breadcrumb is no failure, and its steps are skipped below.
    if (!primary || !side) {
        if (completion) {
            completion(false);
        }
        RaiseInternalInconsistency("animation preconditions failed");
    }
    const auto& to = _transitioningToLayoutState();
    // The target frames are worked out before the animation block, from the state being entered
    // rather than from where the views are now.
    const Rect primaryFrame = _frameOfLayoutElementViewControllerInLayoutState(*primary, to);
    const Rect sideFrame = _frameOfLayoutElementViewControllerInLayoutState(*side, to);
    const Rect breadcrumbFrame =
        breadcrumb ? _frameOfLayoutElementViewControllerInLayoutState(*breadcrumb, to) : Rect();
    WKLogSceneLayout().debug("new primary frame: %{public}@, new side frame: %{public}@", primaryFrame.description(),
                             sideFrame.description());
    const auto state = std::dynamic_pointer_cast<KSMainDisplayLayoutState>(to);
    // A state of another class counts as not pinned and gets the overlay's dimming.
    const bool pinned = state && state->sideAppState()->presentationStyle() == KSSideAppPresentationStyle::Pinned;
    // With a null factory the changes apply without animation, so the views keep up with the
    // user's finger instead of trailing behind it.
    const auto factory = isUserResizing() ? nullptr : SWUIAnimationFactory::factoryWithSettings(settings);
    const auto primaryView = primary->containerView();
    const auto sideView = side->containerView();
    const auto breadcrumbView = breadcrumb ? breadcrumb->containerView() : nullptr;
    // The action block captures locals by reference and so has to run before this method returns.
    // The completion may come later, and therefore owns its callback by move.
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [&] {
            // These levels agree with dimmingLevelForElementInLayout: a breadcrumb counts 1 and
            // lying under an overlay adds 1. Pinned gives 0 for the primary and 1 for the
            // breadcrumb; an overlay gives 1 and 2. The side element lies on top, so its level is
            // left alone.
            primaryView->setDimmingLevel(pinned ? 0 : 1);
            if (breadcrumbView) {
                breadcrumbView->setDimmingLevel(pinned ? 1 : 2);
            }
            for (const auto& [view, frame] : {std::pair{primaryView, primaryFrame}, std::pair{sideView, sideFrame}}) {
                // The frame is set through its size and centre. A frame at x 700, y 0 that is 324
                // wide and 768 high becomes bounds of 324 by 768 at the origin and a centre of
                // 862, 384.
                view->setBounds(Rect::make(0, 0, frame.width(), frame.height()));
                view->setCenter(Point{frame.midX(), frame.midY()});
                // Laying out inside the block makes the contents take their new size along with
                // the view, not in a later layout pass.
                view->layoutIfNeeded();
            }
            if (breadcrumbView) {
                breadcrumbView->setFrame(breadcrumbFrame);
            }
        },
        [completion = std::move(completion)](bool finished) {
            // Callers may pass an empty completion, and calling an empty function would throw.
            if (completion) {
                completion(finished);
            }
        });
}

void KSMainDisplaySceneLayoutViewController::_slideInSideAppWithAnimationSettingsCompletion(
    const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion) {
    // The controller and the state have to belong together: the incoming side element goes with
    // the state being entered, since its resting frame is taken from there.
    slideInLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion(
        layoutElementControllerForLayoutRole(KSLayoutRole::Side), _transitioningToLayoutState(), settings,
        std::move(completion));
}

void KSMainDisplaySceneLayoutViewController::_slideOutSideAppWithAnimationSettingsCompletion(
    const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion) {
    // The old state is used here because the leaving side element may have no place in the new
    // one. The plain role lookup would find its replacement, or nothing.
    slideOutLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion(
        transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Side), _transitioningFromLayoutState(),
        settings, std::move(completion));
}

void KSMainDisplaySceneLayoutViewController::_fadeInSideAppWithAnimationSettingsCompletion(
    const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion) {
    // Pairs controller and state as the slide in does, so either entrance ends with the same
    // element in the same layout.
    fadeInLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion(
        layoutElementControllerForLayoutRole(KSLayoutRole::Side), _transitioningToLayoutState(), settings,
        std::move(completion));
}

void KSMainDisplaySceneLayoutViewController::_fadeOutSideAppWithAnimationSettingsCompletion(
    const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion) {
    // Takes the leaving element, as the slide out does, so a side application that replaces it is
    // not the one faded away.
    fadeOutLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion(
        transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Side), _transitioningFromLayoutState(),
        settings, std::move(completion));
}
