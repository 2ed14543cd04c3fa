/*
 * Keeps the layout state of one display and a view controller for each local element in it, filed
 * by role name, and carries both from one state to the next. Beginning a transition makes the
 * target state current at once, sets the old controllers aside and fills the roles anew with
 * carried-over, pooled or new controllers. Ending it places the views, retires the controllers
 * that left and checks that controllers and state agree. A failed transition first puts the old
 * state and controllers back and then ends the same way. Each begin must be followed by one end
 * before the next begin.
 */
#include "scenes/KSSceneLayoutViewController.h"

#include "animations/KSUIBlockAnimationController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "scenes/KSAnimationWrapperHostRequester.h"
#include "scenes/KSAppContainerViewController.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"
#include "scenes/KSSceneLayoutCoordinateSpace.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSActivationSource.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceEntity.h"
#include "workspace/KSWorkspaceTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSDisplay.h"

#include <algorithm>

namespace {

// Elements in these roles have no view controller here: an element coming from one needs a
// controller made or reused for it, and the final check passes over them.
bool isExternalRole(KSLayoutRole role) {
    return role == KSLayoutRole::ExternalInactivePrimary || role == KSLayoutRole::ExternalInactiveSide;
}

// Lets the error text in beginLayoutStateTransitionWithContext be built from members that may be
// null.
std::string orNone(const std::shared_ptr<const Object>& object) {
    return object ? object->description() : "(null)";
}

} // namespace

KSSceneLayoutViewController::KSSceneLayoutViewController(std::shared_ptr<WKSDisplay> display)
    : KSSceneLayoutViewController(std::move(display), KSLayoutState::initialLayoutState()) {}

KSSceneLayoutViewController::KSSceneLayoutViewController(std::shared_ptr<WKSDisplay> display,
                                                         std::shared_ptr<KSLayoutState> initialLayoutState)
    : _display(std::move(display)), _layoutState(std::move(initialLayoutState)) {
    // The rest of the class uses _layoutState without a check; setLayoutState keeps this true by
    // refusing null.
    KS_PARAMETER_ASSERT(_layoutState);
    // Without a display the controller counts as one for the main display.
    const WKSDisplayType type = _display ? _display->type() : WKSDisplayType::Main;
    _displayLayoutTransition =
        std::make_shared<WKDisplayLayoutTransition>(type, _displayLayoutTransitionName());
    const auto& host = KSShellServices::current().base().windowHost();
    // Only a main display with a window host starts in the active interface orientation; in every
    // other case it starts in portrait.
    _displayLayoutTransition->setInterfaceOrientation(_display && _display->isMainDisplay() && host
                                                          ? host->activeInterfaceOrientation()
                                                          : TKInterfaceOrientation::Portrait);
    // The transition stays open until the home screen element has been set up and activated, so
    // both belong to one change of the display layout.
    _displayLayoutTransition->beginTransition();
    _homescreenLayoutElement = std::make_shared<WKDisplayLayoutElement>(
        type, std::string(KSSDisplayLayoutElementHomeScreenIdentifier),
        WKSDisplayLayoutElementClass::forClass<KSSDisplayLayoutElement>());
    _homescreenLayoutElement->activateWithBuilder([](WKSDisplayLayoutElement& element) {
        element.setLayoutRole(1);
        // Level 0 is lower than the level 1 that
        // layoutElementViewControllerConfigureDisplayLayoutElement gives to the other elements.
        element.setLevel(0);
        element.setFillsDisplayBounds(true);
    });
    _displayLayoutTransition->endTransition();
}

// Element controllers are released from their delegate first, then the home screen element is
// withdrawn, and the display layout transition is ended last so that the withdrawal falls before
// its end.
KSSceneLayoutViewController::~KSSceneLayoutViewController() {
    _invalidate();
    _homescreenLayoutElement->deactivate();
    _displayLayoutTransition->endTransition();
}

std::shared_ptr<KSSceneLayoutViewController> KSSceneLayoutViewController::mainDisplayLayoutViewController() {
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    return sceneManager ? sceneManager->layoutController() : nullptr;
}

void KSSceneLayoutViewController::setLayoutState(std::shared_ptr<KSLayoutState> layoutState) {
    // A null state is logged and ignored, so the state already held stays current.
    if (!layoutState) {
        KSLogCommon().error("Refusing to set no layout state on the layout controller");
        return;
    }
    _layoutState = std::move(layoutState);
}

// --- Views

void KSSceneLayoutViewController::loadView() {
    TKViewController::loadView();
    // Element views go into this container and not straight into the view, so they can be laid out
    // and measured as a group.
    _sceneContainerView = std::make_shared<TKView>(Rect{{0, 0}, view()->bounds().size});
    view()->addSubview(_sceneContainerView);
}

void KSSceneLayoutViewController::viewWillLayoutSubviews() {
    const Rect bounds = view()->bounds();
    _sceneContainerView->setBounds(bounds);
    // The container covers the view: bounds of 320 by 480 at the origin give a centre of (160,
    // 240).
    _sceneContainerView->setCenter({bounds.midX(), bounds.midY()});
}

std::shared_ptr<TKView> KSSceneLayoutViewController::sceneContainerView() {
    // Called for its effect only: it loads the view if need be, and loadView is what creates the
    // container.
    view();
    return _sceneContainerView;
}

void KSSceneLayoutViewController::_invalidate() {
    for (const auto& controller : _unionOfControllers()) {
        // The delegate goes first, so that a controller being invalidated does not call back into
        // this object, which may be in its destructor.
        controller->setDelegate(nullptr);
        controller->invalidate();
    }
}

// --- Element view controllers

std::shared_ptr<KSLayoutElementViewController>
KSSceneLayoutViewController::primaryLayoutElementController() const {
    return layoutElementControllerForLayoutRole(KSLayoutRole::Primary);
}

std::vector<std::shared_ptr<KSLayoutElementViewController>>
KSSceneLayoutViewController::layoutElementControllers() const {
    std::vector<std::shared_ptr<KSLayoutElementViewController>> controllers;
    for (const auto& [role, controller] : _layoutElementControllersByRole) {
        controllers.push_back(controller);
    }
    return controllers;
}

bool KSSceneLayoutViewController::hasVisibleElements() const {
    // Judged by the layout state and not by the controllers. During a transition this already
    // answers for the target, even while controllers of the old layout are still in place.
    return !_layoutState->elements().empty();
}

std::shared_ptr<KSLayoutElementViewController>
KSSceneLayoutViewController::layoutElementControllerForLayoutRole(KSLayoutRole role) const {
    // The maps are keyed by the name of the role, so every lookup must go through the same
    // conversion as the insertion.
    const auto found = _layoutElementControllersByRole.find(KSStringFromLayoutRole(role));
    return found == _layoutElementControllersByRole.end() ? nullptr : found->second;
}

// Looks in the controllers set aside by begin, which exist only until the transition ends; nullptr
// at other times or when the role was empty before.
std::shared_ptr<KSLayoutElementViewController>
KSSceneLayoutViewController::transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole role) const {
    if (!_previousLayoutElementControllersByRole) {
        return nullptr;
    }
    const auto found = _previousLayoutElementControllersByRole->find(KSStringFromLayoutRole(role));
    return found == _previousLayoutElementControllersByRole->end() ? nullptr : found->second;
}

namespace {

std::shared_ptr<KSLayoutElementViewController>
controllerWithElementIdentifier(const KSSceneLayoutViewController::ControllersByRole& controllers,
                                std::string_view identifier) {
    for (const auto& [role, controller] : controllers) {
        const auto& element = controller->layoutElement();
        // Controllers without an element, and elements without an identifier, never match, not
        // even an empty identifier that is searched for.
        if (element && element->identifier() && *element->identifier() == identifier) {
            return controller;
        }
    }
    return nullptr;
}

} // namespace

std::shared_ptr<KSLayoutElementViewController>
KSSceneLayoutViewController::_existingLayoutElementControllerWithElementIdentifier(
    std::string_view identifier) const {
    // Lets _addViewControllerForLayoutElementEntity notice that an element already has a
    // controller in the current set.
    return controllerWithElementIdentifier(_layoutElementControllersByRole, identifier);
}

std::shared_ptr<KSLayoutElementViewController>
KSSceneLayoutViewController::_previousLayoutElementControllerWithElementIdentifier(
    std::string_view identifier) const {
    // Lets begin find the controller to carry over by the element's identity, whatever role it had
    // before.
    return _previousLayoutElementControllersByRole
               ? controllerWithElementIdentifier(*_previousLayoutElementControllersByRole, identifier)
               : nullptr;
}

std::vector<std::shared_ptr<KSLayoutElementViewController>>
KSSceneLayoutViewController::_transitioningLayoutElementControllers() const {
    std::vector<std::shared_ptr<KSLayoutElementViewController>> controllers;
    // Outside a transition there is nothing set aside and the list is empty.
    if (_previousLayoutElementControllersByRole) {
        for (const auto& [role, controller] : *_previousLayoutElementControllersByRole) {
            controllers.push_back(controller);
        }
    }
    return controllers;
}

std::size_t
KSSceneLayoutViewController::_reusableLayoutElementControllerCountOfClass(std::string_view className) const {
    const auto found = _reusableLayoutElementControllers.find(className);
    // A class that never had a controller pooled counts as 0, the same as one whose pool has been
    // emptied.
    return found == _reusableLayoutElementControllers.end() ? 0 : found->second.size();
}

std::vector<std::shared_ptr<KSLayoutElementViewController>>
KSSceneLayoutViewController::_unionOfControllers() const {
    std::vector<std::shared_ptr<KSLayoutElementViewController>> controllers = layoutElementControllers();
    for (const auto& controller : _transitioningLayoutElementControllers()) {
        // A carried-over controller is in both sets but must be notified only once. With A and B
        // before and B and C now, the result is B and C followed by A.
        if (std::ranges::find(controllers, controller) == controllers.end()) {
            controllers.push_back(controller);
        }
    }
    return controllers;
}

bool KSSceneLayoutViewController::_isCurrentController(
    const KSLayoutElementViewController& controller) const {
    // Compares addresses, so it tells whether this very controller stays or arrives, as opposed to
    // one that is on its way out.
    return std::ranges::any_of(_layoutElementControllersByRole,
                               [&](const auto& entry) { return entry.second.get() == &controller; });
}

void KSSceneLayoutViewController::_placeAppViewControllersInDisplayModeOptionsWithAnimationFactoryCompletion(
    KSAppViewDisplayMode displayMode, std::uint64_t options, const std::shared_ptr<SWUIAnimationFactory>& animationFactory,
    std::function<void()> completion) {
    std::vector<std::shared_ptr<KSAppContainerViewController>> appViewControllers;
    for (const auto& controller : layoutElementControllers()) {
        if (auto appViewController = std::dynamic_pointer_cast<KSAppContainerViewController>(controller)) {
            appViewControllers.push_back(std::move(appViewController));
        }
    }
    // With no app container there is nobody to report back, so the completion runs here; otherwise
    // the caller would wait forever.
    if (appViewControllers.empty()) {
        if (completion) {
            completion();
        }
        return;
    }
    // The caller waits for the whole layout: its completion runs once, when the last container is done.
    auto remaining = std::make_shared<std::size_t>(appViewControllers.size());
    // The callbacks share one completion and one counter, which must outlive this call because a
    // container may finish later.
    auto shared = std::make_shared<std::function<void()>>(std::move(completion));
    for (const auto& appViewController : appViewControllers) {
        appViewController->setDisplayModeOptionsWithAnimationFactoryCompletion(
            displayMode, options, animationFactory, [remaining, shared] {
                // With three containers the counter goes 3, 2, 1, 0 and only the third callback
                // goes on. The test for 0 comes first so that a further call cannot wrap the
                // unsigned counter round.
                if (*remaining == 0 || --*remaining > 0) {
                    return;
                }
                if (*shared) {
                    (*shared)();
                }
            });
    }
}

// --- Adding and removing element view controllers

std::shared_ptr<KSLayoutElementViewController>
KSSceneLayoutViewController::_addViewControllerForLayoutElementEntity(
    const std::shared_ptr<KSLayoutElement>& element, const std::shared_ptr<KSWorkspaceEntity>& entity) {
    // The element names its controller class, and that name selects both the factory and the reuse
    // pool.
    const std::string className = element->viewControllerClass();
    const auto factory = KSLayoutElementViewController::factoryForClass(className);
    if (!entity) {
        RaiseInternalInconsistency("no entity for element: " + element->description());
    }
    if (!factory) {
        RaiseInternalInconsistency("no view controller class for element: " + element->description());
    }
    // During begin the current map starts empty, so a match here means that the same identifier
    // was already given a controller in this pass, under another role.
    if (element->identifier() &&
        _existingLayoutElementControllerWithElementIdentifier(*element->identifier())) {
        RaiseInternalInconsistency("can't add a scene controller when we already have one");
    }
    // A pooled controller is preferred; the factory runs only when the pool for the class has
    // none.
    std::shared_ptr<KSLayoutElementViewController> controller =
        _dequeueLayoutElementControllerForReuseOfClass(className);
    if (!controller) {
        controller = factory(_display);
    }
    _addLayoutElementViewControllerForLayoutElementEntity(controller, element, entity);
    return controller;
}

void KSSceneLayoutViewController::_addLayoutElementViewControllerForLayoutElementEntity(
    const std::shared_ptr<KSLayoutElementViewController>& controller,
    const std::shared_ptr<KSLayoutElement>& element, const std::shared_ptr<KSWorkspaceEntity>& entity) {
    if (!controller) {
        return;
    }
    // The delegate is in place before configuring, so the controller can already turn to it while
    // it takes in the new element.
    controller->setDelegate(sharedFromThis<KSSceneLayoutViewController>());
    controller->configureWithEntityForElementLayoutState(entity, element, _layoutState);
    const auto self = sharedFromThis<KSSceneLayoutViewController>();
    // A controller carried over from the old layout is already a child and keeps its view where it
    // is; only a new or pooled one is inserted.
    if (controller->parentViewController() != self) {
        const auto container = sceneContainerView();
        // Hidden until the transition ends, when the common cleanup shows all current container
        // views.
        controller->view()->setHidden(true);
        // The order matters for containment: the child is added first, then its view, and only
        // then is it told that the move is complete.
        addChildViewController(controller);
        container->addSubview(controller->view());
        controller->didMoveToParentViewController(self);
        container->setNeedsLayout();
    }
    // Filed under the element's new role. An application that moves from primary to side keeps its
    // controller, which is now found under the side role.
    _layoutElementControllersByRole[KSStringFromLayoutRole(element->layoutRole())] = controller;
}

void KSSceneLayoutViewController::_cleanupDisappearedLayoutElementController(
    const std::shared_ptr<KSLayoutElementViewController>& controller) {
    if (!controller) {
        RaiseInternalInconsistency("you're trying to clean up a non-existent VC");
    }
    // Decides the two ways out: a reusable controller is pooled and reset, any other is
    // invalidated for good.
    const bool reusable = controller->supportsReuse();
    if (reusable) {
        _enqueueLayoutViewControllerForReuse(controller);
    }
    // A controller that is not a child here has no view to take out, so the removal steps are
    // skipped.
    if (controller->parentViewController().get() == this) {
        // The begin and end calls enclose the removal, so the child sees a complete disappearance,
        // without animation.
        controller->beginAppearanceTransitionAnimated(false, false);
        controller->willMoveToParentViewController(nullptr);
        // Avoids loading a view merely to remove it.
        if (const auto view = controller->viewIfLoaded()) {
            view->removeFromSuperview();
        }
        controller->removeFromParentViewController();
        controller->endAppearanceTransition();
    }
    // Cleared for pooled controllers too; _addLayoutElementViewControllerForLayoutElementEntity
    // sets it again on reuse.
    controller->setDelegate(nullptr);
    if (reusable) {
        controller->prepareForReuse();
    } else {
        controller->invalidate();
    }
}

void KSSceneLayoutViewController::_enqueueLayoutViewControllerForReuse(
    const std::shared_ptr<KSLayoutElementViewController>& controller) {
    // Pooled under className(), while the lookup uses the element's viewControllerClass(). Reuse
    // works only where the two names are the same.
    auto& pool = _reusableLayoutElementControllers[controller->className()];
    // A controller pooled twice would later be handed out for two elements at once.
    if (std::ranges::find(pool, controller) == pool.end()) {
        pool.push_back(controller);
    }
}

std::shared_ptr<KSLayoutElementViewController>
KSSceneLayoutViewController::_dequeueLayoutElementControllerForReuseOfClass(std::string_view className) {
    const auto found = _reusableLayoutElementControllers.find(className);
    if (found == _reusableLayoutElementControllers.end() || found->second.empty()) {
        return nullptr;
    }
    // The controller pooled last is taken first. Its slot is removed at once, so nobody else can
    // get it; the emptied pool stays in the map, which is why emptiness is tested above.
    std::shared_ptr<KSLayoutElementViewController> controller = std::move(found->second.back());
    found->second.pop_back();
    return controller;
}

// --- Layout transitions

void KSSceneLayoutViewController::beginLayoutStateTransitionWithContext(
    const std::shared_ptr<KSWorkspaceTransitionContext>& context) {
    // Replaces the current state with the context's and prepares the controllers for it. All
    // problems with the arguments and with an unfinished transition are raised before the state is
    // switched.
    if (!context) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: context");
    }
    // Anything left from an earlier transition means that it was not ended. Going on would
    // overwrite the controllers set aside and lose the way back to the old state.
    if (_context || _transitioningFrom || _transitioningTo || _previousLayoutElementControllersByRole) {
        RaiseInternalInconsistency(
            "unexpected state at beginLayoutStateTransition : requestedContext=" + context->description() +
            " currentContext=" + orNone(_context) + " fromState=" + orNone(_transitioningFrom) +
            " toState=" + orNone(_transitioningTo) + " previousControllersByRole=" +
            std::to_string(_previousLayoutElementControllersByRole
                               ? _previousLayoutElementControllersByRole->size()
                               : 0));
    }
    if (const auto request =
            std::dynamic_pointer_cast<KSMainWorkspaceTransitionRequest>(context->request())) {
        // A source without a reason gives an empty string, which replaces the reason of an earlier
        // transition. A request of another kind leaves the reason alone.
        const auto reason =
            KSDisplayLayoutTransitionReasonForActivationSource(static_cast<std::int64_t>(request->source()));
        _displayLayoutTransition->setTransitionReason(reason ? std::string(*reason) : std::string());
    }
    const std::shared_ptr<KSLayoutState> target = context->layoutState();
    if (!target) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: [context layoutState]");
    }
    // Set before the display layout transition opens, so that it starts with the target's
    // orientation.
    _displayLayoutTransition->setInterfaceOrientation(target->interfaceOrientation());
    _displayLayoutTransition->beginTransition();

    // The result is not used. The call has to come before setLayoutState, while
    // originalLayoutStateForTransitionContext still answers with the old state.
    context->previousLayoutState();
    _context = context;
    _transitioningFrom = _layoutState;
    _transitioningTo = target;
    // From here on the target is the current state, and frames, orientation and visibility are
    // worked out from it although the transition has only begun.
    setLayoutState(target);

    _previousLayoutElementControllersByRole = std::move(_layoutElementControllersByRole);
    // A map that has been moved from need not be empty, so it is cleared explicitly before the new
    // controllers are filed.
    _layoutElementControllersByRole.clear();

    const std::shared_ptr<KSLayoutState> start = _transitioningFrom;
    // Goes through the target by role; roles without an element are left empty, and their old
    // controllers stay among those set aside.
    KSEnumerateLocalLayoutRoles([&](KSLayoutRole role) {
        const auto element = target->elementWithRole(role);
        if (!element) {
            return;
        }
        const std::string identifier = element->identifier().value_or(std::string());
        const auto entity = context->entityForIdentifier(identifier);
        // Each element of the target must have its entity in the context, since the controller is
        // configured with both.
        if (!entity) {
            RaiseInternalInconsistency("no entity present for element " + element->description());
        }
        const auto startElement = start->elementWithIdentifier(identifier);
        // An element that was already shown here keeps its controller, even in a new role. One
        // that comes from an external role had none, so it is treated like a newcomer.
        if (startElement && !isExternalRole(startElement->layoutRole())) {
            const auto controller = _previousLayoutElementControllerWithElementIdentifier(identifier);
            // A local element of the old state without a controller contradicts the check made at
            // the end of every transition.
            if (!controller) {
                RaiseInternalInconsistency("need the old view controller for " + element->description());
            }
            _addLayoutElementViewControllerForLayoutElementEntity(controller, element, entity);
        } else {
            _addViewControllerForLayoutElementEntity(element, entity);
        }
    });

    for (const auto& controller : _unionOfControllers()) {
        // True for newcomers and for controllers that stay; false only for those that leave.
        const bool appearing = _isCurrentController(*controller);
        controller->willBeginTransitionToVisible(appearing);
        if (appearing) {
            // Leaving views keep their old orientation, while the others take the target's at
            // once.
            controller->containerView()->setOrientation(_layoutOrientation());
        }
        const auto& element = controller->layoutElement();
        const auto identifier = element && element->identifier() ? *element->identifier() : std::string();
        const auto from = element ? start->elementWithIdentifier(identifier) : nullptr;
        const auto to = element ? target->elementWithIdentifier(identifier) : nullptr;
        // Both exist only for an element present before and after. A newcomer has no old element
        // and a leaving one has no new element, so neither counts as a change of presentation.
        if (from && to &&
            _presentationChangesSignificantlyOnTransitioningFromLayoutElementToLayoutElement(*from, *to)) {
            _layoutElementViewControllerTransitioningFromLayoutElementToLayoutElement(*controller, from, to);
        }
    }
    _configureVisibilityForCurrentLayoutState();
    // Done inside the open display layout transition, so the home screen element changes together
    // with the rest.
    _updateHomeScreenElement();
}

void KSSceneLayoutViewController::endLayoutStateTransitionForContext(
    const std::shared_ptr<KSWorkspaceTransitionContext>& context) {
    // Success needs no more than the common part, because begin already made the target state and
    // its controllers current.
    _doCommonCleanupUponEndingLayoutTransitionWithContext(context);
}

void KSSceneLayoutViewController::_doCommonCleanupUponEndingLayoutTransitionWithContext(
    const std::shared_ptr<KSWorkspaceTransitionContext>&) {
    // Serves both endings. Called after success the current map holds the target's controllers;
    // called after failure it holds the old ones again. Raises when no transition is under way.
    if (!_isCurrentlyTransitioning()) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: [self _isCurrentlyTransitioning]");
    }
    // Both are cleared before the views are placed and the controllers are told, so
    // _isCurrentlyRotating answers false to whatever they ask from here on.
    _transitioningFrom = nullptr;
    _transitioningTo = nullptr;
    for (const auto& [role, controller] : _layoutElementControllersByRole) {
        const auto view = controller->containerView();
        view->setOrientation(_layoutOrientation());
        // Shows the views that were hidden when they were inserted.
        view->setHidden(false);
        const auto& element = controller->layoutElement();
        // Every current controller was configured with an element when it was filed, so a missing
        // one is treated as a broken state.
        if (!element) {
            RaiseInternalInconsistency("something has gone horribly wrong");
        }
        if (_shouldRepositionViewAfterTransition(*view)) {
            // The transform left by an animation is undone before the frame is set, so the frame
            // applies to an unturned view.
            view->setTransform(AffineTransform::identity());
            view->setFrame(referenceFrameForIdentifierInLayoutState(
                element->identifier().value_or(std::string()), _layoutState));
        }
        if (_shouldAdjustViewAffordancesAfterTransition(*view)) {
            view->setDimmingLevel(dimmingLevelForElementInLayout(*element, *_layoutState));
        }
    }
    // The old controllers are still held at this point, so the ones that leave are told too, with
    // false.
    for (const auto& controller : _unionOfControllers()) {
        controller->didEndTransitionToVisible(_isCurrentController(*controller));
    }
    for (const auto& controller : _transitioningLayoutElementControllers()) {
        // Controllers that stay are in both maps and must survive; only those found in the old one
        // alone are retired.
        if (!_isCurrentController(*controller)) {
            _cleanupDisappearedLayoutElementController(controller);
        }
    }
    // Dropped only after the two loops above, which read it; the next begin insists that it is
    // gone.
    _previousLayoutElementControllersByRole.reset();
    // Must come after the views have been shown, turned and placed, as it raises on a hidden view
    // or a wrong orientation.
    _verifyLayoutElementControllersAreValidForCurrentLayoutState();
    _configureVisibilityForCurrentLayoutState();
    _context = nullptr;
    _updateHomeScreenElement();
    // Taken from the state that is now current: the target after success, the old state after a
    // failure.
    _displayLayoutTransition->setInterfaceOrientation(_layoutState->interfaceOrientation());
    _displayLayoutTransition->endTransition();
    // The container does not exist before the view has been loaded.
    if (_sceneContainerView) {
        _sceneContainerView->setNeedsLayout();
    }
}

void KSSceneLayoutViewController::endLayoutStateTransitionForFailedTransactionWithContext(
    const std::shared_ptr<KSWorkspaceTransitionContext>& context) {
    if (!_isCurrentlyTransitioning()) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: [self _isCurrentlyTransitioning]");
    }
    // Goes back first, because the common cleanup places the views and checks the controllers
    // against the current state.
    setLayoutState(_transitioningFrom);
    const std::vector<std::shared_ptr<KSLayoutElementViewController>> previous =
        _transitioningLayoutElementControllers();
    for (const auto& controller : layoutElementControllers()) {
        // These controllers were brought in for the target alone. The common cleanup retires only
        // controllers from the old map, so they have to go here, before the current map is
        // replaced.
        if (std::ranges::find(previous, controller) == previous.end()) {
            _cleanupDisappearedLayoutElementController(controller);
        }
    }
    // Copied and not moved, since the common cleanup still reads the old map. With both maps
    // equal, every old controller counts as current there and none is retired.
    _layoutElementControllersByRole = *_previousLayoutElementControllersByRole;
    _doCommonCleanupUponEndingLayoutTransitionWithContext(context);
}

void KSSceneLayoutViewController::updateLayoutStateWithContext(
    const std::shared_ptr<KSWorkspaceTransitionContext>& context) {
    // Both halves run back to back, so views jump to the new layout with no animation in between.
    beginLayoutStateTransitionWithContext(context);
    endLayoutStateTransitionForContext(context);
}

void KSSceneLayoutViewController::_configureVisibilityForCurrentLayoutState() {
    const bool hasElements = hasVisibleElements();
    // A transition to an empty layout is not reported while it runs, because the leaving elements
    // are still in place. A layout with elements is reported at once.
    if (!hasElements && _isCurrentlyTransitioning()) {
        return;
    }
    if (const auto delegate = this->delegate()) {
        delegate->sceneLayoutControllerNoteHasVisibleElements(sharedFromThis<KSSceneLayoutViewController>(),
                                                              hasElements);
    }
}

void KSSceneLayoutViewController::_verifyLayoutElementControllersAreValidForCurrentLayoutState() const {
    // Checks in both directions: every local element has a fitting controller, and no controller
    // is left without an element.
    std::size_t localElements = 0;
    bool valid = true;
    for (const auto& element : _layoutState->elements()) {
        if (isExternalRole(element->layoutRole())) {
            continue;
        }
        ++localElements;
        const auto controller = layoutElementControllerForLayoutRole(element->layoutRole());
        // A view that was never loaded, or is not an element container, counts as a failure, and
        // the check itself loads nothing.
        const auto view =
            controller ? std::dynamic_pointer_cast<KSLayoutElementContainerView>(controller->viewIfLoaded())
                       : nullptr;
        // The element in the controller must be the same one as in the state; the match on the
        // role alone could be an older element.
        valid = valid && view && !view->isHidden() && controller->layoutElement() &&
                element->hasSameIdentityAsElement(*controller->layoutElement()) &&
                view->orientation() == _layoutState->interfaceOrientation();
    }
    // The count finds leftovers: with two valid elements and three filed controllers the loop
    // passes, but 2 != 3 raises.
    if (!valid || localElements != _layoutElementControllersByRole.size()) {
        RaiseInternalInconsistency("current scene controllers do not match current layout state");
    }
}

void KSSceneLayoutViewController::_updateHomeScreenElement() {
    // The home screen element is active exactly while the current layout state has no elements.
    if (hasVisibleElements()) {
        _homescreenLayoutElement->deactivate();
    } else {
        _homescreenLayoutElement->activate();
    }
}

bool KSSceneLayoutViewController::
    _presentationChangesSignificantlyOnTransitioningFromLayoutElementToLayoutElement(
        const KSLayoutElement& from, const KSLayoutElement& to) const {
    if (!_isCurrentlyTransitioning()) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: [self _isCurrentlyTransitioning]");
    }
    // Any inequality between the two elements counts as significant here.
    return !from.isEqual(to);
}

std::int64_t KSSceneLayoutViewController::dimmingLevelForElementInLayout(const KSLayoutElement& element,
                                                                          const KSLayoutState&) const {
    // Only the breadcrumb element is dimmed, at level 1; the layout plays no part in the choice.
    return element.layoutRole() == KSLayoutRole::Breadcrumb ? 1 : 0;
}

// --- Orientation

TKInterfaceOrientation KSSceneLayoutViewController::_layoutOrientation() const {
    // During a transition this is already the target's orientation;
    // _transitioningFromLayoutOrientation still has the old one.
    return _layoutState->interfaceOrientation();
}

TKInterfaceOrientation KSSceneLayoutViewController::_transitioningFromLayoutOrientation() const {
    // Unknown stands for no transition under way.
    return _transitioningFrom ? _transitioningFrom->interfaceOrientation() : TKInterfaceOrientation::Unknown;
}

TKInterfaceOrientation KSSceneLayoutViewController::_transitioningToLayoutOrientation() const {
    return _transitioningTo ? _transitioningTo->interfaceOrientation() : TKInterfaceOrientation::Unknown;
}

bool KSSceneLayoutViewController::_isCurrentlyRotating() const {
    // Outside a transition both sides are Unknown and thus equal, so the answer is false.
    return _transitioningFromLayoutOrientation() != _transitioningToLayoutOrientation();
}

TKInterfaceOrientation KSSceneLayoutViewController::layoutOrientationForInterfaceOrientation(
    TKInterfaceOrientation orientation) const {
    // An orientation the layout will not rotate to is answered with the one it has now.
    return shouldRotateToLayoutOrientation(orientation) ? orientation : _layoutOrientation();
}

// --- Reference geometry

Rect KSSceneLayoutViewController::referenceFrameForEntity(const KSWorkspaceEntity& entity) const {
    // The forms without a state use the current one, which during a transition is the target.
    return referenceFrameForEntityInLayoutState(entity, _layoutState);
}

Rect KSSceneLayoutViewController::referenceBoundsForEntity(const KSWorkspaceEntity& entity) const {
    return referenceBoundsForEntityInLayoutState(entity, _layoutState);
}

Rect KSSceneLayoutViewController::referenceFrameForEntityInLayoutState(
    const KSWorkspaceEntity&, const std::shared_ptr<KSLayoutState>&) const {
    // Neither the entity nor the state matters here: each element fills the whole display, in its
    // reference bounds. Without a display the rectangle is empty.
    return _display ? _display->referenceBounds() : Rect{};
}

Rect KSSceneLayoutViewController::referenceFrameForIdentifierInLayoutState(
    std::string_view, const std::shared_ptr<KSLayoutState>&) const {
    // This is the frame that views get at the end of a transition, that animation wrappers start
    // from and that is published for the element.
    return _display ? _display->referenceBounds() : Rect{};
}

Rect KSSceneLayoutViewController::referenceBoundsForEntityInLayoutState(
    const KSWorkspaceEntity&, const std::shared_ptr<KSLayoutState>&) const {
    return _display ? _display->referenceBounds() : Rect{};
}

Rect KSSceneLayoutViewController::referenceBoundsForIdentifierInLayoutState(
    std::string_view, const std::shared_ptr<KSLayoutState>&) const {
    return _display ? _display->referenceBounds() : Rect{};
}

std::shared_ptr<KSAppView> KSSceneLayoutViewController::appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(
    const std::shared_ptr<KSApplication>& application, KSLayoutRole role, const KSLayoutContext& context,
    const KSAppViewHostRequester* requester) {
    // The size is the one in reference space and is not swapped for landscape; the orientation is
    // passed beside it. Without a requester this controller itself stands as the host requester.
    return KSAppView::make(application, referenceSizeForRoleWithLayoutContext(role, context),
                           context.interfaceOrientation(), _display, requester ? requester : this);
}

Size KSSceneLayoutViewController::referenceSizeForRoleWithLayoutContext(KSLayoutRole,
                                                                         const KSLayoutContext&) const {
    return _display ? _display->referenceBounds().size : Size{};
}

std::shared_ptr<KSSceneLayoutCoordinateSpace> KSSceneLayoutViewController::coordinateSpace() const {
    // A layout state also serves as a layout context, so the current state supplies the
    // orientation.
    return coordinateSpaceForLayoutContext(*_layoutState);
}

std::shared_ptr<KSSceneLayoutCoordinateSpace>
KSSceneLayoutViewController::coordinateSpaceForLayoutContext(const KSLayoutContext& context) const {
    return coordinateSpaceForInterfaceOrientation(context.interfaceOrientation());
}

std::shared_ptr<KSSceneLayoutCoordinateSpace>
KSSceneLayoutViewController::coordinateSpaceForInterfaceOrientation(
    TKInterfaceOrientation orientation) const {
    // Without a display the space has empty reference bounds.
    return KSSceneLayoutCoordinateSpace::coordinateSpaceForInterfaceOrientation(
        orientation, _display ? _display->referenceBounds() : Rect{});
}

// --- Animation wrappers

std::shared_ptr<KSSceneLayoutAnimationWrapperView>
KSSceneLayoutViewController::animationWrapperViewForLayoutStateRoleMaskInterfaceOrientation(
    const std::shared_ptr<KSLayoutState>& layoutState, KSLayoutRoleMask roleMask, TKInterfaceOrientation orientation) {
    // Builds a copy of one layout state for an animation, which is possible only during a
    // transition. Frames are given in reference space, so each is converted from portrait into the
    // orientation asked for.
    KS_PARAMETER_ASSERT(_isCurrentlyTransitioning());
    KS_PARAMETER_ASSERT(layoutState != nullptr);
    const auto portrait = coordinateSpaceForInterfaceOrientation(TKInterfaceOrientation::Portrait);
    const auto turned = coordinateSpaceForInterfaceOrientation(orientation);
    auto wrapper = std::make_shared<KSSceneLayoutAnimationWrapperView>(
        portrait->convertRectToCoordinateSpace(sceneContainerView()->bounds(), turned.get()));
    // Must be set before any element wrapper is added, because an element wrapper reads it when it
    // moves into this view.
    wrapper->setReferenceOrientation(orientation);
    wrapper->setLayoutOrientation(layoutState->interfaceOrientation());
    KSEnumerateLayoutRoles([&](KSLayoutRole role) {
        if (!KSLayoutRoleMaskContainsRole(roleMask, role)) return;
        const auto element = layoutState->elementWithRole(role);
        const auto elementWrapper = element ? _animationWrapperViewForElementLayoutState(element, layoutState) : nullptr;
        // An element without an application has no wrapper, and one without an identifier has no
        // frame to look up; both are left out of the copy.
        if (!elementWrapper || !element->identifier()) return;
        // Replaces the frame the element wrapper took from its app view.
        elementWrapper->setFrame(portrait->convertRectToCoordinateSpace(
            referenceFrameForIdentifierInLayoutState(*element->identifier(), layoutState), turned.get()));
        wrapper->addSubview(elementWrapper);
    });
    return wrapper;
}

std::shared_ptr<KSSceneLayoutAnimationWrapperView>
KSSceneLayoutViewController::animationWrapperViewForLayoutStateInterfaceOrientation(
    const std::shared_ptr<KSLayoutState>& layoutState, TKInterfaceOrientation orientation) {
    // The external roles are not in the mask, so their elements do not appear in the copy.
    const KSLayoutRoleMask mask = KSLayoutRoleMaskForRole(KSLayoutRole::Breadcrumb) |
                                  KSLayoutRoleMaskForRole(KSLayoutRole::Primary) |
                                  KSLayoutRoleMaskForRole(KSLayoutRole::Side);
    return animationWrapperViewForLayoutStateRoleMaskInterfaceOrientation(layoutState, mask, orientation);
}

std::shared_ptr<KSSceneLayoutElementAnimationWrapperView>
KSSceneLayoutViewController::_animationWrapperViewForElementLayoutState(const std::shared_ptr<KSLayoutElement>& element,
                                                                       const std::shared_ptr<KSLayoutState>& layoutState) {
    const auto entity = std::dynamic_pointer_cast<KSWorkspaceApplication>(element->workspaceEntity());
    // Only elements that stand for an application can be copied; for others the caller receives
    // nullptr and skips them.
    if (!entity || !entity->application()) return nullptr;
    // The copy is hosted for a requester of its own, so that it is told apart from the views this
    // controller hosts itself.
    auto appView = appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(
        entity->application(), element->layoutRole(), *layoutState, &_animationWrapperRequester);
    if (!appView) return nullptr;
    return KSSceneLayoutElementAnimationWrapperView::withLayoutElementAppViewAdornmentView(
        element, std::move(appView),
        adornmentViewForApplicationInLayoutRoleWithLayoutContext(entity->application(), element->layoutRole(),
                                                                 *layoutState));
}

// --- Animations

std::shared_ptr<KSUIAnimationController> KSSceneLayoutViewController::animationControllerForTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    if (!request) {
        return nullptr;
    }
    // This animation moves nothing: its block reports success as soon as it runs, and there are no
    // settings.
    return std::make_shared<KSUIBlockAnimationController>(
        request, nullptr,
        [](const std::shared_ptr<KSWorkspaceTransitionRequest>&,
           const std::shared_ptr<const SWAnimationSettings>&,
           std::function<void(bool)> completion) { completion(true); });
}

// --- Publication

void KSSceneLayoutViewController::layoutElementViewControllerConfigureDisplayLayoutElement(
    KSLayoutElementViewController& controller, KSSDisplayLayoutElement& displayLayoutElement) {
    // Fills in what is published about an element. The role comes from the current state and not
    // from the controller's own element.
    const auto& element = controller.layoutElement();
    if (!element || !element->identifier()) {
        return;
    }
    const auto current = _layoutState->elementWithIdentifier(*element->identifier());
    // The element of a controller that is leaving is not in the current state any more, so what
    // was published for it stays unchanged.
    if (!current) {
        return;
    }
    displayLayoutElement.setLayoutRole(KSDisplayLayoutRoleForLayoutRole(current->layoutRole()));
    displayLayoutElement.setReferenceFrame(
        referenceFrameForIdentifierInLayoutState(*element->identifier(), _layoutState));
    displayLayoutElement.setLevel(1);
}

// --- KSWorkspaceTransitionLayoutDelegate

std::shared_ptr<KSLayoutState>
KSSceneLayoutViewController::layoutStateForTransitionContext(KSWorkspaceTransitionContext& context) {
    // The new state is derived from the current one, so the context must ask before begin has
    // switched to the target.
    return _layoutState->layoutStateForTransitionContext(context);
}

std::shared_ptr<KSLayoutState>
KSSceneLayoutViewController::originalLayoutStateForTransitionContext(const KSWorkspaceTransitionContext&) {
    // This is the original state only until begin makes the target current, which is why begin has
    // the context ask for it beforehand.
    return _layoutState;
}

Rect KSSceneLayoutViewController::transitionContextReferenceFrameForEntity(
    const KSWorkspaceTransitionContext& context, const KSWorkspaceEntity& entity) {
    // The cast is there because layoutState() cannot be called on a const context.
    return referenceFrameForEntityInLayoutState(
        entity, const_cast<KSWorkspaceTransitionContext&>(context).layoutState());
}

// --- Description

SWDescriptionBuilder
KSSceneLayoutViewController::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendObjectWithNameSkipIfNil(_display, "display", true);
        builder.appendBoolWithName(_isCurrentlyTransitioning(), "transitioning");
        // Turns a map of controllers into one of their descriptions under the same role names, for
        // the current and the previous set alike.
        const auto sectionOf = [](const ControllersByRole& controllers) {
            Value::Dictionary dictionary;
            for (const auto& [role, controller] : controllers) {
                dictionary[role] = Value(controller->description());
            }
            return dictionary;
        };
        builder.appendDictionarySectionWithNameSkipIfEmpty(sectionOf(_layoutElementControllersByRole),
                                                           "layoutElementControllers", true);
        if (_previousLayoutElementControllersByRole) {
            builder.appendDictionarySectionWithNameSkipIfEmpty(
                sectionOf(*_previousLayoutElementControllersByRole), "previousLayoutElementControllers",
                true);
        }
        for (const auto& [className, pool] : _reusableLayoutElementControllers) {
            builder.appendIntegerWithName(static_cast<std::int64_t>(pool.size()),
                                          "reusableLayoutElementControllerCountOfClass:" + className);
        }
        // During a transition _layoutState equals the target, so the two ends are listed instead
        // of it.
        if (_isCurrentlyTransitioning()) {
            builder.appendObjectWithName(_transitioningFrom, "transitioningFromLayout");
            builder.appendObjectWithName(_transitioningTo, "transitioningToLayout");
        } else {
            builder.appendObjectWithName(_layoutState, "layoutState");
        }
    });
    return builder;
}
