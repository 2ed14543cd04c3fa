#pragma once

#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSideAppState.h"

#include "graphics/AffineTransform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class KSShellStatusBarAssertion;
class KSUIAnimationSideAppSlide;
class KSWorkspaceTransitionRequest;
class SWAnimationSettings;
class SWUIAnimationFactory;
class KSMainDisplayLayoutContext;
class KSMainDisplayLayoutState;
class KSSceneLayoutGestures;
class KSSceneManagerFactory;
class TKDynamicValueAnimation;
class TKGestureRecognizer;
class TKApplicationSceneDeactivationAssertion;

// The screen edge a role is anchored to: in interface space (as the user
// sees the layout) or in the display's fixed portrait layout space.
enum class KSAnchorEdge : std::uint32_t { Left = 0, Top = 1, Right = 2, Bottom = 3 };

// Whether the state has a side element slid over the primary one (rather
// than pinned beside it).
bool KSLayoutShowsSideOverlay(const KSLayoutState& layoutState);

// The main display's layout controller: it realises main-display layout
// states, at most a primary element, a side element (slid over the primary
// one or pinned beside it) and a breadcrumb peeking out at the left edge,
// lays the roles out on the screen, dims what lies under an overlay or is a
// breadcrumb, and keeps system-wide state in step with what the display
// shows at the end of every transition: the shell's own status bar, the
// rotation lock and the home-screen wallpaper while applications cover it,
// the other scenes' activity and keyboard while a side application is slid
// over, and a notification for every application whose role changed.
// Made by the main display's scene manager. Main thread only.
class KSMainDisplaySceneLayoutViewController final : public KSSceneLayoutViewController {
public:
    static constexpr std::string_view kApplicationLayoutRoleChangedNotification =
        "KSApplicationLayoutRoleChangedNotification";
    static constexpr std::string_view kOldLayoutRoleKey = "oldLayoutRole";
    static constexpr std::string_view kNewLayoutRoleKey = "newLayoutRole";
    static constexpr std::string_view kSuppressKeyboardForSideAppOverlayReason = "KSSuppressKeyboardForSideAppOverlay";
    static constexpr std::string_view kSuppressKeyboardForSideSwitcherGestureReason =
        "KSSuppressKeyboardForSideSwitcherGesture";
    static constexpr std::string_view kOrientationLockForDisplayedOverlayReason = "KSOrientationLockForDisplayedOverlay";
    static constexpr std::string_view kSideSwitcherIdentifier = "com.orvane.Kestrine.builtin.SideSwitcher";
    static constexpr std::string_view kPrimarySwitcherIdentifier = "com.orvane.Kestrine.builtin.PrimarySwitcher";
    // Gap between a pinned primary and the side element, and beyond a hidden side element.
    static constexpr double kSeparatorWidth = 10;
    // How much of a breadcrumb shows.
    static constexpr double kBreadcrumbWidth = 64;
    // Width of a narrow side element.
    static constexpr double kDefaultSideLayoutElementWidth = 320;

    // Starts from the main display's initial layout state. The shell's
    // factory (held weakly) makes the layout's gestures as the view loads.
    explicit KSMainDisplaySceneLayoutViewController(std::shared_ptr<WKSDisplay> display,
                                                    std::weak_ptr<KSSceneManagerFactory> factory = {});
    ~KSMainDisplaySceneLayoutViewController() override;

    // The current state; nullptr only when something set a state of another class.
    std::shared_ptr<KSMainDisplayLayoutState> mainDisplayLayoutState() const;
    std::shared_ptr<KSLayoutElementViewController> sideLayoutElementController() const {
        return layoutElementControllerForLayoutRole(KSLayoutRole::Side);
    }
    std::shared_ptr<KSLayoutElementViewController> breadcrumbLayoutElementController() const {
        return layoutElementControllerForLayoutRole(KSLayoutRole::Breadcrumb);
    }

    // On a device that offers side applications, the gestures that change
    // the side-by-side layout come with the view, their tabs above the scenes.
    void loadView() override;
    const std::shared_ptr<KSSceneLayoutGestures>& sceneLayoutGestureManager() const {
        return _sceneLayoutGestureManager;
    }
    void viewWillLayoutSubviews() override;
    // Holds the stacking of the element views as it is; the last release
    // stacks them again.
    void _disableSubviewReordering() { ++_disableSubviewReorderingCount; }
    void appContainerViewControllerPreferredLayoutLevelDidChange(KSLayoutElementViewController&) override {
        _checkSubviewOrdering();
    }

    // The gesture that reveals the side switcher, which the notification
    // centre's own gesture waits for; none without side applications.
    std::shared_ptr<TKGestureRecognizer> sideSwitcherRevealGesture() const;
    // A home press first dismisses the layout's grabbers: true consumes it.
    bool handleMenuButtonPress() override;
    // The orientation the front-most application is given: a UI plug-in's
    // override, else the application's active interface orientation.
    TKInterfaceOrientation overrideInterfaceOrientationMechanics() const;
    // In animations the side application wears its pin-resize grabber.
    std::shared_ptr<KSLayoutElementAdornmentView>
    adornmentViewForApplicationInLayoutRoleWithLayoutContext(const std::shared_ptr<KSApplication>& application,
                                                             KSLayoutRole role, const KSLayoutContext& context) override;
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

    // --- Geometry (layout space is the display's portrait reference space
    // rotated to the layout's interface orientation)
    // Left-to-right: breadcrumb and primary Left, side Right; mirrored when
    // reversed. Nothing for other roles.
    static std::optional<KSAnchorEdge> anchorEdgeForLayoutRole(KSLayoutRole role, bool shouldReverseLayoutDirection);
    static KSAnchorEdge convertAnchorEdgeToLayoutOrientation(KSAnchorEdge edge, TKInterfaceOrientation orientation);
    // The toolkit lays everything out left to right.
    bool shouldReverseLayoutDirection() const { return false; }
    Size layoutSizeForRoleWithLayoutContext(KSLayoutRole role, const KSLayoutContext& context) const;
    Rect layoutFrameForSizeWithRoleInLayoutState(const Size& size, KSLayoutRole role,
                                                  const KSLayoutState& layoutState) const;
    Rect visibleReferenceFrameForElementInLayoutState(const KSLayoutElement& element,
                                                       const std::shared_ptr<KSLayoutState>& layoutState) const;
    // Width and height exchanged in landscape.
    Size referenceSizeForRoleWithLayoutContext(KSLayoutRole role,
                                                const KSLayoutContext& context) const override;
    Rect referenceFrameForEntityInLayoutState(const KSWorkspaceEntity& entity,
                                              const std::shared_ptr<KSLayoutState>& layoutState) const override;
    Rect referenceFrameForIdentifierInLayoutState(std::string_view identifier,
                                                  const std::shared_ptr<KSLayoutState>& layoutState) const override;
    Rect referenceBoundsForEntityInLayoutState(const KSWorkspaceEntity& entity,
                                               const std::shared_ptr<KSLayoutState>& layoutState) const override;
    Rect referenceBoundsForIdentifierInLayoutState(std::string_view identifier,
                                                   const std::shared_ptr<KSLayoutState>& layoutState) const override;
    // Moves an element of the role off the screen past its anchor edge.
    AffineTransform transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(
        KSLayoutRole role, const Rect& frame, const AffineTransform& baseTransform,
        const KSLayoutState& layoutState) const;

    // The side role's anchor edge as the user sees the layout; Right when none is known.
    KSAnchorEdge anchorEdgeForSideLayoutRole() const {
        return anchorEdgeForLayoutRole(KSLayoutRole::Side, shouldReverseLayoutDirection()).value_or(KSAnchorEdge::Right);
    }
    // The translation that shows the side element's view pulled in by
    // `distance` from its anchor edge (clamped between 0 and the view's
    // extent towards the edge): the full extent is the identity.
    AffineTransform slidingTransformForSideAppViewWithNewDistance(double distance) const;
    // A value thrown towards `target` from `start` at `velocity` (points per second).
    std::shared_ptr<TKDynamicValueAnimation>
    newSideAppDynamicAnimationForTargetValueStartValueWithInitialVelocity(double target, double start,
                                                                          double velocity) const;

    // --- Side-switcher motion
    // A value thrown towards `target` from `start`; the velocity (points per
    // second) counts in widths of the side element (heights in landscape).
    std::shared_ptr<TKDynamicValueAnimation>
    _newSideSwitcherDynamicAnimationForTargetValueWithStartValueWithInitialVelocity(double target, double start,
                                                                                    double velocity) const;
    // 0 to 1 at 100 points a second presenting, 1 to 0 at -100 dismissing.
    std::shared_ptr<TKDynamicValueAnimation> newSideSwitcherDynamicAnimationForPresenting(bool presenting) const;

    // --- Choosing the animation of a layout transition: one controller per
    // kind of change the request makes, or none when it cannot tell (logged).
    // Only during a layout transition.
    std::shared_ptr<KSUIAnimationController>
    animationControllerForTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;
    // Only during a rotation: the element views turn with the request's own settings.
    std::shared_ptr<KSUIAnimationController> animationControllerForRotatingWithTransitionRequest(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;
    // Whether a swap of applications animates the whole screen: going back
    // to the home screen, or to fewer applications going back, more going forward.
    bool shouldPerformFullscreenAnimationForTransitionRequest(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;
    // A swap that does not fill the screen brings the side application's
    // own animation along: dismissed when the new primary cannot share the
    // screen (or it was slid over), presented when the old one could not.
    std::shared_ptr<KSUIAnimationController> composedAnimationControllerForDosidoWithTransitionRequestUsing(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
        std::shared_ptr<KSUIAnimationController> controller) override;

    // --- Element animations, while a layout transition runs
    using ElementAnimationCompletion = std::function<void(bool finished)>;
    // Pushes `controller` as the new primary element over the old one,
    // which dims into the breadcrumb as the old breadcrumb goes; popping
    // brings the breadcrumb back as primary. Only during a transition that
    // is no rotation; without the elements to move, an assertion (the
    // completion hears false first).
    void pushLayoutElementViewControllerWithCompletion(const std::shared_ptr<KSLayoutElementViewController>& controller,
                                                       ElementAnimationCompletion completion);
    void pushLayoutElementViewControllerWithAnimationSettingsCompletion(
        const std::shared_ptr<KSLayoutElementViewController>& controller,
        const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion);
    void popLayoutElementViewControllerWithCompletion(ElementAnimationCompletion completion);
    void popLayoutElementViewControllerWithAnimationSettingsCompletion(
        const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion);
    void pushSideAppControllerForSwitcherWithAnimationSettingsFadeInCompletion(
        const std::shared_ptr<KSLayoutElementViewController>& controller,
        const std::shared_ptr<const SWAnimationSettings>& settings, bool fadeIn,
        ElementAnimationCompletion completion);
    // The side application slides away past its edge; beside a pinned one
    // the primary grows back over the whole screen.
    void popSideAppControllerWithAnimationSettingsCompletion(
        const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion);
    // The side application sliding alongside another animation of the request.
    std::shared_ptr<KSUIAnimationSideAppSlide>
    sideAppAnimationControllerWithTransitionRequestAnimationSettings(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
        const std::shared_ptr<const SWAnimationSettings>& settings) const;
    // One element moved in from past its anchor edge or out beyond it, or
    // faded in or out, in a layout state the transition comes from or goes
    // to. With no controller, another state or a state of a single element
    // nothing moves and the completion follows an empty animation. A slide
    // or fade out that finishes hides the view and puts its transform or
    // alpha back; one that does not leaves it on screen.
    void slideInLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion(
        const std::shared_ptr<KSLayoutElementViewController>& controller,
        const std::shared_ptr<KSLayoutState>& layoutState, const std::shared_ptr<const SWAnimationSettings>& settings,
        ElementAnimationCompletion completion);
    void slideOutLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion(
        const std::shared_ptr<KSLayoutElementViewController>& controller,
        const std::shared_ptr<KSLayoutState>& layoutState, const std::shared_ptr<const SWAnimationSettings>& settings,
        ElementAnimationCompletion completion);
    void fadeInLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion(
        const std::shared_ptr<KSLayoutElementViewController>& controller,
        const std::shared_ptr<KSLayoutState>& layoutState, const std::shared_ptr<const SWAnimationSettings>& settings,
        ElementAnimationCompletion completion);
    void fadeOutLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion(
        const std::shared_ptr<KSLayoutElementViewController>& controller,
        const std::shared_ptr<KSLayoutState>& layoutState, const std::shared_ptr<const SWAnimationSettings>& settings,
        ElementAnimationCompletion completion);

    // --- Recoil: the resize interface shrinks the whole layout slightly
    // while it shows. Requests are counted per amount; the layout stays
    // recoiled while any is held, and the home-screen wallpaper shows behind
    // it. Only priority 0 exists; other priorities and devices without side
    // applications do nothing.
    static constexpr double kDefaultRecoilAmount = 0.98;
    void setRecoilForPriorityWithAnimationFactory(bool recoil, std::int64_t priority,
                                                  const std::shared_ptr<SWUIAnimationFactory>& factory) {
        setRecoilAmountForPriorityWithAnimationFactory(recoil, kDefaultRecoilAmount, priority, factory);
    }
    void setRecoilAmountForPriorityWithAnimationFactory(bool recoil, double amount, std::int64_t priority,
                                                        const std::shared_ptr<SWUIAnimationFactory>& factory);
    bool isRecoiled() const { return !_recoilRequesters.empty(); }

    // --- The adornment container: a full-size view above the scene
    // container, turned to the layout's interface orientation, that takes no
    // touches itself; the layout gestures install their grabbers in it. Made
    // on first request.
    const std::shared_ptr<TKView>& _adornmentView();
    void layoutAdornmentContainer();

    // --- Element views
    // 1 for a breadcrumb, plus 1 for everything but the side element under an overlay.
    std::int64_t dimmingLevelForElementInLayout(const KSLayoutElement& element,
                                                 const KSLayoutState& layoutState) const override;
    std::shared_ptr<KSAppView> appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(
        const std::shared_ptr<KSApplication>& application, KSLayoutRole role, const KSLayoutContext& context,
        const KSAppViewHostRequester* requester) override;
    // Tapping the dimmed primary under an overlay dismisses the side
    // application; tapping the dimmed breadcrumb goes back to it.
    void handleDimmingViewTapForLayoutElementViewController(KSLayoutElementViewController& controller) override;
    // Only a swipe in the primary beside a side element, starting more than
    // 100 points before the side element's leading edge.
    bool shouldAllowSwipeInDimmingViewAtStartLocationForLayoutElementViewController(
        const Point& location, KSLayoutElementViewController& controller) override;
    // Not while a side application is slid over, nor the primary switcher;
    // two applications turn together; one alone as it supports.
    bool shouldRotateToLayoutOrientation(TKInterfaceOrientation orientation) const override;
    // A side overlay's element lies above the other applications.
    void layoutElementViewControllerConfigureDisplayLayoutElement(KSLayoutElementViewController& controller,
                                                                  KSSDisplayLayoutElement& element) override;

protected:
    std::string _displayLayoutTransitionName() const override { return "KSMainDisplaySceneLayoutViewController"; }
    void beginLayoutStateTransitionWithContext(const std::shared_ptr<KSWorkspaceTransitionContext>& context) override;
    void _addLayoutElementViewControllerForLayoutElementEntity(
        const std::shared_ptr<KSLayoutElementViewController>& controller,
        const std::shared_ptr<KSLayoutElement>& element, const std::shared_ptr<KSWorkspaceEntity>& entity) override;
    void _doCommonCleanupUponEndingLayoutTransitionWithContext(
        const std::shared_ptr<KSWorkspaceTransitionContext>& context) override;
    // A side application that switches between overlay and pinned changes significantly.
    bool _presentationChangesSignificantlyOnTransitioningFromLayoutElementToLayoutElement(
        const KSLayoutElement& from, const KSLayoutElement& to) const override;
    bool _shouldRepositionViewAfterTransition(const TKView& view) const override;
    bool _shouldAdjustViewAffordancesAfterTransition(const TKView& view) const override;

private:
    void _updateApplicationHomescreenStylesForEndingLayoutStateTransition();
    void _postLayoutRoleChangedNotificationsForEndingLayoutStateTransition();
    void _dropResignActiveAssertionForEndingLayoutStateTransition();
    void _stopSuppressingKeyboardForEndingLayoutStateTransition();
    void _acquireOrReleaseHideKestrineStatusBarAssertionIfNecessary();
    void _acquireOrReleaseOrientationLockIfNecessary();
    void _updateWallpaperStyle();
    // The layout animation of the request running `animation` with the settings.
    std::shared_ptr<KSUIAnimationController> _layoutAnimationControllerWithTransitionRequestAnimationSettings(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
        const std::shared_ptr<const SWAnimationSettings>& settings,
        std::function<void(KSMainDisplaySceneLayoutViewController&, const std::shared_ptr<const SWAnimationSettings>&,
                           ElementAnimationCompletion)>
            animation);
    // The two log lines of a request whose change has no animation here.
    void _logNoAnimationForTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) const;
    double _halfScreenWidth(double width) const;
    // Whether an element animation may move the controller's view in the state.
    bool _canAnimateLayoutElementViewControllerInLayoutState(
        const std::shared_ptr<KSLayoutElementViewController>& controller,
        const std::shared_ptr<KSLayoutState>& layoutState) const;
    struct AnimatedElementView {
        std::shared_ptr<KSLayoutElementContainerView> view;
        bool side = false;
    };
    // The element's view when it may be animated in the state; otherwise
    // the completion follows an empty animation and nothing comes back.
    std::optional<AnimatedElementView> _elementViewToAnimate(const std::shared_ptr<KSLayoutElementViewController>& controller,
                                                           const std::shared_ptr<KSLayoutState>& layoutState,
                                                           const std::shared_ptr<const SWAnimationSettings>& settings,
                                                           ElementAnimationCompletion& completion);
    // Runs `animations` (only when the controller may be animated in the
    // state) with a factory of the settings.
    void _animateLayoutElementViewControllerInLayoutStateWithAnimationSettingsAnimationBlockCompletion(
        const std::shared_ptr<KSLayoutElementViewController>& controller,
        const std::shared_ptr<KSLayoutState>& layoutState, const std::shared_ptr<const SWAnimationSettings>& settings,
        const std::function<void()>& animations, ElementAnimationCompletion completion);
    // The element's frame in the state and the transform that hides it from there.
    Rect _frameOfLayoutElementViewControllerInLayoutState(const KSLayoutElementViewController& controller,
                                                          const std::shared_ptr<KSLayoutState>& layoutState) const;
    AffineTransform _hidingTransformOfLayoutElementViewControllerInLayoutState(
        KSLayoutElementViewController& controller, const std::shared_ptr<KSLayoutState>& layoutState) const;
    // The role's layout frame in the portrait reference space.
    Rect _referenceFrameForRoleInLayoutState(KSLayoutRole role, const KSLayoutState& layoutState) const;

    std::shared_ptr<TKApplicationSceneDeactivationAssertion> _overlayDeactivationAssertion;
    std::shared_ptr<KSShellStatusBarAssertion> _hideKestrineStatusBarAssertion;
    std::optional<std::string> _preventIconRotationReason;
    const std::weak_ptr<KSSceneManagerFactory> _factory;
    std::shared_ptr<KSSceneLayoutGestures> _sceneLayoutGestureManager;
    // The recoil amounts held at priority 0.
    std::multiset<float> _recoilRequesters;
    std::shared_ptr<TKView> _layoutOrientedAdornmentContainer;
    std::uint64_t _disableSubviewReorderingCount = 0;

    friend class KSMainDisplaySceneLayoutViewControllerTestApi;

    // Stacks the element views by their preferred layout level, a side
    // overlay on top; not during a transition nor while reordering is held.
    void _checkSubviewOrdering();
    void _reenableSubviewReordering();
    // A breadcrumb shows only its strip.
    Rect _visibleLayoutFrameForElementInLayoutState(const KSLayoutElement& element,
                                                    const KSLayoutState& layoutState) const;
    // The full display for an entity that is suspended or not in the state.
    Size _referenceSizeForEntityInLayoutState(const KSWorkspaceEntity& entity,
                                              const std::shared_ptr<KSLayoutState>& layoutState) const;
    std::shared_ptr<KSUIAnimationController> _rotateAppsAnimationControllerWithTransitionRequest(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    // A new primary application pushed over the old one, which becomes the
    // breadcrumb, and the way back; the push-and-pop curve, 0.5 s on tablets, 0.4 s elsewhere.
    std::shared_ptr<KSUIAnimationController> _primaryAppSlideOverAnimationControllerWithTransitionRequest(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    std::shared_ptr<KSUIAnimationController> _primaryAppPopOffAnimationControllerWithTransitionRequest(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    // A side application slid over the primary one, and slid away (plain, 0.5 s or 0.4 s).
    std::shared_ptr<KSUIAnimationController> _sideOverlaySlideInAnimationControllerWithTransitionRequest(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    std::shared_ptr<KSUIAnimationController> _sideAppPopOffAnimationControllerWithTransitionRequest(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    // The side application takes the whole screen, 0.25 s.
    std::shared_ptr<KSUIAnimationController> _sideAppMakePrimaryAnimationControllerWithTransitionRequest(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    // Primary and side keep their elements and resize, 0.25 s.
    std::shared_ptr<KSUIAnimationController> _resizeAppsAnimationControllerWithTransitionRequest(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    // A new side application beside the same primary one, slid in (faded in
    // with reduced motion) with the given settings; and its way out.
    std::shared_ptr<KSUIAnimationController>
    _sideAppPresentationAnimationControllerWithTransitionRequestAnimationSettings(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
        const std::shared_ptr<const SWAnimationSettings>& settings);
    std::shared_ptr<KSUIAnimationController>
    _sideAppDismissalAnimationControllerWithTransitionRequestAnimationSettings(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
        const std::shared_ptr<const SWAnimationSettings>& settings);
    // Primary, side and breadcrumb views turn together, inside one view made
    // for the turn, from the old interface orientation into the new one and
    // grow into their new frames; their controllers hear of their new sizes
    // alongside. Only during a rotation. The views end back in the scene
    // container, in their new frames, unturned, whether or not it finished.
    void
    _rotateAppViewsWithAnimationSettingsCompletion(const std::shared_ptr<const SWAnimationSettings>& settings,
                                                   ElementAnimationCompletion completion);
    // The turn a rotation from `from` to `to` gives the views: the angle of
    // `from` less that of `to` (portrait 0, upside down pi, landscape right
    // pi/2, landscape left -pi/2).
    static double _rotationAngleFromInterfaceOrientationToInterfaceOrientation(TKInterfaceOrientation from,
                                                                               TKInterfaceOrientation to);
    // The given duration, no delay, the push-and-pop curve.
    static std::shared_ptr<SWAnimationSettings> _animationSettingsForPushAndPopWithDuration(double duration);
    // 0.5 s on tablets, 0.4 s elsewhere.
    static double _standardPushAndPopDuration();
    // The side application slides (or fades) in over the primary one; the
    // others dim always (overlay), or only when the target state shows an
    // overlay (revealed by the switcher).
    void _pushSideAppOverlayControllerWithAnimationSettingsCompletion(
        const std::shared_ptr<KSLayoutElementViewController>& controller,
        const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion);
    void _pushSideAppOverlayControllerDimOtherViewsWithAnimationSettingsFadeInCompletion(
        const std::shared_ptr<KSLayoutElementViewController>& controller, bool dimOtherViews,
        const std::shared_ptr<const SWAnimationSettings>& settings, bool fadeIn,
        ElementAnimationCompletion completion);
    // The side application grows over the screen as the primary slides away.
    void _makeSideAppControllerPrimaryWithAnimationSettingsCompletion(
        const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion);
    // Primary and side (and the breadcrumb) move to their frames in the new
    // state, at once while the user resizes.
    void
    _resizeAppViewsWithAnimationSettingsCompletion(const std::shared_ptr<const SWAnimationSettings>& settings,
                                                   ElementAnimationCompletion completion);
    // The side application of the target state in, or of the start state out.
    void
    _slideInSideAppWithAnimationSettingsCompletion(const std::shared_ptr<const SWAnimationSettings>& settings,
                                                   ElementAnimationCompletion completion);
    void _slideOutSideAppWithAnimationSettingsCompletion(
        const std::shared_ptr<const SWAnimationSettings>& settings, ElementAnimationCompletion completion);
    void
    _fadeInSideAppWithAnimationSettingsCompletion(const std::shared_ptr<const SWAnimationSettings>& settings,
                                                  ElementAnimationCompletion completion);
    void
    _fadeOutSideAppWithAnimationSettingsCompletion(const std::shared_ptr<const SWAnimationSettings>& settings,
                                                   ElementAnimationCompletion completion);
};
