/*
 * Switches applications sideways under the fingers, with the controller serving as its own
 * transition animator. Starting only puts up a copy of the current layout; choosing a direction
 * then sets the target, rebuilds the copies and creates the animator, a dosido towards a target or
 * a stretch when there is none. Progress goes to that animator, and finishing or cancelling steps
 * it to one end, where its completion completes the stored transition context. The direction can
 * change during a swipe, so copies and animator are replaced together. Clean-up removes them and
 * shows the real layout again.
 */
#include "animations/KSUISwitchAppSwipeAnimationController.h"

#include "animations/KSStretchTransformer.h"
#include "animations/KSSwitchAppDosidoAnimatorMaker.h"
#include "applications/KSApplication.h"
#include "base/KSShellServices.h"
#include "base/KSSystemGestureOrientationLock.h"
#include "scenes/KSAppView.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutElementViewController.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplayLayoutContext.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWTimingFunction.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKViewControllerTransitioning.h"

namespace {

// Also serves as the mark for "no role left out": a mask equal to it selects the layout
// controller's call that takes no mask.
constexpr KSLayoutRoleMask kLocalRolesMask = 14;
constexpr std::uint64_t kEdgeForRightwardStretch = 2;
constexpr std::uint64_t kEdgeForLeftwardStretch = 3;
constexpr KSWallpaperStyle kStyleWithoutPrimaryWallpaper = 2;

std::shared_ptr<KSLayoutState> layoutStateOf(const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& context) {
    return context ? context->layoutState() : nullptr;
}

// Two missing elements count as the same, so a role that is empty on both sides is not treated as
// a change. One missing and one present differ.
bool sameElement(const std::shared_ptr<KSLayoutElement>& a, const std::shared_ptr<KSLayoutElement>& b) {
    if (!a || !b) {
        return a == b;
    }
    return a->isEqual(*b);
}

// Null gives "(null)", so callers can pass _currentAnimator without checking it.
std::string describe(const std::shared_ptr<KSDosidoAnimatorProtocol>& animator) {
    if (const auto object = std::dynamic_pointer_cast<Object>(animator)) {
        return object->description();
    }
    return "(null)";
}

// The union of the element copies' frames, or the wrapper's bounds without any.
Rect contentFrame(const KSSceneLayoutAnimationWrapperView& wrapper) {
    // Starting from the null rectangle keeps the origin out of the union: a single element from x
    // 100 to 300 gives 100 to 300, not 0 to 300. It also lets the end tell "no elements" apart
    // from a real frame.
    Rect frame = Rect::null();
    for (const auto& element : wrapper.elementWrapperViews()) {
        frame = frame.unionWith(element->frame());
    }
    return frame.isNull() ? wrapper.bounds() : frame;
}

} // namespace

// A missing context, primary application or inner application all give "(null)", so audit text and
// descriptions can be made at any stage of the swipe.
std::string KSUISwitchAppSwipeAnimationController::primaryBundleIdentifier(
    const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& context) {
    const auto application = context ? context->applicationForLayoutRole(KSLayoutRole::Primary) : nullptr;
    return application && application->application() ? application->application()->bundleIdentifier() : "(null)";
}

KSUISwitchAppSwipeAnimationController::KSUISwitchAppSwipeAnimationController(
    std::shared_ptr<KSWorkspaceTransitionRequest> request)
    : KSUIMainScreenAnimationController(std::move(request)),
      _animationSettings(SWAnimationSettings::settingsWithDurationTimingFunction(
          KSDosidoAnimatorProtocol::kDefaultSwapDuration,
          SWTimingFunction::functionWithName(SWTimingFunctionName::EaseInEaseOut))) {
    // The context the request holds at this moment counts as the start for the whole swipe;
    // targets arrive later, with each change of direction.
    _startingTransitionContext = transitionRequest()->applicationContext();
    // The fingers drive the transition: it runs interactively from the start.
    KSUIAnimationController::enableSteppingWithAnimationSettings(_animationSettings);
}

// Made on first need and then reused, so the wallpaper change and the animators of one swipe share
// the same timing.
std::shared_ptr<SWUIAnimationFactory> KSUISwitchAppSwipeAnimationController::_factory() {
    if (!_animationFactory) {
        _animationFactory = SWUIAnimationFactory::factoryWithSettings(_animationSettings);
    }
    return _animationFactory;
}

// Once the factory exists its settings are the answer, so the reported duration is that of the
// factory in use.
std::shared_ptr<const SWAnimationSettings> KSUISwitchAppSwipeAnimationController::animationSettings() const {
    return _animationFactory ? _animationFactory->settings() : _animationSettings;
}

double KSUISwitchAppSwipeAnimationController::stepPercentage() const {
    return _currentAnimator ? _currentAnimator->stepPercentage() : 0;
}

// Returning the controller itself is what routes the transition's calls to animateTransition and
// the methods after it.
std::shared_ptr<KSViewControllerAnimatedTransitioning> KSUISwitchAppSwipeAnimationController::_transitionAnimator() {
    return sharedFromThis<KSUISwitchAppSwipeAnimationController>();
}

TimeInterval KSUISwitchAppSwipeAnimationController::transitionDuration(
    const std::shared_ptr<TKViewControllerContextTransitioning>&) {
    const auto settings = animationSettings();
    return settings ? settings->duration() : 0;
}

std::shared_ptr<SWUIAnimationFactory> KSUISwitchAppSwipeAnimationController::transitionAnimationFactory(
    const std::shared_ptr<TKViewControllerContextTransitioning>&) {
    return SWUIAnimationFactory::factoryWithSettings(animationSettings());
}

void KSUISwitchAppSwipeAnimationController::animateTransition(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context) {
    // Kept because the animator's completion arrives much later and needs this context to complete
    // the transition.
    _animationTransition = context;
    startAnimation();
}

// Nothing moves yet, as no direction is known. A copy of the starting layout with all local roles
// takes the place of the real layout, which is hidden as a whole. Without a layout controller
// nothing is copied or hidden.
void KSUISwitchAppSwipeAnimationController::startAnimation() {
    const auto layoutController = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    if (!layoutController) {
        return;
    }
    _startingView = _newAnimationWrapperViewForLayoutStateRoleMaskDisplayMode(
        layoutStateOf(_startingTransitionContext), kLocalRolesMask, KSAppViewDisplayMode::LiveSnapshot);
    _addToContainer(_startingView);
    layoutController->view()->setHidden(true);
}

// Makes a copy that is not yet in the container: callers add it with _addToContainer and end it
// with _removeWrapper. The result is null without a layout controller, a layout or a wrapper, and
// both of those methods accept null.
std::shared_ptr<KSSceneLayoutAnimationWrapperView>
KSUISwitchAppSwipeAnimationController::_newAnimationWrapperViewForLayoutStateRoleMaskDisplayMode(
    const std::shared_ptr<KSLayoutState>& layoutState, KSLayoutRoleMask roleMask, KSAppViewDisplayMode mode) {
    const auto layoutController = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    if (!layoutController || !layoutState) {
        return nullptr;
    }
    // The gesture's orientation is used rather than the layout's own, so the starting and target
    // copies lie the same way, and the same way as the animator that moves them.
    const TKInterfaceOrientation orientation = KSSystemGestureInterfaceOrientation();
    auto wrapper =
        roleMask == kLocalRolesMask
            ? layoutController->animationWrapperViewForLayoutStateInterfaceOrientation(layoutState, orientation)
            : layoutController->animationWrapperViewForLayoutStateRoleMaskInterfaceOrientation(layoutState, roleMask,
                                                                                              orientation);
    if (!wrapper) {
        return nullptr;
    }
    for (const auto& element : wrapper->elementWrapperViews()) {
        if (const auto& appView = element->appView()) {
            appView->setDisplayModeOptionsWithAnimationFactoryCompletion(mode, kAppViewDisplayModeOptions, nullptr,
                                                                         nullptr);
        }
    }
    return wrapper;
}

// Takes the field by reference so that it is cleared together with the view; a second call then
// does nothing instead of invalidating the wrapper again.
void KSUISwitchAppSwipeAnimationController::_removeWrapper(std::shared_ptr<KSSceneLayoutAnimationWrapperView>& wrapper) {
    if (!wrapper) {
        return;
    }
    wrapper->removeFromSuperview();
    wrapper->invalidate();
    wrapper = nullptr;
}

void KSUISwitchAppSwipeAnimationController::_addToContainer(
    const std::shared_ptr<KSSceneLayoutAnimationWrapperView>& wrapper) const {
    if (wrapper && containerView()) {
        containerView()->addSubview(wrapper);
    }
}

// Called at each change of direction, with a null context when there is nothing to switch to. It
// finds the local roles whose elements differ, leaves the unchanged ones to the real layout,
// rebuilds the copies from the differing ones and replaces the animator.
void KSUISwitchAppSwipeAnimationController::startAnimatingInDirectionWithContext(
    std::uint64_t direction, std::shared_ptr<KSWorkspaceApplicationTransitionContext> context) {
    KS_ASSERT(!isComplete(), "already complete");
    // Repeating the current direction is refused, so callers must call only on a change.
    KS_PARAMETER_ASSERT(direction != _currentDirection);
    KS_PARAMETER_ASSERT(direction != kDirectionUnknown);
    _targetTransitionContext = std::move(context);

    const auto layoutController = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const auto startingLayout = layoutStateOf(_startingTransitionContext);
    const auto targetLayout = layoutStateOf(_targetTransitionContext);
    // Begins with all local roles and loses the unchanged ones. If the primary element changes and
    // another role keeps its element, that other role's bit is cleared and only the primary is
    // copied and moved.
    KSLayoutRoleMask roleMask = kLocalRolesMask;
    KSEnumerateLocalLayoutRoles([&](KSLayoutRole role) {
        const bool same = sameElement(startingLayout ? startingLayout->elementWithRole(role) : nullptr,
                                      targetLayout ? targetLayout->elementWithRole(role) : nullptr);
        if (same) {
            roleMask &= ~KSLayoutRoleMaskForRole(role);
        }
        if (!layoutController) {
            return;
        }
        if (const auto element = layoutController->layoutElementControllerForLayoutRole(role)) {
            // An unchanged element is shown for real and stays put; a changed one is hidden
            // because its copy moves in its place.
            element->view()->setHidden(!same);
        }
        if (const auto previous = layoutController->transitioningFromLayoutElementControllerForLayoutRole(role)) {
            // Without a target layout, same can hold only for a role that is empty on both sides,
            // and the outgoing view is hidden in that case too.
            previous->view()->setHidden(!(same && targetLayout));
        }
    });
    // startAnimation hid the layout as a whole. From here on hiding is per role, so the parent has
    // to be visible for the unchanged elements to show.
    if (layoutController) {
        layoutController->view()->setHidden(false);
    }

    // The earlier copy may hold roles that the real layout now shows itself; keeping it would show
    // those elements twice.
    _removeWrapper(_startingView);
    _startingView =
        _newAnimationWrapperViewForLayoutStateRoleMaskDisplayMode(startingLayout, roleMask, KSAppViewDisplayMode::LiveSnapshot);
    _addToContainer(_startingView);
    // The old target goes even if no new one follows, so a stretch is left with the starting copy
    // alone.
    _removeWrapper(_targetView);
    if (_targetTransitionContext) {
        _targetView = _newAnimationWrapperViewForLayoutStateRoleMaskDisplayMode(targetLayout, roleMask,
                                                                                KSAppViewDisplayMode::LiveSnapshot);
        _addToContainer(_targetView);
    }

    // The field must be null before _startAnimatingInDirection runs, which asserts it.
    if (_currentAnimator) {
        _addAuditHistoryItem(LogFormat::format("Cancelling animator: %@", {describe(_currentAnimator)}));
        _currentAnimator->cancelDosido();
        _currentAnimator = nullptr;
    }
    // Any other direction gets its copies but no animator, so progress updates then move nothing.
    if (direction == kDirectionRight || direction == kDirectionLeft) {
        _addAuditHistoryItem(LogFormat::format("Swapping directions to: %@",
                                               {direction == kDirectionRight ? "right" : "left"}));
        _startAnimatingInDirection(direction);
    }
}

void KSUISwitchAppSwipeAnimationController::_startAnimatingInDirection(std::uint64_t direction) {
    KS_PARAMETER_ASSERT(_currentAnimator == nullptr);
    auto animator = _targetTransitionContext ? _newDosidoAnimatorForDirection(direction)
                                             : _newStretchTransformerForDirection(direction);
    // Both fields are set before the animator starts, so that a completion arriving at once
    // already finds its animator in _currentAnimator, as _animatorFinishedAnimating requires.
    _currentDirection = direction;
    _currentAnimator = animator;

    // With no target the wallpaper follows the application that stays, the starting one.
    const auto& wallpaperContext = _targetTransitionContext ? _targetTransitionContext : _startingTransitionContext;
    const auto layout = layoutStateOf(wallpaperContext);
    const auto mainLayout = std::dynamic_pointer_cast<KSMainDisplayLayoutContext>(layout);
    KSWallpaperStyle style = kStyleWithoutPrimaryWallpaper;
    // Only a main display layout in wallpaper mode 1 takes its style from the primary application,
    // or the hidden style when there is none. As mainLayout was reached through wallpaperContext,
    // the context cannot be null inside this branch.
    if (mainLayout && mainLayout->wallpaperMode() == 1) {
        const auto primary = wallpaperContext->applicationForLayoutRole(KSLayoutRole::Primary);
        style = primary && primary->application() ? primary->application()->wallpaperStyle() : KSWallpaperStyleHidden;
    }
    // The style changes along with the switch when there is a target and without a factory for a
    // stretch. It is held under kWallpaperPriority until _didComplete removes it.
    KSShellServices::current()
        .wallpaper().wallpaperController()
        ->setWallpaperStyleForPriorityForVariantWithAnimationFactory(
            style, kWallpaperPriority, kHomeScreenVariant, _targetTransitionContext ? _factory() : nullptr);

    const std::weak_ptr<KSUISwitchAppSwipeAnimationController> weakSelf =
        sharedFromThis<KSUISwitchAppSwipeAnimationController>();
    // A strong pointer to the animator inside its own completion could keep the animator alive
    // through itself.
    const std::weak_ptr<KSDosidoAnimatorProtocol> weakAnimator = animator;
    animator->animateDosidoWithFactoryCompletion(_factory(), [weakSelf, weakAnimator](bool finished) {
        const auto self = weakSelf.lock();
        const auto animator = weakAnimator.lock();
        if (!self || !animator) {
            return;
        }
        self->_addAuditHistoryItem(LogFormat::format("Animator completed: %@", {describe(animator)}));
        self->_animatorFinishedAnimating(animator, finished);
    });
}

std::shared_ptr<KSDosidoAnimatorProtocol>
KSUISwitchAppSwipeAnimationController::_newDosidoAnimatorForDirection(std::uint64_t direction) {
    KS_PARAMETER_ASSERT(_targetTransitionContext != nullptr);
    // A missing copy counts as an empty rectangle with width 0 and so adds no margin to the gap
    // below.
    const Rect from = _startingView ? contentFrame(*_startingView) : Rect{};
    const Rect to = _targetView ? contentFrame(*_targetView) : Rect{};
    const double startingWidth = _startingView ? _startingView->bounds().width() : 0;
    const double targetWidth = _targetView ? _targetView->bounds().width() : 0;
    // Measures the empty margins that meet between the two contents. Going left, with a starting
    // copy 400 wide whose content ends at 380 and target content beginning at 30, the gap is 20 +
    // 30 = 50. The animator gets the wanted spacing less 50, so the contents, not their wrappers,
    // end up that far apart; the value is negative when the margins exceed the spacing.
    const double outerGap = direction == kDirectionLeft ? (startingWidth - from.maxX()) + to.minX()
                                                        : from.minX() + (targetWidth - to.maxX());
    const std::shared_ptr<KSSwitchAppDosidoAnimatorMaker>& maker =
        KSShellServices::current().animations().switchAppDosidoAnimatorMaker();
    KS_ASSERT(maker != nullptr, "a sideways switch needs the shell's KSSwitchAppDosidoAnimatorMaker");
    auto animator = maker->newSteppedSwitchAppDosidoAnimator({containerView(), KSSystemGestureInterfaceOrientation(),
                                                              direction, kSpacingBetweenContents - outerGap,
                                                              _startingView, _targetView});
    _addAuditHistoryItem(LogFormat::format("Created new dosido animator to %@: %@",
                                           {primaryBundleIdentifier(_targetTransitionContext), describe(animator)}));
    return animator;
}

std::shared_ptr<KSDosidoAnimatorProtocol>
KSUISwitchAppSwipeAnimationController::_newStretchTransformerForDirection(std::uint64_t direction) {
    KS_PARAMETER_ASSERT(_targetTransitionContext == nullptr);
    // The direction picks the edge, and only the starting copy is handed over, since a stretch has
    // no target to bring in.
    auto transformer = std::make_shared<KSStretchTransformer>(
        containerView(), direction == kDirectionRight ? kEdgeForRightwardStretch : kEdgeForLeftwardStretch,
        KSSystemGestureInterfaceOrientation());
    transformer->setView(_startingView);
    _addAuditHistoryItem(LogFormat::format("Created new stretch animator: %@", {transformer->description()}));
    return transformer;
}

void KSUISwitchAppSwipeAnimationController::updateTransitionWithPercentComplete(
    const std::shared_ptr<TKViewControllerContextTransitioning>&, double percentComplete) {
    // Until a direction is chosen there is no animator, and progress is dropped.
    if (_currentAnimator) {
        _currentAnimator->setStepPercentage(percentComplete);
    }
}

void KSUISwitchAppSwipeAnimationController::finishInteractiveTransitionWithCompletionSpeedCompletionCurve(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context, double, std::int64_t) {
    if (!_targetTransitionContext) {
        // Nowhere to go: the swipe goes back where it started.
        if (const auto shellContext = std::dynamic_pointer_cast<KSViewControllerContextTransitioning>(context)) {
            shellContext->cancelTransition();
        }
        return;
    }
    // From here the animator runs the rest of the way and its completion completes the transition.
    // Without an animator no completion would come, so the context is completed directly. Speed
    // and curve are not used.
    _endingTransitionContext = _targetTransitionContext;
    _addAuditHistoryItem(LogFormat::format("Step forward to end: %@", {describe(_currentAnimator)}));
    if (_currentAnimator) {
        _currentAnimator->finishSteppingForwardToEnd();
    } else {
        context->completeTransition(true);
    }
}

// The counterpart of finishing: the starting context becomes the ending one, and the animator
// steps back to it. Without an animator the transition is completed at once as not carried out.
void KSUISwitchAppSwipeAnimationController::cancelTransitionWithCompletionSpeedCompletionCurve(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context, double, std::int64_t) {
    _addAuditHistoryItem(LogFormat::format("Step backward to start: %@", {describe(_currentAnimator)}));
    _endingTransitionContext = _startingTransitionContext;
    if (_currentAnimator) {
        _currentAnimator->finishSteppingBackwardToStart();
    } else {
        context->completeTransition(false);
    }
}

// The finished flag is ignored, because an animator that has stepped all the way back has also
// finished. Whether the switch took place is read from the transition context instead.
void KSUISwitchAppSwipeAnimationController::_animatorFinishedAnimating(
    const std::shared_ptr<KSDosidoAnimatorProtocol>& animator, bool) {
    KS_PARAMETER_ASSERT(_currentAnimator == animator);
    KS_ASSERT(!isComplete(), "already complete");
    if (const auto& transition = _animationTransition) {
        transition->completeTransition(!transition->transitionWasCancelled());
    }
}

void KSUISwitchAppSwipeAnimationController::_cleanupAnimation() {
    _addAuditHistoryItem("Cleaning up animation.");
    if (const auto layoutController = KSSceneLayoutViewController::mainDisplayLayoutViewController()) {
        layoutController->view()->setHidden(false);
    }
    _removeWrapper(_startingView);
    _removeWrapper(_targetView);
    // A normal finish leaves _currentAnimator set, so cancelDosido is called here on finished
    // animators as well as on running ones.
    if (_currentAnimator) {
        _currentAnimator->cancelDosido();
        _currentAnimator = nullptr;
    }
    KSUIMainScreenAnimationController::_cleanupAnimation();
}

// Gives up the style set in _startAnimatingInDirection; the priority and variant must match the
// ones used there.
void KSUISwitchAppSwipeAnimationController::_didComplete() {
    if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
        wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(kWallpaperPriority,
                                                                                 kHomeScreenVariant, nullptr);
    }
    KSUIMainScreenAnimationController::_didComplete();
}

// The target, ending and animator entries appear only once they are set, so a missing "endingApp"
// means that no end has been recorded.
Value::Dictionary KSUISwitchAppSwipeAnimationController::_customizedDescriptionProperties() const {
    Value::Dictionary properties;
    properties["startingApp"] = primaryBundleIdentifier(_startingTransitionContext);
    if (_targetTransitionContext) {
        properties["targetApp"] = primaryBundleIdentifier(_targetTransitionContext);
    }
    if (_endingTransitionContext) {
        properties["endingApp"] = primaryBundleIdentifier(_endingTransitionContext);
    }
    if (_currentAnimator) {
        properties["currentAnimator"] = describe(_currentAnimator);
    }
    properties["currentDirection"] = static_cast<std::int64_t>(_currentDirection);
    return properties;
}
