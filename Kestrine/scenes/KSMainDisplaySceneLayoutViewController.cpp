/*
 * Turns a main display layout into geometry, moves element views between layouts and keeps the
 * shell around them in step. Sizes are worked out per role in the layout's own orientation, placed
 * by the role's anchor edge and then converted to the reference space, where width and height swap
 * in landscape. beginLayoutStateTransitionWithContext starts the deactivation of other scenes and
 * the keyboard suppression that a side overlay needs, and the common cleanup ends them once the
 * settled layout has no overlay. That cleanup also settles the status bar, orientation lock,
 * wallpaper, grabbers and view order. Members remember what is currently held, so that a repeated
 * cleanup neither acquires nor releases twice.
 */
#include "scenes/KSMainDisplaySceneLayoutViewController.h"

#include "animations/KSUIAnimationSideAppSlide.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSPlatformController.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "scenes/KSAppActivationOrientationLayoutContext.h"
#include "scenes/KSAppContainerViewController.h"
#include "scenes/KSKeyboardSuppressionManager.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutElementAdornmentView.h"
#include "scenes/KSLayoutElementIdentifiers.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutCoordinateSpace.h"
#include "scenes/KSSceneLayoutGestures.h"
#include "scenes/KSSceneManagerFactory.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperStyle.h"
#include "workspace/KSBacklightWorkspaceProvider.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSStatusBarWorkspaceProvider.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceEntity.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKDynamicValueAnimation.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKKeyboardArbiter.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "welkin/WKProcess.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSystemApp.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"

#include <algorithm>
#include <cmath>

namespace {

// Every other application scene resigns active while a side application is slid over.
constexpr TKApplicationSceneDeactivationReason kOverlayDeactivationReason = 7;
constexpr unsigned kHideStatusBarLevel = 2;
constexpr std::int64_t kHomeScreenVariant = 1;
// The side application's and the side switcher's thrown motion.
constexpr double kSideMotionBoundaryPull = 0.3;
constexpr double kSideMotionFriction = 0;
constexpr double kSideMotionDecelerationFactor = 0.97;

bool isPinned(KSSideAppPresentationStyle style) { return style == KSSideAppPresentationStyle::Pinned; }

// Gives null for a context that knows nothing of side applications. The size methods then count
// the side as narrow and not pinned, and the app view method leaves the work to the base class.
const KSMainDisplayLayoutContext* mainDisplayContextOf(const KSLayoutContext& context) {
    return dynamic_cast<const KSMainDisplayLayoutContext*>(&context);
}

bool isSideSwitcher(const std::shared_ptr<KSLayoutElement>& element) {
    return element && element->identifier() == KSMainDisplaySceneLayoutViewController::kSideSwitcherIdentifier;
}

} // namespace

// The test behind the overlay's side effects: scene deactivation, keyboard suppression,
// orientation lock, dimming and view order. It needs both an element in the side role and the
// overlay style, so a pinned side application does not count, nor does a side-app state whose
// element is absent. A layout state of another class gives false.
bool KSLayoutShowsSideOverlay(const KSLayoutState& layoutState) {
    const auto* state = dynamic_cast<const KSMainDisplayLayoutState*>(&layoutState);
    return state && state->layoutContainsRole(KSLayoutRole::Side) &&
           state->sideAppState()->presentationStyle() == KSSideAppPresentationStyle::Overlay;
}

// Starts from a layout without elements. The deactivation assertion is created here but acquired
// later, when a transition to an overlay begins. The factory is held weakly and is asked for in
// loadView.
KSMainDisplaySceneLayoutViewController::KSMainDisplaySceneLayoutViewController(
    std::shared_ptr<WKSDisplay> display, std::weak_ptr<KSSceneManagerFactory> factory)
    : KSSceneLayoutViewController(std::move(display), KSMainDisplayLayoutState::initialLayoutState()),
      _overlayDeactivationAssertion(
          std::make_shared<TKApplicationSceneDeactivationAssertion>(kOverlayDeactivationReason)),
      _factory(std::move(factory)) {}

// The status bar assertion may be absent, as it is held while a primary element shows, hence the
// check. The deactivation assertion exists from construction on and is relinquished whether or not
// an overlay ever acquired it.
KSMainDisplaySceneLayoutViewController::~KSMainDisplaySceneLayoutViewController() {
    if (_hideKestrineStatusBarAssertion) {
        _hideKestrineStatusBarAssertion->invalidate();
    }
    _overlayDeactivationAssertion->relinquish();
}

std::shared_ptr<KSMainDisplayLayoutState> KSMainDisplaySceneLayoutViewController::mainDisplayLayoutState() const {
    return std::dynamic_pointer_cast<KSMainDisplayLayoutState>(layoutState());
}

// --- Views

void KSMainDisplaySceneLayoutViewController::loadView() {
    // The base class loads first, because the adornment container made below takes its bounds from
    // view() and is added to it.
    KSSceneLayoutViewController::loadView();
    // The check for an existing manager keeps a second load from building another set of gestures
    // and accessories. On a device without side-by-side support the manager stays null, which the
    // methods using it take into account.
    if (!_sceneLayoutGestureManager && KSShellServices::current().applications().platformController()->isTrellisDevice()) {
        // The factory may be gone by now. The manager then stays null: there is no reveal gesture,
        // the menu button press is not handled here and recoil requests are ignored.
        const auto factory = _factory.lock();
        _sceneLayoutGestureManager = factory ? factory->newSceneLayoutGesturesForController(
                                                   sharedFromThis<KSMainDisplaySceneLayoutViewController>())
                                             : nullptr;
        if (_sceneLayoutGestureManager) {
            _sceneLayoutGestureManager->installAccessoriesInView(_adornmentView());
        }
    }
}

// Creates the container on first use and hands back the same one afterwards. It lies over the
// whole view, so it takes no user interaction of its own. The layout request at the end brings
// viewWillLayoutSubviews, which turns the container to the layout's orientation.
const std::shared_ptr<TKView>& KSMainDisplaySceneLayoutViewController::_adornmentView() {
    if (!_layoutOrientedAdornmentContainer) {
        const std::shared_ptr<TKView> own = view();
        _layoutOrientedAdornmentContainer = std::make_shared<TKView>(own->bounds());
        _layoutOrientedAdornmentContainer->setUserInteractionEnabled(false);
        own->addSubview(_layoutOrientedAdornmentContainer);
        own->setNeedsLayout();
    }
    return _layoutOrientedAdornmentContainer;
}

void KSMainDisplaySceneLayoutViewController::layoutAdornmentContainer() {
    if (!_layoutOrientedAdornmentContainer) {
        return;
    }
    // The container is turned about the view's centre so that its contents can be laid out
    // upright. For a view of 768 by 1024 in a landscape layout, the container's bounds become 1024
    // by 768, and the rotation makes them cover the same 768 by 1024 again.
    const Rect bounds = view()->bounds();
    const TKInterfaceOrientation orientation =
        layoutState() ? layoutState()->interfaceOrientation() : TKInterfaceOrientation::Portrait;
    const Size size = TKInterfaceOrientationIsLandscape(orientation) ? Size{bounds.height(), bounds.width()}
                                                                      : bounds.size;
    // Bounds and centre are set in place of the frame, since a frame depends on the transform and
    // would give the wrong size once the container is rotated.
    _layoutOrientedAdornmentContainer->setTransform(TKInterfaceOrientationTransform(orientation));
    _layoutOrientedAdornmentContainer->setBounds(Rect{bounds.origin, size});
    _layoutOrientedAdornmentContainer->setCenter(Point{bounds.midX(), bounds.midY()});
}

void KSMainDisplaySceneLayoutViewController::viewWillLayoutSubviews() {
    // The container is resized and the views are reordered ahead of the base class's layout. This
    // is also where the container gets its rotation back after a recoil has replaced its transform
    // with a plain scale.
    layoutAdornmentContainer();
    _checkSubviewOrdering();
    KSSceneLayoutViewController::viewWillLayoutSubviews();
}

void KSMainDisplaySceneLayoutViewController::_reenableSubviewReordering() {
    // An unbalanced call is logged and ignored. Counting on would take the counter away from zero
    // and upset the later pairs of disabling and reenabling.
    if (_disableSubviewReorderingCount == 0) {
        KSLogCommon().error("Subview reordering was not disabled; nothing to reenable");
        return;
    }
    // Callers can nest, so the last one to reenable matters: with a count of 2 the first call
    // leaves 1 and changes nothing, the second reaches 0. The order is then checked at once, as
    // the checks made in between were skipped.
    if (--_disableSubviewReorderingCount == 0) {
        _checkSubviewOrdering();
    }
}

void KSMainDisplaySceneLayoutViewController::_checkSubviewOrdering() {
    // While a transition runs or a caller has disabled reordering, the views stay as they are
    // stacked. The transition's cleanup calls this method again as its last step, and
    // _reenableSubviewReordering does so when its count reaches zero.
    if (_isCurrentlyTransitioning() || _disableSubviewReorderingCount > 0) {
        return;
    }
    std::vector<std::shared_ptr<KSLayoutElementViewController>> controllers;
    for (const KSLayoutRole role : {KSLayoutRole::Breadcrumb, KSLayoutRole::Primary, KSLayoutRole::Side}) {
        if (auto controller = layoutElementControllerForLayoutRole(role)) {
            controllers.push_back(std::move(controller));
        }
    }
    // Bringing views to the front in ascending level leaves the highest level on top. The stable
    // sort keeps breadcrumb, primary, side for equal levels: with levels 1, 0 and 1 the order from
    // back to front is primary, breadcrumb, side.
    std::stable_sort(controllers.begin(), controllers.end(), [](const auto& left, const auto& right) {
        return left->preferredLayoutLevel() < right->preferredLayoutLevel();
    });
    const std::shared_ptr<TKView> container = sceneContainerView();
    for (const auto& controller : controllers) {
        container->bringSubviewToFront(controller->view());
    }
    // A side overlay ends up on top whatever its preferred level says, so it is raised after the
    // sorted views.
    if (KSLayoutShowsSideOverlay(*layoutState())) {
        if (const auto side = sideLayoutElementController()) {
            container->bringSubviewToFront(side->view());
        }
    }
    // The adornment container is a subview of view() and not of the scene container, so it has to
    // be raised separately to stay above the scenes.
    if (_layoutOrientedAdornmentContainer) {
        view()->bringSubviewToFront(_layoutOrientedAdornmentContainer);
    }
}

void KSMainDisplaySceneLayoutViewController::_addLayoutElementViewControllerForLayoutElementEntity(
    const std::shared_ptr<KSLayoutElementViewController>& controller, const std::shared_ptr<KSLayoutElement>& element,
    const std::shared_ptr<KSWorkspaceEntity>& entity) {
    KSSceneLayoutViewController::_addLayoutElementViewControllerForLayoutElementEntity(controller, element, entity);
    // The base class has just added a view, which may now cover the overlay. Raising the side view
    // again here keeps the overlay on top without waiting for the next layout pass.
    if (KSLayoutShowsSideOverlay(*layoutState())) {
        if (const auto side = sideLayoutElementController()) {
            sceneContainerView()->bringSubviewToFront(side->view());
        }
    }
}

// --- Geometry

std::optional<KSAnchorEdge> KSMainDisplaySceneLayoutViewController::anchorEdgeForLayoutRole(KSLayoutRole role,
                                                                                          bool reverse) {
    // The breadcrumb and the primary element share the leading edge, and the side element takes
    // the opposite one. Other roles have no edge: their frames start at the origin, and their
    // hiding transform falls back to the left edge.
    switch (role) {
    case KSLayoutRole::Breadcrumb:
    case KSLayoutRole::Primary:
        return reverse ? KSAnchorEdge::Right : KSAnchorEdge::Left;
    case KSLayoutRole::Side:
        return reverse ? KSAnchorEdge::Left : KSAnchorEdge::Right;
    default:
        return std::nullopt;
    }
}

// Maps an edge as the user sees it to the edge of the unrotated display. The right edge, for
// example, becomes the left one upside down, the bottom in landscape right and the top in
// landscape left. Portrait and unknown orientations return the edge as it came.
KSAnchorEdge KSMainDisplaySceneLayoutViewController::convertAnchorEdgeToLayoutOrientation(
    KSAnchorEdge edge, TKInterfaceOrientation orientation) {
    // Rows: interface edge Left, Top, Right, Bottom; columns: upside down,
    // landscape right, landscape left. No role is anchored at the top or the
    // bottom, so landscape left keeps those two as they are.
    using enum KSAnchorEdge;
    static constexpr KSAnchorEdge table[4][3] = {
        {Right, Top, Bottom},
        {Bottom, Right, Top},
        {Left, Bottom, Top},
        {Top, Left, Bottom},
    };
    // The enum's own value picks the row, so the table depends on the order of the edges in
    // KSAnchorEdge. The unsigned cast turns a negative value into a large one, which the range
    // check below then catches together with the values above 3.
    const auto index = static_cast<std::uint32_t>(edge);
    int column = -1;
    switch (orientation) {
    case TKInterfaceOrientation::PortraitUpsideDown: column = 0; break;
    case TKInterfaceOrientation::LandscapeRight: column = 1; break;
    case TKInterfaceOrientation::LandscapeLeft: column = 2; break;
    default: break;
    }
    if (index >= 4 || column < 0) {
        return edge;
    }
    if (orientation == TKInterfaceOrientation::LandscapeLeft && (edge == Top || edge == Bottom)) {
        return edge;
    }
    return table[index][column];
}

// Takes the separator off first and halves the rest, rounded to whole pixels of the main screen.
// If the separator were 10 wide, a width of 1024 would give 507. Without a screen the scale counts
// as 1.
double KSMainDisplaySceneLayoutViewController::_halfScreenWidth(double width) const {
    const auto screen = TKScreen::mainScreen();
    return RoundToScale((width - kSeparatorWidth) * 0.5, screen ? screen->scale() : 1);
}

Size KSMainDisplaySceneLayoutViewController::layoutSizeForRoleWithLayoutContext(
    KSLayoutRole role, const KSLayoutContext& context) const {
    // These are the bounds of the layout's coordinate space, already in the layout's orientation.
    // Roles differ in width alone; the height returned is the full one for any role.
    const Size bounds = coordinateSpaceForLayoutContext(context)->bounds().size;
    const double W = bounds.width;
    const auto* main = mainDisplayContextOf(context);
    // An empty role takes no width. A width other than half screen counts as the default side
    // width, and so does a context that is not a main display context, since it is passed in as
    // narrow.
    const auto widthFor = [&](KSLayoutRole sideRole, KSSideAppPresentationWidth width) {
        if (!context.layoutContainsRole(sideRole)) {
            return 0.0;
        }
        return width == KSSideAppPresentationWidth::HalfScreen ? _halfScreenWidth(W)
                                                               : kDefaultSideLayoutElementWidth;
    };
    const double S = widthFor(KSLayoutRole::Side, main ? main->sideAppWidth() : KSSideAppPresentationWidth::Narrow);
    const double E = widthFor(KSLayoutRole::ExternalInactiveSide,
                              main ? main->externallyManagedSideAppWidth() : KSSideAppPresentationWidth::Narrow);
    double width = W;
    switch (role) {
    case KSLayoutRole::Breadcrumb:
    case KSLayoutRole::Primary:
        // The breadcrumb strip is taken off the primary element alone, and on tablets alone. The
        // breadcrumb element itself keeps the large size, though just its strip shows.
        if (role == KSLayoutRole::Primary && KSDeviceIsTablet() &&
            context.layoutContainsRole(KSLayoutRole::Breadcrumb)) {
            width -= kBreadcrumbWidth;
        }
        // A pinned side application stands beside the others and takes room from them, while an
        // overlay slides over them and takes none. With a width of 1024, a side of 320 and a
        // separator of 10, the primary gets 694. As it gets the remainder, any rounding of the
        // side's width is made up here and no gap is left.
        if (context.layoutContainsRole(KSLayoutRole::Side) && main && isPinned(main->sideAppPresentationStyle())) {
            width -= S + kSeparatorWidth;
        }
        break;
    case KSLayoutRole::Side:
        width = S;
        break;
    case KSLayoutRole::ExternalInactiveSide:
        width = E;
        break;
    // The externally managed pair follows the same rule as the ordinary one but reads its own
    // width and style. The side application currently in the layout has no influence on it.
    case KSLayoutRole::ExternalInactivePrimary:
        if (context.layoutContainsRole(KSLayoutRole::ExternalInactiveSide) && main &&
            isPinned(main->externallyManagedSideAppPresentationStyle())) {
            width = W - (E + kSeparatorWidth);
        }
        break;
    default:
        break;
    }
    // A role that is not named in the switch, such as the undefined one, keeps the full width. The
    // reference methods rely on this for identifiers that have no element in the layout.
    return {width, bounds.height};
}

Rect KSMainDisplaySceneLayoutViewController::layoutFrameForSizeWithRoleInLayoutState(
    const Size& size, KSLayoutRole role, const KSLayoutState& layoutState) const {
    const Size bounds = coordinateSpaceForLayoutContext(layoutState)->bounds().size;
    Rect frame{{0, 0}, size};
    // The anchor edge decides the origin: in a space 1000 wide, a side element 300 wide starts at
    // 700 when anchored right and at 0 when anchored left. A role without an edge starts at the
    // origin.
    const auto edge = anchorEdgeForLayoutRole(role, shouldReverseLayoutDirection());
    if (edge == KSAnchorEdge::Right) {
        frame.origin.x = bounds.width - size.width;
    } else if (edge == KSAnchorEdge::Bottom) {
        frame.origin.y = bounds.height - size.height;
    }
    if (role == KSLayoutRole::Primary && layoutState.layoutContainsRole(KSLayoutRole::Breadcrumb)) {
        frame.origin.x += kBreadcrumbWidth;
    }
    return frame;
}

Rect KSMainDisplaySceneLayoutViewController::_visibleLayoutFrameForElementInLayoutState(
    const KSLayoutElement& element, const KSLayoutState& layoutState) const {
    const KSLayoutRole role = element.layoutRole();
    // The breadcrumb's layout size is that of an almost full-screen application, of which a narrow
    // strip is uncovered. The visible frame is therefore cut to the strip here, while the other
    // roles use their layout frame as it is.
    if (role == KSLayoutRole::Breadcrumb && layoutState.layoutContainsRole(KSLayoutRole::Breadcrumb)) {
        const Rect bounds = coordinateSpaceForLayoutContext(layoutState)->bounds();
        return {bounds.origin, {kBreadcrumbWidth, bounds.size.height}};
    }
    return layoutFrameForSizeWithRoleInLayoutState(layoutSizeForRoleWithLayoutContext(role, layoutState), role,
                                                    layoutState);
}

Rect KSMainDisplaySceneLayoutViewController::visibleReferenceFrameForElementInLayoutState(
    const KSLayoutElement& element, const std::shared_ptr<KSLayoutState>& layoutState) const {
    // The layout state is dereferenced and must not be null. The reference methods for entities
    // and identifiers differ in this: they hand a null state to the base class.
    return coordinateSpaceForLayoutContext(*layoutState)
        ->convertRectToCoordinateSpace(_visibleLayoutFrameForElementInLayoutState(element, *layoutState), nullptr);
}

Size KSMainDisplaySceneLayoutViewController::referenceSizeForRoleWithLayoutContext(
    KSLayoutRole role, const KSLayoutContext& context) const {
    // The reference space does not turn with the layout, so width and height change places in
    // landscape: a side element of 320 by 768 in the layout gives 768 by 320.
    const Size size = layoutSizeForRoleWithLayoutContext(role, context);
    return TKInterfaceOrientationIsLandscape(context.interfaceOrientation()) ? Size{size.height, size.width} : size;
}

std::shared_ptr<TKDynamicValueAnimation>
KSMainDisplaySceneLayoutViewController::_newSideSwitcherDynamicAnimationForTargetValueWithStartValueWithInitialVelocity(
    double target, double start, double velocity) const {
    // The animation runs between 0 and 1, so the velocity is divided by the side element's width:
    // 100 over a width of 320 becomes 0.3125. The reference size is swapped in landscape, and
    // picking its height there gets the layout width back. Without a layout state or a side
    // element the extent is 0, and the velocity becomes 0 in place of a division by zero.
    const auto& state = layoutState();
    const Size reference = state ? referenceSizeForRoleWithLayoutContext(KSLayoutRole::Side, *state) : Size{};
    const double extent =
        state && TKInterfaceOrientationIsLandscape(state->interfaceOrientation()) ? reference.height : reference.width;
    return std::make_shared<TKDynamicValueAnimation>(start, target, extent > 0 ? velocity / extent : 0,
                                                     kSideMotionBoundaryPull, kSideMotionFriction,
                                                     kSideMotionDecelerationFactor);
}

std::shared_ptr<TKDynamicValueAnimation>
KSMainDisplaySceneLayoutViewController::newSideAppDynamicAnimationForTargetValueStartValueWithInitialVelocity(
    double target, double start, double velocity) const {
    // Unlike the side switcher's animation, this one passes the velocity on unscaled. Start,
    // target and velocity therefore have to come in the same unit.
    return std::make_shared<TKDynamicValueAnimation>(start, target, velocity, kSideMotionBoundaryPull,
                                                     kSideMotionFriction, kSideMotionDecelerationFactor);
}

AffineTransform KSMainDisplaySceneLayoutViewController::slidingTransformForSideAppViewWithNewDistance(
    double distance) const {
    // The distance says how much of the side view shows, measured from its edge. Without a side
    // view or a layout state nothing is moved.
    const auto side = sideLayoutElementController();
    const auto view = side ? side->view() : nullptr;
    const auto& state = layoutState();
    if (!view || !state) {
        return AffineTransform::identity();
    }
    // The bounds are used and not the frame, since the frame already reflects the sliding
    // transform set before and would change as the view moves.
    const Size size = view->bounds().size;
    const KSAnchorEdge edge =
        convertAnchorEdgeToLayoutOrientation(anchorEdgeForSideLayoutRole(), state->interfaceOrientation());
    const bool horizontal = edge == KSAnchorEdge::Left || edge == KSAnchorEdge::Right;
    const double extent = horizontal ? size.width : size.height;
    // For a view 300 wide at the right edge, a distance of 100 leaves 200 hidden and moves the
    // view 200 to the right. The clamp keeps it between fully hidden and fully shown: -20 gives a
    // shift of 300 and 400 gives none.
    const double hidden = extent - std::clamp(distance, 0.0, extent);
    switch (edge) {
    case KSAnchorEdge::Left: return AffineTransform::makeTranslation(-hidden, 0);
    case KSAnchorEdge::Top: return AffineTransform::makeTranslation(0, -hidden);
    case KSAnchorEdge::Right: return AffineTransform::makeTranslation(hidden, 0);
    case KSAnchorEdge::Bottom: return AffineTransform::makeTranslation(0, hidden);
    }
    return AffineTransform::identity();
}

std::shared_ptr<TKDynamicValueAnimation>
KSMainDisplaySceneLayoutViewController::newSideSwitcherDynamicAnimationForPresenting(bool presenting) const {
    constexpr double kVelocity = 100;
    // The sign of the velocity follows the direction of travel: positive from 0 to 1 when
    // presenting, negative from 1 to 0 when dismissing.
    return presenting ? _newSideSwitcherDynamicAnimationForTargetValueWithStartValueWithInitialVelocity(1, 0, kVelocity)
                      : _newSideSwitcherDynamicAnimationForTargetValueWithStartValueWithInitialVelocity(0, 1, -kVelocity);
}

Size KSMainDisplaySceneLayoutViewController::_referenceSizeForEntityInLayoutState(
    const KSWorkspaceEntity& entity, const std::shared_ptr<KSLayoutState>& layoutState) const {
    // A suspended entity is sized like one with no role, at full size, even if its element is
    // still in the layout. The same holds for an entity without an identifier or one the layout
    // does not contain.
    const auto identifier = entity.identifier();
    const auto element = identifier ? layoutState->elementWithIdentifier(*identifier) : nullptr;
    const KSLayoutRole role = element && !entity.boolForActivationSetting(kKSAppActivationSettingSuspended)
                                  ? element->layoutRole()
                                  : KSLayoutRole::Undefined;
    return referenceSizeForRoleWithLayoutContext(role, *layoutState);
}

Rect KSMainDisplaySceneLayoutViewController::_referenceFrameForRoleInLayoutState(KSLayoutRole role,
                                                                               const KSLayoutState& layoutState) const {
    // Size, placement and conversion go through the same steps for entities and identifiers, so
    // both get the same frame for the same role.
    const Rect frame = layoutFrameForSizeWithRoleInLayoutState(layoutSizeForRoleWithLayoutContext(role, layoutState),
                                                                role, layoutState);
    return coordinateSpaceForLayoutContext(layoutState)->convertRectToCoordinateSpace(frame, nullptr);
}

Rect KSMainDisplaySceneLayoutViewController::referenceFrameForEntityInLayoutState(
    const KSWorkspaceEntity& entity, const std::shared_ptr<KSLayoutState>& layoutState) const {
    if (!layoutState) {
        return KSSceneLayoutViewController::referenceFrameForEntityInLayoutState(entity, layoutState);
    }
    // The frame goes by the role the entity itself carries, whereas its reference bounds go by the
    // role of the matching element in the layout. The two can differ for an entity that this
    // layout does not contain or that is suspended.
    return _referenceFrameForRoleInLayoutState(entity.layoutRole(), *layoutState);
}

Rect KSMainDisplaySceneLayoutViewController::referenceFrameForIdentifierInLayoutState(
    std::string_view identifier, const std::shared_ptr<KSLayoutState>& layoutState) const {
    if (!layoutState) {
        return KSSceneLayoutViewController::referenceFrameForIdentifierInLayoutState(identifier, layoutState);
    }
    // An identifier that the layout does not contain gets the undefined role and with it a frame
    // over the whole display, not an empty one.
    const auto element = layoutState->elementWithIdentifier(identifier);
    return _referenceFrameForRoleInLayoutState(element ? element->layoutRole() : KSLayoutRole::Undefined,
                                               *layoutState);
}

Rect KSMainDisplaySceneLayoutViewController::referenceBoundsForEntityInLayoutState(
    const KSWorkspaceEntity& entity, const std::shared_ptr<KSLayoutState>& layoutState) const {
    if (!layoutState) {
        return KSSceneLayoutViewController::referenceBoundsForEntityInLayoutState(entity, layoutState);
    }
    return {{0, 0}, _referenceSizeForEntityInLayoutState(entity, layoutState)};
}

Rect KSMainDisplaySceneLayoutViewController::referenceBoundsForIdentifierInLayoutState(
    std::string_view identifier, const std::shared_ptr<KSLayoutState>& layoutState) const {
    if (!layoutState) {
        return KSSceneLayoutViewController::referenceBoundsForIdentifierInLayoutState(identifier, layoutState);
    }
    const auto element = layoutState->elementWithIdentifier(identifier);
    return {{0, 0},
            referenceSizeForRoleWithLayoutContext(element ? element->layoutRole() : KSLayoutRole::Undefined,
                                                   *layoutState)};
}

// Gives the transform that takes an element just outside the display, on top of the transform it
// already has. The frame is expected in reference coordinates, so the direction has to be turned
// with the orientation.
AffineTransform KSMainDisplaySceneLayoutViewController::transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(
    KSLayoutRole role, const Rect& frame, const AffineTransform& baseTransform,
    const KSLayoutState& layoutState) const {
    const TKInterfaceOrientation orientation = layoutState.interfaceOrientation();
    Point offset;
    // The breadcrumb moves by the width of its strip alone. Its frame is nearly as wide as the
    // display, so moving it by the full frame would make it travel much farther than the part that
    // can be seen.
    if (role == KSLayoutRole::Breadcrumb) {
        switch (orientation) {
        case TKInterfaceOrientation::Portrait: offset = {-kBreadcrumbWidth, 0}; break;
        case TKInterfaceOrientation::PortraitUpsideDown: offset = {kBreadcrumbWidth, 0}; break;
        case TKInterfaceOrientation::LandscapeRight: offset = {0, -kBreadcrumbWidth}; break;
        case TKInterfaceOrientation::LandscapeLeft: offset = {0, kBreadcrumbWidth}; break;
        default: break;
        }
    } else {
        const double w = frame.size.width;
        const double h = frame.size.height;
        // The side element travels the separator's width farther, so the gap next to it leaves the
        // display too. A side frame 300 wide with a separator of 10 moves by 310 in portrait.
        const double e = role == KSLayoutRole::Side ? kSeparatorWidth : 0;
        const KSAnchorEdge edge = convertAnchorEdgeToLayoutOrientation(
            anchorEdgeForLayoutRole(role, shouldReverseLayoutDirection()).value_or(KSAnchorEdge::Left), orientation);
        switch (edge) {
        case KSAnchorEdge::Left: offset = {-(w + e), 0}; break;
        case KSAnchorEdge::Top: offset = {0, -(h + e)}; break;
        case KSAnchorEdge::Right: offset = {w + e, 0}; break;
        case KSAnchorEdge::Bottom: offset = {0, h + e}; break;
        }
    }
    return AffineTransform::makeTranslation(offset.x, offset.y).concat(baseTransform);
}

// --- Element animations

std::shared_ptr<KSUIAnimationSideAppSlide>
KSMainDisplaySceneLayoutViewController::sideAppAnimationControllerWithTransitionRequestAnimationSettings(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
    const std::shared_ptr<const SWAnimationSettings>& settings) const {
    return std::make_shared<KSUIAnimationSideAppSlide>(request, settings);
}

bool KSMainDisplaySceneLayoutViewController::_canAnimateLayoutElementViewControllerInLayoutState(
    const std::shared_ptr<KSLayoutElementViewController>& controller,
    const std::shared_ptr<KSLayoutState>& layoutState) const {
    // A lone element is not animated here; at least two must be in the layout.
    if (!controller || !controller->layoutElement() || !layoutState || layoutState->elements().size() < 2) {
        return false;
    }
    // The layout must equal the start or the end of the running transition. Equality is enough, so
    // a caller may pass another object that describes the same layout. Outside a transition both
    // are null and the answer is false.
    const auto& from = _transitioningFromLayoutState();
    const auto& to = _transitioningToLayoutState();
    return (from && layoutState->isEqualToLayoutState(*from)) || (to && layoutState->isEqualToLayoutState(*to));
}

// Settles for the four slide and fade methods whether there is anything to move. If not, it takes
// over the completion and arranges for its call, so the caller must return at once and leave the
// completion alone. If a view is returned, the completion is untouched and still belongs to the
// caller.
std::optional<KSMainDisplaySceneLayoutViewController::AnimatedElementView>
KSMainDisplaySceneLayoutViewController::_elementViewToAnimate(
    const std::shared_ptr<KSLayoutElementViewController>& controller, const std::shared_ptr<KSLayoutState>& layoutState,
    const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion& completion) {
    if (_canAnimateLayoutElementViewControllerInLayoutState(controller, layoutState)) {
        return AnimatedElementView{controller->containerView(),
                                   controller->layoutElement()->layoutRole() == KSLayoutRole::Side};
    }
    _animateLayoutElementViewControllerInLayoutStateWithAnimationSettingsAnimationBlockCompletion(
        controller, layoutState, settings, nullptr, std::move(completion));
    return std::nullopt;
}

void KSMainDisplaySceneLayoutViewController::_animateLayoutElementViewControllerInLayoutStateWithAnimationSettingsAnimationBlockCompletion(
    const std::shared_ptr<KSLayoutElementViewController>& controller, const std::shared_ptr<KSLayoutState>& layoutState,
    const std::shared_ptr<const SWAnimationSettings>& settings, const std::function<void()>& animations,
    ElementAnimationCompletion completion) {
    // The missing animation block is how _elementViewToAnimate asks for the waiting branch. The
    // layout check is repeated for calls that bring a block.
    if (!animations || !_canAnimateLayoutElementViewControllerInLayoutState(controller, layoutState)) {
        // Nothing moves, but the completion keeps the animation's time.
        const auto factory = SWUIAnimationFactory::factoryWithSettings(settings);
        // A delay of 0.1 and a duration of 0.4 make the completion wait 0.5 seconds. Without a
        // factory or settings the wait is 0, but the call still goes through the main queue, so
        // the completion does not run inside this method.
        const auto effective = factory ? factory->effectiveSettings() : nullptr;
        const TimeInterval wait = effective ? effective->delay() + effective->duration() : 0;
        DispatchQueue::main()->after(wait, [completion = std::move(completion)] {
            if (completion) completion(true);
        });
        return;
    }
    // Beginning from the current state lets a new animation pick up a view where an interrupted
    // one left it. The slide and fade methods pass blocks that capture their locals by reference,
    // so the block has to run before this call returns. Their completions run later and therefore
    // hold copies.
    SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        SWUIAnimationFactory::factoryWithSettings(settings), 0, TKViewAnimationOptionBeginFromCurrentState, animations,
        [completion = std::move(completion)](bool finished) {
            if (completion) completion(finished);
        });
}

Rect KSMainDisplaySceneLayoutViewController::_frameOfLayoutElementViewControllerInLayoutState(
    const KSLayoutElementViewController& controller, const std::shared_ptr<KSLayoutState>& layoutState) const {
    return referenceFrameForIdentifierInLayoutState(controller.layoutElement()->identifier().value_or(std::string()),
                                                    layoutState);
}

AffineTransform KSMainDisplaySceneLayoutViewController::_hidingTransformOfLayoutElementViewControllerInLayoutState(
    KSLayoutElementViewController& controller, const std::shared_ptr<KSLayoutState>& layoutState) const {
    // The container view's present transform serves as the base. Callers must ask for the hiding
    // transform before they apply it, or the offset would be added twice.
    return transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(
        controller.layoutElement()->layoutRole(), _frameOfLayoutElementViewControllerInLayoutState(controller, layoutState),
        controller.containerView()->transform(), *layoutState);
}

void KSMainDisplaySceneLayoutViewController::slideInLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion(
    const std::shared_ptr<KSLayoutElementViewController>& controller, const std::shared_ptr<KSLayoutState>& layoutState,
    const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion) {
    const auto element = _elementViewToAnimate(controller, layoutState, settings, completion);
    if (!element) return;
    const auto view = element->view;
    const bool side = element->side;
    // The transform at rest is read before the view is moved away, as the animation has to lead
    // back to it.
    const AffineTransform initial = view->transform();
    view->setHidden(false);
    // The frame is set ahead of the hiding transform, because a frame set on a displaced view
    // would be taken as its displaced position and cancel the slide. The grabber is off at the
    // start and comes back within the animation.
    view->setFrame(_frameOfLayoutElementViewControllerInLayoutState(*controller, layoutState));
    view->setTransform(_hidingTransformOfLayoutElementViewControllerInLayoutState(*controller, layoutState));
    if (side) view->setWantsPinResizeGrabber(false);
    _animateLayoutElementViewControllerInLayoutStateWithAnimationSettingsAnimationBlockCompletion(
        controller, layoutState, settings,
        [&] {
            view->setTransform(initial);
            if (side) view->setWantsPinResizeGrabber(true);
        },
        std::move(completion));
}

void KSMainDisplaySceneLayoutViewController::slideOutLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion(
    const std::shared_ptr<KSLayoutElementViewController>& controller, const std::shared_ptr<KSLayoutState>& layoutState,
    const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion) {
    const auto element = _elementViewToAnimate(controller, layoutState, settings, completion);
    if (!element) return;
    const auto view = element->view;
    const bool side = element->side;
    // Both transforms are taken before the animation starts: the hidden one as its goal, the
    // initial one to put the view back afterwards.
    const AffineTransform initial = view->transform();
    const AffineTransform hidden = _hidingTransformOfLayoutElementViewControllerInLayoutState(*controller, layoutState);
    view->setHidden(false);
    _animateLayoutElementViewControllerInLayoutStateWithAnimationSettingsAnimationBlockCompletion(
        controller, layoutState, settings,
        [&] {
            view->setTransform(hidden);
            if (side) view->setWantsPinResizeGrabber(false);
        },
        [view, initial, side, completion = std::move(completion)](bool finished) {
            // The view gets its resting transform back in either case, so that it can be shown
            // again later without being off the display. It is hidden if the slide finished; if
            // the slide was cut short, it stays visible and a side element gets its grabber back.
            view->setTransform(initial);
            view->setHidden(finished);
            if (side && !finished) view->setWantsPinResizeGrabber(true);
            if (completion) completion(finished);
        });
}

void KSMainDisplaySceneLayoutViewController::fadeInLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion(
    const std::shared_ptr<KSLayoutElementViewController>& controller, const std::shared_ptr<KSLayoutState>& layoutState,
    const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion) {
    const auto element = _elementViewToAnimate(controller, layoutState, settings, completion);
    if (!element) return;
    const auto view = element->view;
    const bool side = element->side;
    // The alpha goes to 0 before the view is unhidden, so that it does not flash up at full
    // strength ahead of the fade.
    view->setAlpha(0);
    view->setHidden(false);
    // Group opacity fades the view as a single picture. Without it each layer would fade by itself
    // and those underneath would show through. It is switched off again once the fade ends,
    // finished or not.
    view->layer()->setAllowsGroupOpacity(true);
    view->setFrame(_frameOfLayoutElementViewControllerInLayoutState(*controller, layoutState));
    if (side) view->setWantsPinResizeGrabber(false);
    _animateLayoutElementViewControllerInLayoutStateWithAnimationSettingsAnimationBlockCompletion(
        controller, layoutState, settings,
        [&] {
            view->setAlpha(1);
            if (side) view->setWantsPinResizeGrabber(true);
        },
        [view, completion = std::move(completion)](bool finished) {
            view->layer()->setAllowsGroupOpacity(false);
            if (completion) completion(finished);
        });
}

void KSMainDisplaySceneLayoutViewController::fadeOutLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion(
    const std::shared_ptr<KSLayoutElementViewController>& controller, const std::shared_ptr<KSLayoutState>& layoutState,
    const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion) {
    const auto element = _elementViewToAnimate(controller, layoutState, settings, completion);
    if (!element) return;
    const auto view = element->view;
    const bool side = element->side;
    view->setHidden(false);
    view->layer()->setAllowsGroupOpacity(true);
    _animateLayoutElementViewControllerInLayoutStateWithAnimationSettingsAnimationBlockCompletion(
        controller, layoutState, settings,
        [&] {
            view->setAlpha(0);
            if (side) view->setWantsPinResizeGrabber(false);
        },
        [view, completion = std::move(completion)](bool finished) {
            // The alpha returns to 1 whether or not the fade finished, and the hidden flag alone
            // keeps a faded view off the display. A fade that was cut short thus leaves the view
            // fully visible.
            view->setAlpha(1);
            view->setHidden(finished);
            view->layer()->setAllowsGroupOpacity(false);
            if (completion) completion(finished);
        });
}

// --- Element views

std::shared_ptr<KSAppView> KSMainDisplaySceneLayoutViewController::appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(
    const std::shared_ptr<KSApplication>& application, KSLayoutRole role, const KSLayoutContext& context,
    const KSAppViewHostRequester* requester) {
    const auto* main = mainDisplayContextOf(context);
    if (!main) {
        return KSSceneLayoutViewController::appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(
            application, role, context, requester);
    }
    // The wrapper lives only as long as this call; it does not own the context.
    const std::shared_ptr<const KSMainDisplayLayoutContext> unowned(std::shared_ptr<void>(), main);
    const KSAppActivationOrientationLayoutContext wrapped(application, unowned);
    const auto view = KSSceneLayoutViewController::appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(
        application, role, wrapped, requester);
    // The main display context decides about the status bar. The main display's layout state
    // grants one to the primary role alone, so application views in the side and breadcrumb roles
    // have theirs forced off.
    if (view) {
        view->setForcesStatusBarHidden(!main->includesStatusBarForLayoutRole(role));
    }
    return view;
}

std::shared_ptr<KSLayoutElementAdornmentView>
KSMainDisplaySceneLayoutViewController::adornmentViewForApplicationInLayoutRoleWithLayoutContext(
    const std::shared_ptr<KSApplication>&, KSLayoutRole role, const KSLayoutContext&) {
    // Just the side role has an adornment, which carries the resize grabber. The other roles get
    // null.
    if (role != KSLayoutRole::Side) {
        return nullptr;
    }
    auto adornment = KSLayoutElementAdornmentView::make(Rect{});
    adornment->setWantsPinResizeGrabber(true);
    adornment->setSideSwitcherGrabberStyle(0);
    return adornment;
}

std::shared_ptr<TKGestureRecognizer> KSMainDisplaySceneLayoutViewController::sideSwitcherRevealGesture() const {
    return _sceneLayoutGestureManager ? _sceneLayoutGestureManager->sideSwitcherRevealGesture() : nullptr;
}

bool KSMainDisplaySceneLayoutViewController::handleMenuButtonPress() {
    return _sceneLayoutGestureManager && _sceneLayoutGestureManager->dismissGrabbersWithStyleAnimated(0, true);
}

TKInterfaceOrientation KSMainDisplaySceneLayoutViewController::overrideInterfaceOrientationMechanics() const {
    const auto& shell = KSShellServices::current().workspace().interfaceOrientationHost();
    // A plugin's override comes first, then the window host's active orientation and at last
    // portrait. A missing host is treated like one without an override, so the method has an
    // answer in any case.
    if (const auto orientation = shell ? shell->pluginInterfaceOrientationOverride() : std::nullopt) {
        return *orientation;
    }
    const auto& host = KSShellServices::current().base().windowHost();
    return host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}

SWDescriptionBuilder
KSMainDisplaySceneLayoutViewController::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = KSSceneLayoutViewController::descriptionBuilderWithMultilinePrefix(multilinePrefix);
    // Without a gesture manager setRecoilAmountForPriorityWithAnimationFactory turns requests
    // away, so there would be no amounts to list.
    if (!_sceneLayoutGestureManager) {
        return builder;
    }
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        Value::Array amounts;
        for (const float amount : _recoilRequesters) {
            amounts.emplace_back(static_cast<double>(amount));
        }
        // One counted set per priority; only priority 0 exists.
        builder.appendArraySectionWithNameSkipIfEmpty(Value::Array{Value(std::move(amounts))}, "recoilRequesters",
                                                      false);
    });
    return builder;
}

std::int64_t KSMainDisplaySceneLayoutViewController::dimmingLevelForElementInLayout(
    const KSLayoutElement& element, const KSLayoutState& layoutState) const {
    // With an overlay above a primary and a breadcrumb element, the levels are 0 for the side, 1
    // for the primary and 2 for the breadcrumb. The element is compared by address, so it has to
    // be the layout's own object; an equal copy of the side element would be dimmed.
    std::int64_t level = element.layoutRole() == KSLayoutRole::Breadcrumb ? 1 : 0;
    if (KSLayoutShowsSideOverlay(layoutState) && layoutState.elementWithRole(KSLayoutRole::Side).get() != &element) {
        ++level;
    }
    return level;
}

bool KSMainDisplaySceneLayoutViewController::shouldRotateToLayoutOrientation(
    TKInterfaceOrientation orientation) const {
    // The checks run from the strictest to the mildest. A refusal by the base class is final, and
    // an overlay or the primary switcher holds the display in its orientation.
    if (!KSSceneLayoutViewController::shouldRotateToLayoutOrientation(orientation)) {
        return false;
    }
    const auto& state = layoutState();
    if (KSLayoutShowsSideOverlay(*state)) {
        return false;
    }
    const auto primary = state->elementWithRole(KSLayoutRole::Primary);
    if (primary && primary->identifier() == kPrimarySwitcherIdentifier) {
        return false;
    }
    // With several elements the display turns whatever the applications support. A single
    // application is asked for its supported orientations, and an empty layout turns freely.
    if (state->elements().size() > 1) {
        return true;
    }
    const auto controller = primaryLayoutElementController();
    if (!controller) {
        return true;
    }
    return TKInterfaceOrientationMaskContainsInterfaceOrientation(
        controller->supportedInterfaceOrientations(), orientation);
}

void KSMainDisplaySceneLayoutViewController::handleDimmingViewTapForLayoutElementViewController(
    KSLayoutElementViewController& controller) {
    // An overlay is handled first, whichever dimmed view was tapped. A tap on the dimmed
    // breadcrumb therefore dismisses the overlay and does not launch the breadcrumb's application.
    if (sideLayoutElementController() && KSLayoutShowsSideOverlay(*layoutState())) {
        // The request may run after the controller is gone, so the validator holds it weakly. It
        // also looks at the layout again: if the overlay has disappeared between the tap and the
        // request, the transition is declined.
        const std::weak_ptr<KSMainDisplaySceneLayoutViewController> weakSelf =
            sharedFromThis<KSMainDisplaySceneLayoutViewController>();
        KSShellServices::current().workspace().mainWorkspace()->requestTransitionWithOptionsBuilderValidator(
            kKSWorkspaceRequestOptionDeactivateSide,
            [](const KSMainWorkspace::Request& request) {
                request->setSource(KSActivationSource::NonInteractiveSystemGesture);
                request->setEventLabel("DismissSideAppForDimmingViewTap");
            },
            [weakSelf](const KSMainWorkspace::Request&) {
                const auto self = weakSelf.lock();
                return self && KSLayoutShowsSideOverlay(*self->layoutState());
            });
        return;
    }
    // Without an overlay, a tap counts on the breadcrumb alone. An element that holds no
    // application has nothing to launch and is ignored.
    if (&controller == breadcrumbLayoutElementController().get()) {
        const auto* container = dynamic_cast<KSAppContainerViewController*>(&controller);
        if (const auto application = container ? container->application() : nullptr) {
            KSWorkspaceLaunch({.bundleIdentifier = application->bundleIdentifier(), .source = KSLaunchSource::Breadcrumb});
        }
    }
}

bool KSMainDisplaySceneLayoutViewController::shouldAllowSwipeInDimmingViewAtStartLocationForLayoutElementViewController(
    const Point& location, KSLayoutElementViewController& controller) {
    // Swipes count on the primary element's dimming view and need a side element to compare with.
    // Any other controller is refused.
    const auto side = sideLayoutElementController();
    if (&controller != primaryLayoutElementController().get() || !side || !side->layoutElement()) {
        return false;
    }
    const auto& state = layoutState();
    const TKInterfaceOrientation orientation = state->interfaceOrientation();
    // The location and the side frame both come in portrait reference coordinates. Both are turned
    // to the layout's orientation, so that comparing x means the same thing in any orientation.
    const Size portrait = display() ? display()->referenceBounds().size : Size{};
    const Rect point = TKRectFromPortraitToInterfaceOrientation({location, {0, 0}}, portrait, orientation);
    const Rect sideFrame = TKRectFromPortraitToInterfaceOrientation(
        referenceFrameForIdentifierInLayoutState(side->layoutElement()->identifier().value_or(std::string()), state),
        portrait, orientation);
    // The swipe must start more than 100 points before the side element. With the side at 700, a
    // start at 599 is accepted and one at 600 is refused.
    return point.origin.x < sideFrame.origin.x - 100;
}

void KSMainDisplaySceneLayoutViewController::layoutElementViewControllerConfigureDisplayLayoutElement(
    KSLayoutElementViewController& controller, KSSDisplayLayoutElement& element) {
    KSSceneLayoutViewController::layoutElementViewControllerConfigureDisplayLayoutElement(controller, element);
    const auto state = mainDisplayLayoutState();
    const auto& layoutElement = controller.layoutElement();
    // The base class has filled in the element first, and this step overrides its level for the
    // side application of an overlay. Pinned side applications and elements without an identifier
    // keep what the base class set.
    if (state && layoutElement && layoutElement->identifier() &&
        layoutElement->identifier() == state->sideAppState()->sideAppIdentifier() && KSLayoutShowsSideOverlay(*state)) {
        element.setLevel(2);
    }
}

// --- Layout transitions

void KSMainDisplaySceneLayoutViewController::beginLayoutStateTransitionWithContext(
    const std::shared_ptr<KSWorkspaceTransitionContext>& context) {
    // The base class begins the transition first, and the layout state is read after that. What is
    // started here is ended by the cleanup at the transition's end.
    KSSceneLayoutViewController::beginLayoutStateTransitionWithContext(context);
    const auto& state = layoutState();
    const auto side = state->elementWithRole(KSLayoutRole::Side);
    const auto keyboard = KSShellServices::current().scenes().keyboardSuppressionManager();
    if (KSLayoutShowsSideOverlay(*state)) {
        const std::string sideIdentifier = side->identifier().value_or(std::string());
        // Matches scenes whose client process belongs to another bundle than the side element. A
        // scene without a client process is left out. The identifier is captured by value, because
        // the predicate is kept beyond this call.
        _overlayDeactivationAssertion->acquireWithPredicate([sideIdentifier](const std::shared_ptr<WKScene>& scene) {
            return scene && scene->clientProcess() && scene->clientProcess()->bundleIdentifier() != sideIdentifier;
        });
        if (const auto applicationContext =
                std::dynamic_pointer_cast<KSWorkspaceApplicationTransitionContext>(context)) {
            const auto sideApplication = applicationContext->applicationForLayoutRole(KSLayoutRole::Side);
            const std::optional<std::string> sideBundle =
                sideApplication ? sideApplication->bundleIdentifier() : std::nullopt;
            // Scenes other than the side application's lose the keyboard while the overlay is up.
            // If the side role holds no application, the predicate matches any scene.
            keyboard->startSuppressingKeyboardWithReasonPredicate(
                std::string(kSuppressKeyboardForSideAppOverlayReason),
                [sideBundle](const WKScene& scene) { return !sideBundle || scene.identifier() != *sideBundle; });
        }
    }
    // The side switcher suppresses the keyboard under its own reason and without a predicate,
    // whether or not it shows as an overlay. Having two reasons lets the cleanup end this one
    // while the overlay's goes on.
    if (isSideSwitcher(side)) {
        keyboard->startSuppressingKeyboardWithReasonPredicate(
            std::string(kSuppressKeyboardForSideSwitcherGestureReason), nullptr);
    }
}

bool KSMainDisplaySceneLayoutViewController::_presentationChangesSignificantlyOnTransitioningFromLayoutElementToLayoutElement(
    const KSLayoutElement& from, const KSLayoutElement& to) const {
    // The question makes sense during a transition alone, as the layouts before and after it are
    // compared below. Asking at another time raises an exception.
    if (!_isCurrentlyTransitioning()) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: [self _isCurrentlyTransitioning]");
    }
    if (KSSceneLayoutViewController::_presentationChangesSignificantlyOnTransitioningFromLayoutElementToLayoutElement(
            from, to)) {
        return true;
    }
    if (from.layoutRole() != KSLayoutRole::Side) {
        return false;
    }
    const auto fromState = std::dynamic_pointer_cast<KSMainDisplayLayoutState>(_transitioningFromLayoutState());
    const auto toState = std::dynamic_pointer_cast<KSMainDisplayLayoutState>(_transitioningToLayoutState());
    if (!fromState || !toState) {
        return false;
    }
    // The same side application on both sides of the transition counts as a significant change if
    // its style differs, for example when an overlay becomes pinned. A change of width alone,
    // narrow to half screen, does not count here.
    const auto& identifier = from.identifier();
    return identifier && fromState->sideAppState()->sideAppIdentifier() == identifier &&
           toState->sideAppState()->sideAppIdentifier() == identifier &&
           fromState->sideAppState()->presentationStyle() != toState->sideAppState()->presentationStyle();
}

bool KSMainDisplaySceneLayoutViewController::_shouldRepositionViewAfterTransition(const TKView&) const {
    // No layout gestures run on this display yet, so only a divider drag keeps views where they are.
    return !isUserResizing();
}

bool KSMainDisplaySceneLayoutViewController::_shouldAdjustViewAffordancesAfterTransition(const TKView&) const {
    // A drag on the divider is in charge of the grabbers while it lasts, so the cleanup leaves
    // them as they are.
    return !isUserResizing();
}

void KSMainDisplaySceneLayoutViewController::_doCommonCleanupUponEndingLayoutTransitionWithContext(
    const std::shared_ptr<KSWorkspaceTransitionContext>& context) {
    // These two steps read the layouts and controllers the transition went between, so they come
    // ahead of the base class's cleanup. The steps after it depend on the settled layout.
    _updateApplicationHomescreenStylesForEndingLayoutStateTransition();
    _postLayoutRoleChangedNotificationsForEndingLayoutStateTransition();
    KSSceneLayoutViewController::_doCommonCleanupUponEndingLayoutTransitionWithContext(context);
    _dropResignActiveAssertionForEndingLayoutStateTransition();
    _stopSuppressingKeyboardForEndingLayoutStateTransition();
    _acquireOrReleaseHideKestrineStatusBarAssertionIfNecessary();
    _acquireOrReleaseOrientationLockIfNecessary();
    _updateWallpaperStyle();

    const auto primary = primaryLayoutElementController();
    // The primary element has no resize grabber at rest, and the side element has one unless it is
    // the side switcher. A drag in progress leaves both unchanged.
    if (primary && _shouldAdjustViewAffordancesAfterTransition(*primary->view())) {
        primary->setWantsPinResizeGrabber(false);
    }
    const auto side = sideLayoutElementController();
    if (side && _shouldAdjustViewAffordancesAfterTransition(*side->view())) {
        side->setWantsPinResizeGrabber(!isSideSwitcher(side->layoutElement()));
    }
    // The layout's orientation may have changed, so a layout pass is needed to turn the adornment
    // container again.
    view()->setNeedsLayout();
    _checkSubviewOrdering();
}

// An application on screen keeps its own home-screen style (priority 1); one
// that left loses it. The animations' temporary styles (priority 2) end here.
void KSMainDisplaySceneLayoutViewController::_updateApplicationHomescreenStylesForEndingLayoutStateTransition() {
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
    if (!wallpaper) {
        return;
    }
    // The controllers that left are found among the transitioning ones and no longer among the
    // current ones, so both lists are merged. A controller in both is handled once.
    const auto current = layoutElementControllers();
    auto all = current;
    for (const auto& controller : _transitioningLayoutElementControllers()) {
        if (std::ranges::find(all, controller) == all.end()) {
            all.push_back(controller);
        }
    }
    constexpr auto application = static_cast<std::int64_t>(KSWallpaperStylePriority::Application);
    constexpr auto animation = static_cast<std::int64_t>(KSWallpaperStylePriority::ApplicationAnimation);
    for (const auto& controller : all) {
        const auto container = std::dynamic_pointer_cast<KSAppContainerViewController>(controller);
        if (!container || !container->application()) {
            continue;
        }
        const auto& record = container->application();
        const auto& bundleIdentifier = record->bundleIdentifier();
        if (std::ranges::find(current, controller) != current.end()) {
            wallpaper->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
                record->wallpaperStyle(), bundleIdentifier, application, nullptr);
        } else {
            wallpaper->removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(bundleIdentifier,
                                                                                          application, nullptr);
        }
        // Runs for applications that stayed and for those that left. The application's own style
        // is settled first, so it is already in place when the animation's temporary style goes.
        wallpaper->removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(bundleIdentifier, animation,
                                                                                      nullptr);
    }
}

void KSMainDisplaySceneLayoutViewController::_postLayoutRoleChangedNotificationsForEndingLayoutStateTransition() {
    const auto& from = _transitioningFromLayoutState();
    const auto& to = _transitioningToLayoutState();
    // Equal layouts need no notifications, and without both ends of the transition there is
    // nothing to compare.
    if (!from || !to || from->isEqualToLayoutState(*to)) {
        return;
    }
    static constexpr KSLayoutRole roles[] = {KSLayoutRole::Breadcrumb, KSLayoutRole::Primary, KSLayoutRole::Side,
                                             KSLayoutRole::ExternalInactivePrimary,
                                             KSLayoutRole::ExternalInactiveSide};
    // A role has changed if it was filled or emptied or if its element has another identity. A
    // role that is empty before and after does not count.
    const bool changed = std::ranges::any_of(roles, [&](KSLayoutRole role) {
        const auto before = from->elementWithRole(role);
        const auto after = to->elementWithRole(role);
        return (before || after) && !(before && after && before->hasSameIdentityAsElement(*after));
    });
    if (!changed) {
        return;
    }
    const auto registry = KSShellServices::current().applications().applicationController();
    std::vector<std::shared_ptr<KSApplication>> applications;
    // Applications are gathered from both layouts, so that one which left is told as well. One
    // that appears in several roles or layouts is kept once. Identifiers that belong to no
    // application, such as a switcher's, are skipped.
    for (const KSLayoutRole role : roles) {
        for (const auto& state : {from, to}) {
            const auto element = state->elementWithRole(role);
            if (!element || !element->identifier()) {
                continue;
            }
            auto application = registry->applicationWithBundleIdentifier(*element->identifier());
            if (application && std::ranges::find(applications, application) == applications.end()) {
                applications.push_back(std::move(application));
            }
        }
    }
    // An application that is absent from a layout has role 0 there.
    const auto roleIn = [](const KSLayoutState& state, const std::string& bundleIdentifier) {
        const auto element = state.elementWithIdentifier(bundleIdentifier);
        return element ? static_cast<std::int64_t>(element->layoutRole()) : 0;
    };
    // One notification goes out per application whose role differs, with both roles in it. An
    // application moving from the side to the primary role gets both values, one that has left
    // gets 0 as its new role, and one that kept its place gets none.
    for (const auto& application : applications) {
        const std::int64_t oldRole = roleIn(*from, application->bundleIdentifier());
        const std::int64_t newRole = roleIn(*to, application->bundleIdentifier());
        if (oldRole == newRole) {
            continue;
        }
        Value::Dictionary userInfo;
        userInfo[std::string(kOldLayoutRoleKey)] = Value(oldRole);
        userInfo[std::string(kNewLayoutRoleKey)] = Value(newRole);
        NotificationCenter::defaultCenter()->post(std::string(kApplicationLayoutRoleChangedNotification), application,
                                                  Value(std::move(userInfo)));
    }
}

void KSMainDisplaySceneLayoutViewController::_dropResignActiveAssertionForEndingLayoutStateTransition() {
    // The assertion is kept when the transition led from one overlay to another, so the
    // applications beneath do not become active in between.
    if (!KSLayoutShowsSideOverlay(*layoutState())) {
        _overlayDeactivationAssertion->relinquish();
    }
}

void KSMainDisplaySceneLayoutViewController::_stopSuppressingKeyboardForEndingLayoutStateTransition() {
    const auto keyboard = KSShellServices::current().scenes().keyboardSuppressionManager();
    // The overlay's suppression lasts as long as the overlay does. The side switcher's ends with
    // the transition, even when the switcher stays on the display.
    if (!KSLayoutShowsSideOverlay(*layoutState())) {
        keyboard->stopSuppressingKeyboardWithReason(kSuppressKeyboardForSideAppOverlayReason);
    }
    keyboard->stopSuppressingKeyboardWithReason(kSuppressKeyboardForSideSwitcherGestureReason);
    // With the side switcher showing, a keyboard another process hosts goes.
    const auto side = layoutState()->elementWithRole(KSLayoutRole::Side);
    if (!side || side->identifier() != KSSideSwitcherLayoutIdentifier) {
        return;
    }
    const auto scene = KSMainDisplaySceneManager::keyboardScene();
    const auto& clientSettings = scene ? scene->clientSettings() : nullptr;
    // The keyboard is sent away if it names a host other than the shell's own system application.
    // Without a keyboard scene, its settings or a host identifier nothing happens.
    if (clientSettings && !clientSettings->preferredSceneHostIdentifier().empty() &&
        clientSettings->preferredSceneHostIdentifier() != WKSystemAppBundleID()) {
        TKForceKeyboardAway();
    }
}

void KSMainDisplaySceneLayoutViewController::_acquireOrReleaseHideKestrineStatusBarAssertionIfNecessary() {
    // The assertion is held while a primary element is in the layout. Testing the member as well
    // means that going from one primary application to another keeps the assertion in place, so
    // the shell's status bar does not appear in between.
    const bool hasPrimary = layoutState()->layoutContainsRole(KSLayoutRole::Primary);
    if (hasPrimary && !_hideKestrineStatusBarAssertion) {
        _hideKestrineStatusBarAssertion =
            KSShellServices::current().workspace().mainWorkspace()->providers().statusBar->assertStatusBarHidden(
                kHideStatusBarLevel, _displayLayoutTransitionName() + ": primary element");
    } else if (!hasPrimary && _hideKestrineStatusBarAssertion) {
        // Invalidating ends the hiding at once and does not depend on this being the last
        // reference. The reset then lets the next primary element acquire a new assertion.
        _hideKestrineStatusBarAssertion->invalidate();
        _hideKestrineStatusBarAssertion.reset();
    }
}

void KSMainDisplaySceneLayoutViewController::_acquireOrReleaseOrientationLockIfNecessary() {
    const bool overlay = KSLayoutShowsSideOverlay(*layoutState());
    // The stored reason also serves as the flag that the override is on. It is switched on once
    // per overlay and switched off with the same text, however often the cleanup runs while the
    // overlay stays.
    if (overlay && !_preventIconRotationReason) {
        _preventIconRotationReason = std::string(kOrientationLockForDisplayedOverlayReason);
        KSWorkspaceBacklight().setOrientationLockOverrideEnabledForReason(true, *_preventIconRotationReason);
    } else if (!overlay && _preventIconRotationReason) {
        KSWorkspaceBacklight().setOrientationLockOverrideEnabledForReason(false, *_preventIconRotationReason);
        _preventIconRotationReason.reset();
    }
}

// Adds or withdraws one request to shrink the display's contents and applies the scale that
// results. Requests are counted, so several callers can ask for the same amount. Withdrawing an
// amount nobody asked for leaves the set as it is, but the current scale is still applied again.
void KSMainDisplaySceneLayoutViewController::setRecoilAmountForPriorityWithAnimationFactory(
    bool recoil, double amount, std::int64_t priority, const std::shared_ptr<SWUIAnimationFactory>& factory) {
    KS_ASSERT_MAIN_THREAD();
    if (priority != 0 || !_sceneLayoutGestureManager) {
        return;
    }
    // Adding and withdrawing both narrow the amount to float, so a request is found again when the
    // same double is passed.
    const float requested = static_cast<float>(amount);
    if (recoil) {
        _recoilRequesters.insert(requested);
    } else if (auto found = _recoilRequesters.find(requested); found != _recoilRequesters.end()) {
        // Erasing through the iterator removes a single request. With 0.9 requested twice, one
        // withdrawal leaves the other in force, whereas erasing by value would drop both.
        _recoilRequesters.erase(found);
    }
    constexpr auto wallpaperPriority = static_cast<std::int64_t>(KSWallpaperStylePriority::Recoil);
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
    double scale = 1;
    // While requests remain, the first amount in the set's order decides the scale and the
    // wallpaper is required with a normal style. When the last one goes, the scale returns to 1
    // and the wallpaper's requirement and style are taken back.
    if (!_recoilRequesters.empty()) {
        scale = *_recoilRequesters.begin();
        if (wallpaper) {
            wallpaper->beginRequiringWithReason("Recoil");
            wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(
                KSWallpaperStyleNormal, wallpaperPriority, kHomeScreenVariant, factory);
        }
    } else if (wallpaper) {
        wallpaper->endRequiringWithReason("Recoil");
        wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(wallpaperPriority,
                                                                                 kHomeScreenVariant, factory);
    }
    // Both containers take the plain scale; the adornment container's next
    // layout gives it its turn back.
    const std::shared_ptr<TKView> container = sceneContainerView();
    const std::shared_ptr<TKView> adornments = _layoutOrientedAdornmentContainer;
    // The block holds the views and the scale by value, so it stays valid if it runs after this
    // method has returned.
    SWUIAnimationFactory::animateWithFactoryActions(factory, [container, adornments, scale] {
        container->setTransform(AffineTransform::makeScale(scale, scale));
        if (adornments) {
            adornments->setTransform(AffineTransform::makeScale(scale, scale));
        }
    });
}

void KSMainDisplaySceneLayoutViewController::_updateWallpaperStyle() {
    const auto state = mainDisplayLayoutState();
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
    if (!state || !wallpaper) {
        return;
    }
    constexpr auto priority = static_cast<std::int64_t>(KSWallpaperStylePriority::Trellis);
    // Mode 1 means neither a breadcrumb nor a pinned side application, and the style set for split
    // layouts is removed. In the other mode the home screen variant turns black. Both changes are
    // made without an animation factory.
    if (state->wallpaperMode() == 1) {
        wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(priority, kHomeScreenVariant, nullptr);
    } else {
        wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(KSWallpaperStyleBlack, priority,
                                                                              kHomeScreenVariant, nullptr);
    }
}
