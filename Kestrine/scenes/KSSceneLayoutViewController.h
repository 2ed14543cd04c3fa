#pragma once

#include "scenes/KSAnimationWrapperHostRequester.h"
#include "scenes/KSAppView.h"
#include "scenes/KSDisplayLayoutContext.h"
#include "scenes/KSLayoutElementViewController.h"
#include "scenes/KSLayoutRole.h"
#include "workspace/KSWorkspaceTransitionLayoutDelegate.h"

#include "graphics/InterfaceOrientation.h"
#include "sillwork/SWDescriptionProviding.h"
#include "toolkit/TKViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class KSApplication;
class KSLayoutContext;
class KSLayoutElement;
class KSLayoutElementAdornmentView;
class KSLayoutState;
class KSSceneLayoutAnimationWrapperView;
class KSSceneLayoutElementAnimationWrapperView;
class KSSceneLayoutViewController;
class KSUIAnimationController;
class SWUIAnimationFactory;
class KSWorkspaceEntity;
class KSWorkspaceTransitionContext;
class KSWorkspaceTransitionRequest;
class TKView;
class WKDisplayLayoutElement;
class WKDisplayLayoutTransition;
class WKSDisplay;
class KSSceneLayoutCoordinateSpace;

// Told when the display starts or stops having something to show.
class KSSceneLayoutViewControllerDelegate {
public:
    virtual ~KSSceneLayoutViewControllerDelegate() = default;
    virtual void sceneLayoutControllerNoteHasVisibleElements(
        const std::shared_ptr<KSSceneLayoutViewController>& controller, bool hasVisibleElements) = 0;
};

// Realises a display's layout state as views: one element view controller
// per element in a local role (breadcrumb, primary, side), of the class the
// element names, kept under the role's string form, moved from one state to
// the next as layout transitions begin and end, and pooled by class for
// reuse. It publishes the home screen to the display's layout while the
// state is empty (each element view controller publishes its own element),
// answers the workspace's layout questions and hands out coordinate spaces
// per interface orientation. One per display, made by the display's scene
// manager. Main thread only.
class KSSceneLayoutViewController : public TKViewController,
                                    public KSLayoutElementViewControllerDelegate,
                                    public KSAppViewHostRequester,
                                    public KSDisplayLayoutContext,
                                    public KSWorkspaceTransitionLayoutDelegate,
                                    public SWDescriptionProviding {
public:
    using ControllersByRole =
        std::map<std::string, std::shared_ptr<KSLayoutElementViewController>, std::less<>>;

    // Publishes the home screen as showing; starts from an empty plain layout state.
    explicit KSSceneLayoutViewController(std::shared_ptr<WKSDisplay> display);
    ~KSSceneLayoutViewController() override;

    // The layout controller of the main display's scene manager.
    static std::shared_ptr<KSSceneLayoutViewController> mainDisplayLayoutViewController();

    std::shared_ptr<WKSDisplay> display() const override { return _display; }
    // During a transition already the target state.
    std::shared_ptr<KSLayoutState> layoutState() override { return _layoutState; }
    const std::shared_ptr<KSLayoutState>& layoutState() const { return _layoutState; }
    // nullptr is refused.
    virtual void setLayoutState(std::shared_ptr<KSLayoutState> layoutState);

    std::shared_ptr<KSSceneLayoutViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSSceneLayoutViewControllerDelegate>& delegate) {
        _delegate = delegate;
    }

    bool isUserResizing() const { return _userResizing; }
    void setUserResizing(bool resizing) { _userResizing = resizing; }

    // --- Views
    void loadView() override;
    void viewWillLayoutSubviews() override;
    bool shouldAutorotate() const override { return false; }
    TKInterfaceOrientationMask supportedInterfaceOrientations() const override {
        return TKInterfaceOrientationMaskPortrait;
    }
    // Where every element view is placed; loads the view first.
    std::shared_ptr<TKView> sceneContainerView();
    // Each controller of either role dictionary loses its delegate and is invalidated.
    void _invalidate();

    // --- Element view controllers
    std::shared_ptr<KSLayoutElementViewController> primaryLayoutElementController() const;
    std::vector<std::shared_ptr<KSLayoutElementViewController>> layoutElementControllers() const;
    const ControllersByRole& layoutElementControllersByRole() const {
        return _layoutElementControllersByRole;
    }
    bool hasVisibleElements() const;
    std::shared_ptr<KSLayoutElementViewController>
    layoutElementControllerForLayoutRole(KSLayoutRole role) const;
    std::shared_ptr<KSLayoutElementViewController>
    transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole role) const;
    std::vector<std::shared_ptr<KSLayoutElementViewController>>
    _transitioningLayoutElementControllers() const;

    // --- App views
    // A new app view of the application, sized for the role in the layout
    // context and turned to its orientation, with `requester` as its owner
    // (this controller when nullptr).
    virtual std::shared_ptr<KSAppView>
    appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(const std::shared_ptr<KSApplication>& application,
                                                                   KSLayoutRole role, const KSLayoutContext& context,
                                                                   const KSAppViewHostRequester* requester);
    std::shared_ptr<KSAppView>
    appViewForApplicationInLayoutRoleWithLayoutContext(const std::shared_ptr<KSApplication>& application,
                                                       KSLayoutRole role, const KSLayoutContext& context) {
        return appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(application, role, context, this);
    }
    // As the owner of app views: the class name, priority 2.
    std::string appViewRequesterIdentifier(const KSAppView&) const override { return _displayLayoutTransitionName(); }
    std::int64_t appViewRequesterPriority(const KSAppView&) const override { return 2; }

    // --- Layout transitions
    virtual void
    beginLayoutStateTransitionWithContext(const std::shared_ptr<KSWorkspaceTransitionContext>& context);
    void endLayoutStateTransitionForContext(const std::shared_ptr<KSWorkspaceTransitionContext>& context);
    // The start state comes back.
    void endLayoutStateTransitionForFailedTransactionWithContext(
        const std::shared_ptr<KSWorkspaceTransitionContext>& context);
    // Begins and at once ends a transition.
    void updateLayoutStateWithContext(const std::shared_ptr<KSWorkspaceTransitionContext>& context);
    const std::shared_ptr<KSLayoutState>& _transitioningFromLayoutState() const { return _transitioningFrom; }
    const std::shared_ptr<KSLayoutState>& _transitioningToLayoutState() const { return _transitioningTo; }
    const std::shared_ptr<KSWorkspaceTransitionContext>& _transitionContext() const { return _context; }
    bool _isCurrentlyTransitioning() const { return _transitioningFrom && _transitioningTo; }

    // --- Orientation
    TKInterfaceOrientation _layoutOrientation() const;
    TKInterfaceOrientation
    layoutOrientationForInterfaceOrientation(TKInterfaceOrientation orientation) const;

    // --- Reference geometry, in the display's portrait reference space
    Rect referenceFrameForEntity(const KSWorkspaceEntity& entity) const;
    Rect referenceBoundsForEntity(const KSWorkspaceEntity& entity) const;
    virtual Rect
    referenceFrameForEntityInLayoutState(const KSWorkspaceEntity& entity,
                                         const std::shared_ptr<KSLayoutState>& layoutState) const;
    virtual Rect
    referenceFrameForIdentifierInLayoutState(std::string_view identifier,
                                             const std::shared_ptr<KSLayoutState>& layoutState) const;
    virtual Rect
    referenceBoundsForEntityInLayoutState(const KSWorkspaceEntity& entity,
                                          const std::shared_ptr<KSLayoutState>& layoutState) const;
    virtual Rect
    referenceBoundsForIdentifierInLayoutState(std::string_view identifier,
                                              const std::shared_ptr<KSLayoutState>& layoutState) const;
    virtual Size referenceSizeForRoleWithLayoutContext(KSLayoutRole role,
                                                        const KSLayoutContext& context) const;
    std::shared_ptr<KSSceneLayoutCoordinateSpace> coordinateSpace() const;
    std::shared_ptr<KSSceneLayoutCoordinateSpace>
    coordinateSpaceForLayoutContext(const KSLayoutContext& context) const;
    std::shared_ptr<KSSceneLayoutCoordinateSpace>
    coordinateSpaceForInterfaceOrientation(TKInterfaceOrientation orientation) const;

    // --- Animation wrappers: copies of a layout state's elements for an
    // animation, with fresh app views; only while a layout transition runs.
    // `roleMask` holds 1 << role of the roles to show.
    std::shared_ptr<KSSceneLayoutAnimationWrapperView>
    animationWrapperViewForLayoutStateRoleMaskInterfaceOrientation(const std::shared_ptr<KSLayoutState>& layoutState,
                                                                   KSLayoutRoleMask roleMask,
                                                                   TKInterfaceOrientation orientation);
    // Breadcrumb, primary and side.
    std::shared_ptr<KSSceneLayoutAnimationWrapperView>
    animationWrapperViewForLayoutStateInterfaceOrientation(const std::shared_ptr<KSLayoutState>& layoutState,
                                                           TKInterfaceOrientation orientation);
    // nullptr for an element that is not an application.
    // The dimming and grabbers drawn above the application in an animation
    // of the role; none here.
    virtual std::shared_ptr<KSLayoutElementAdornmentView>
    adornmentViewForApplicationInLayoutRoleWithLayoutContext(const std::shared_ptr<KSApplication>&, KSLayoutRole,
                                                             const KSLayoutContext&) {
        return nullptr;
    }

    // --- Animations
    // An animation that completes at once.
    virtual std::shared_ptr<KSUIAnimationController>
    animationControllerForTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    virtual std::shared_ptr<KSUIAnimationController> animationControllerForRotatingWithTransitionRequest(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
        return animationControllerForTransitionRequest(request);
    }
    virtual std::shared_ptr<KSUIAnimationController>
    composedAnimationControllerForDosidoWithTransitionRequestUsing(
        const std::shared_ptr<KSWorkspaceTransitionRequest>&,
        std::shared_ptr<KSUIAnimationController> controller) {
        return controller;
    }
    virtual bool shouldPerformFullscreenAnimationForTransitionRequest(
        const std::shared_ptr<KSWorkspaceTransitionRequest>&) {
        return false;
    }

    // Not consumed here.
    virtual bool handleMenuButtonPress() { return false; }

    // --- KSLayoutElementViewControllerDelegate
    void handleDimmingViewTapForLayoutElementViewController(KSLayoutElementViewController&) override {}
    bool shouldAllowSwipeInDimmingViewAtStartLocationForLayoutElementViewController(
        const Point&, KSLayoutElementViewController&) override {
        return true;
    }
    // Role, reference frame and level 1 of the element in the current layout; nothing for another.
    void layoutElementViewControllerConfigureDisplayLayoutElement(KSLayoutElementViewController& controller,
                                                                  KSSDisplayLayoutElement& element) override;

    // --- KSWorkspaceTransitionLayoutDelegate
    // The current layout's derivation.
    std::shared_ptr<KSLayoutState>
    layoutStateForTransitionContext(KSWorkspaceTransitionContext& context) override;
    std::shared_ptr<KSLayoutState>
    originalLayoutStateForTransitionContext(const KSWorkspaceTransitionContext& context) override;
    Rect transitionContextReferenceFrameForEntity(const KSWorkspaceTransitionContext& context,
                                                  const KSWorkspaceEntity& entity) override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override { return SWDescriptionBuilder(this); }
    // "display", "transitioning", the controllers, the pool and the layout states.
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

protected:
    // For a display whose layout states are of a class of their own: the
    // first state is that class's initial one.
    KSSceneLayoutViewController(std::shared_ptr<WKSDisplay> display, std::shared_ptr<KSLayoutState> initialLayoutState);
    // The name the display's layout transition goes by.
    virtual std::string _displayLayoutTransitionName() const { return "KSSceneLayoutViewController"; }
    virtual void _addLayoutElementViewControllerForLayoutElementEntity(
        const std::shared_ptr<KSLayoutElementViewController>& controller,
        const std::shared_ptr<KSLayoutElement>& element, const std::shared_ptr<KSWorkspaceEntity>& entity);
    virtual void _doCommonCleanupUponEndingLayoutTransitionWithContext(
        const std::shared_ptr<KSWorkspaceTransitionContext>& context);
    // Whether the element's presentation changes enough for the hook below.
    virtual bool _presentationChangesSignificantlyOnTransitioningFromLayoutElementToLayoutElement(
        const KSLayoutElement& from, const KSLayoutElement& to) const;
    virtual void _layoutElementViewControllerTransitioningFromLayoutElementToLayoutElement(
        KSLayoutElementViewController&, const std::shared_ptr<KSLayoutElement>&,
        const std::shared_ptr<KSLayoutElement>&) {}
    virtual bool _shouldRepositionViewAfterTransition(const TKView&) const { return true; }
    virtual bool _shouldAdjustViewAffordancesAfterTransition(const TKView&) const { return true; }
    // 1 for a breadcrumb, else 0.
    virtual std::int64_t dimmingLevelForElementInLayout(const KSLayoutElement& element,
                                                         const KSLayoutState& layoutState) const;
    virtual bool shouldRotateToLayoutOrientation(TKInterfaceOrientation) const { return true; }

private:
    std::shared_ptr<KSLayoutElementViewController>
    _addViewControllerForLayoutElementEntity(const std::shared_ptr<KSLayoutElement>& element,
                                             const std::shared_ptr<KSWorkspaceEntity>& entity);
    void _cleanupDisappearedLayoutElementController(
        const std::shared_ptr<KSLayoutElementViewController>& controller);
    void
    _enqueueLayoutViewControllerForReuse(const std::shared_ptr<KSLayoutElementViewController>& controller);
    std::shared_ptr<KSLayoutElementViewController>
    _dequeueLayoutElementControllerForReuseOfClass(std::string_view className);
    void _configureVisibilityForCurrentLayoutState();
    void _verifyLayoutElementControllersAreValidForCurrentLayoutState() const;
    void _updateHomeScreenElement();
    // The controllers of the current and the previous dictionaries, each once.
    std::vector<std::shared_ptr<KSLayoutElementViewController>> _unionOfControllers() const;
    bool _isCurrentController(const KSLayoutElementViewController& controller) const;

    const std::shared_ptr<WKSDisplay> _display;
    std::shared_ptr<KSLayoutState> _layoutState;
    std::weak_ptr<KSSceneLayoutViewControllerDelegate> _delegate;
    std::shared_ptr<KSLayoutState> _transitioningFrom;
    std::shared_ptr<KSLayoutState> _transitioningTo;
    std::shared_ptr<KSWorkspaceTransitionContext> _context;
    std::shared_ptr<WKDisplayLayoutTransition> _displayLayoutTransition;
    ControllersByRole _layoutElementControllersByRole;
    std::optional<ControllersByRole> _previousLayoutElementControllersByRole;
    std::map<std::string, std::vector<std::shared_ptr<KSLayoutElementViewController>>, std::less<>>
        _reusableLayoutElementControllers;
    std::shared_ptr<WKDisplayLayoutElement> _homescreenLayoutElement;
    bool _userResizing = false;
    std::shared_ptr<TKView> _sceneContainerView;
    // Asks for the app views the animation wrappers make; it only names them
    // and gives them its priority while they are set up.
    const KSAnimationWrapperHostRequester _animationWrapperRequester;

    friend class KSSceneLayoutViewControllerTestApi;

    std::shared_ptr<KSLayoutElementViewController>
    _existingLayoutElementControllerWithElementIdentifier(std::string_view identifier) const;
    std::shared_ptr<KSLayoutElementViewController>
    _previousLayoutElementControllerWithElementIdentifier(std::string_view identifier) const;
    // How many pooled controllers of the class wait for reuse.
    std::size_t _reusableLayoutElementControllerCountOfClass(std::string_view className) const;
    // Sets every application container of the current layout in the display
    // mode; `completion` runs once, after all of them (at once when there is none).
    void _placeAppViewControllersInDisplayModeOptionsWithAnimationFactoryCompletion(
        KSAppViewDisplayMode displayMode, std::uint64_t options,
        const std::shared_ptr<SWUIAnimationFactory>& animationFactory, std::function<void()> completion);
    TKInterfaceOrientation _transitioningFromLayoutOrientation() const;
    TKInterfaceOrientation _transitioningToLayoutOrientation() const;
    std::shared_ptr<KSSceneLayoutElementAnimationWrapperView>
    _animationWrapperViewForElementLayoutState(const std::shared_ptr<KSLayoutElement>& element,
                                               const std::shared_ptr<KSLayoutState>& layoutState);

protected:
    bool _isCurrentlyRotating() const;
};
