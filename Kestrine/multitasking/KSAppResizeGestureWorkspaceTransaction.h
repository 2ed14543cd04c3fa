#pragma once

#include "multitasking/KSAppResizeElementControllerCacheKey.h"
#include "multitasking/KSMainDisplaySceneLayoutResizeUIManagerDelegate.h"
#include "scenes/KSLayoutRole.h"
#include "workspace/KSSystemGestureWorkspaceTransaction.h"

#include "foundation/Date.h"
#include "graphics/AffineTransform.h"
#include "graphics/Geometry.h"
#include "toolkit/TKGestureRecognizer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class KSLayoutElementContainerView;
class KSLayoutElementViewController;
class KSMainDisplayLayoutState;
class KSMainDisplaySceneLayoutResizeUIManager;
class KSMainDisplaySceneLayoutViewController;
class KSSceneResizeFangleGestureRecognizer;
class KSWorkspaceApplicationTransitionContext;
class RunLoopTimer;
class SWAnimationSettings;
class SWUIAnimationFactory;
class TKApplicationSceneDeactivationAssertion;
enum class KSSideAppPresentationStyle : std::int64_t;
enum class KSSideAppPresentationWidth : std::int64_t;

// Where the divider is, as a fraction of the layout's width from the primary's outer edge.
enum class KSResizeGestureRegion : std::uint64_t {
    None = 0,
    WillSuspendPrimary = 1,
    SlidePrimaryOff = 2,
    HalfAndHalf = 3,
    Narrow = 4,
    SlideSideOff = 5,
    WillSuspendSide = 6,
};
std::string KSResizeGestureRegionDescription(KSResizeGestureRegion region);

// What a released divider does.
enum class KSResizeFinalAction : std::uint64_t {
    None = 0,
    SuspendPrimary = 1,
    SuspendSidePinned = 2,
    ResizeSideToHalf = 3,
    ResizeSideToNarrow = 4,
    PinSide = 5,
    SuspendSideOverlay = 6,
    UnpinSide = 7,
    UnsupportedPinSide = 8,
};
std::string KSResizeFinalActionDescription(KSResizeFinalAction action);

// The divider drag between two applications side by side on the main
// display, as one transaction across however many touches the person makes
// until the resize interface goes away. While a finger is down the two
// application views follow the divider (scaled in place until the resize
// interface has built its placeholders, then laid out at their new sizes),
// the applications are hidden behind the resize interface once the finger
// has moved far enough, and a speculative resize to the other width may
// start early. A release becomes one final action (suspending an
// application, resizing, pinning or unpinning the side application), which a
// child workspace transaction carries out while the views animate to their
// places; the interface's dismissal then finishes the transaction.
//
// Made by the scene-layout gesture manager for its "KSResizeAppGesture"
// request and fed the divider recognizer's state changes. Main thread only.
class KSAppResizeGestureWorkspaceTransaction final : public KSSystemGestureWorkspaceTransaction,
                                                     public KSMainDisplaySceneLayoutResizeUIManagerDelegate {
public:
    using Block = std::function<void()>;
    static constexpr const char* kTrackingGestureMilestone = "trackingGesture";
    static constexpr const char* kOrientationLockReason = "appResizeGesture";

    KSAppResizeGestureWorkspaceTransaction(
        std::shared_ptr<KSMainWorkspaceTransitionRequest> request,
        std::shared_ptr<KSMainDisplaySceneLayoutViewController> layoutViewController);
    ~KSAppResizeGestureWorkspaceTransaction() override;

    // 0.3 s.
    static std::shared_ptr<SWUIAnimationFactory> resizeGestureZoomAnimationFactory();

    std::shared_ptr<KSSceneResizeFangleGestureRecognizer> resizeGestureRecognizer() const;
    const std::shared_ptr<KSMainDisplaySceneLayoutResizeUIManager>& resizeUIManager() const {
        return _resizeUIManager;
    }
    const std::shared_ptr<KSMainWorkspaceTransaction>& currentWorkspaceTransaction() const {
        return _currentWorkspaceTransaction;
    }
    bool isResizingSpeculatively() const { return _resizingSpeculatively; }
    bool isSlidingOffOverlaySideApp() const { return _slidingOffOverlaySideApp; }
    bool isFinishingWithOverlaySideAppDismissal() const { return _finishingWithOverlaySideAppDismissal; }
    bool isPerformingFinalAction() const { return _performingFinalAction; }
    std::uint64_t currentGestureIdentifier() const { return _currentGestureIdentifier; }
    KSResizeGestureRegion lastResizeGestureRegion() const { return _lastResizeGestureRegion; }

    void systemGestureStateChanged(TKGestureRecognizer& recognizer) override;

    struct Frames {
        Rect primary;
        Rect side;
        double grabberHorizontalOffset = 0;
    };
    struct Transforms {
        AffineTransform primary;
        AffineTransform side;
        double grabberHorizontalOffset = 0;
    };

    // --- The resize interface's owner
    std::shared_ptr<TKView> resizeUIManagerCachedSceneSnapshotViewForLayoutElementViewController(
        KSMainDisplaySceneLayoutResizeUIManager& manager,
        const std::shared_ptr<KSLayoutElementViewController>& controller) override;
    void resizeUIManagerDidCreateSceneSnapshotViewForLayoutElementViewController(
        KSMainDisplaySceneLayoutResizeUIManager& manager, const std::shared_ptr<TKView>& view,
        const std::shared_ptr<KSLayoutElementViewController>& controller) override;
    std::shared_ptr<TKView> resizeUIManagerCachedResizingPlaceholderViewForLayoutElementViewController(
        KSMainDisplaySceneLayoutResizeUIManager& manager,
        const std::shared_ptr<KSLayoutElementViewController>& controller) override;
    void resizeUIManagerDidCreateResizingPlacholderViewForLayoutElementViewController(
        KSMainDisplaySceneLayoutResizeUIManager& manager, const std::shared_ptr<TKView>& view,
        const std::shared_ptr<KSLayoutElementViewController>& controller) override;
    void resizeUIManagerWillChangeToState(KSMainDisplaySceneLayoutResizeUIManager& manager,
                                          std::uint64_t state) override;
    void resizeUIManagerWillChangeDisplayModeOfAppControllerToDisplayMode(
        KSMainDisplaySceneLayoutResizeUIManager& manager,
        const std::shared_ptr<KSAppContainerViewController>& appController,
        KSAppViewDisplayMode displayMode) override;

protected:
    void _begin() override;
    void _didComplete() override;
    void _childTransactionDidComplete(const std::shared_ptr<SWTransaction>& child) override;
    bool _canBeInterrupted() const override { return true; }
    void _didInterruptWithReason(const std::string& reason) override;
    void _finishWithCompletionType(std::int64_t completionType) override;

private:
    friend class KSAppResizeGestureWorkspaceTransactionTestApi;

    // Half the default side width.
    static double _rubberbandingStartScreenEdgeMargin();
    // --- Geometry, in the layout view controller's coordinate space
    KSResizeGestureRegion _resizeGestureRegionForLocation(double location) const;
    bool _isResizeGestureInSpeculativeResizeRegionForLocation(double location) const;
    KSSideAppPresentationWidth _sideAppWidthForResizeGestureRegion(KSResizeGestureRegion region) const;
    bool _canResizeToHalfScreen() const;
    // `outside` is set when the offset lies past the band, and left alone otherwise.
    static double _rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(double offset, double maxOffset,
                                                                           double minOffset, double range,
                                                                           bool* outside);
    double _maxRubberBandOffsetForAppWidth(double width) const;
    // The pinned widths of the primary and side roles for a side width.
    double _layoutWidthForLayoutRoleWithSideAppWidth(KSLayoutRole role,
                                                     KSSideAppPresentationWidth width) const;
    Frames _getFramesForResizeGestureLocationRegionAllowRubberbanding(double location,
                                                                      KSResizeGestureRegion region,
                                                                      bool allowRubberbanding) const;
    Transforms _getTransformsForResizeGestureRegionLocationAllowRubberbanding(KSResizeGestureRegion region,
                                                                              double location,
                                                                              bool allowRubberbanding) const;
    // --- Release
    KSResizeFinalAction _finalActionForGestureStateGestureRegionDistanceTraveledNumberOfTouches(
        TKGestureRecognizerState state, KSResizeGestureRegion region, double distance,
        std::size_t touches) const;

    using ViewCache = std::unordered_map<std::shared_ptr<const KSAppResizeElementControllerCacheKey>,
                                         std::shared_ptr<TKView>, KSAppResizeElementControllerCacheKeyHash,
                                         KSAppResizeElementControllerCacheKeyEqual>;

    std::shared_ptr<KSMainDisplayLayoutState> _layoutState() const;
    double _width() const;
    bool _canTransitionIntoFullResizeWithLayoutState(const KSMainDisplayLayoutState& layoutState) const;
    bool _elementHasAttributes(const std::shared_ptr<KSLayoutElementViewController>& controller,
                               std::uint64_t attributes) const;
    bool _sideElementIsSideSwitcher() const;
    std::shared_ptr<KSLayoutElementContainerView> _primaryView() const;
    std::shared_ptr<KSLayoutElementContainerView> _sideView() const;

    // --- Tracking
    void _resizeGestureDidUpdate(KSSceneResizeFangleGestureRecognizer& recognizer);
    void _restartResizeUIWithGestureRecognizer(KSSceneResizeFangleGestureRecognizer& recognizer);
    void _updateResizeUIFromGestureRecognizer(KSSceneResizeFangleGestureRecognizer& recognizer);
    void _updateFullResizeUIFromGestureRecognizer(KSSceneResizeFangleGestureRecognizer& recognizer);
    void _updateSlideOffUIFromGestureRecognizer(KSSceneResizeFangleGestureRecognizer& recognizer);
    void _updateSlideOffUIWithDistanceGestureRecognizer(double distance,
                                                        KSSceneResizeFangleGestureRecognizer& recognizer);
    void _updateElementViewsAlphaAndGrabberForGestureRegion(KSResizeGestureRegion region);
    void _beginSpeculativeResizeIfAppropriate();
    // The display's white point follows the divider while an application
    // slides off: toward the layout without the primary application
    // (negative values) or without the side application (positive ones).
    void _updateWhitePointForSlideOffPercent(double percent);
    // The current layout with the primary or the side application
    // suspended; nullptr when the request has neither application.
    std::shared_ptr<KSMainWorkspaceTransitionRequest>
    _workspaceTransitionRequestForCurrentLayoutStateWithSuspendingPrimaryApplicationSuspendingSideApplication(
        bool suspendingPrimary, bool suspendingSide) const;
    void _longPressPinTimerDidFire();
    void _pinUnpinTapTimerDidFire();
    void _invalidateTimers();
    void _tellElementViewsWeWillBeginResize();
    void _tellElementViewsWeEndedResize();

    // --- Child workspace transactions
    std::shared_ptr<KSMainWorkspaceTransaction>
    _transactionForExecutingApplicationTransitionContextEventLabel(
        const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& context,
        const std::string& eventLabel);
    void _addChildWorkspaceTransaction(const std::shared_ptr<KSMainWorkspaceTransaction>& transaction);
    void _performWhenCurrentWorkspaceTransactionCompletesUsingBlock(Block block);

    // --- Release and final actions
    void
    _resizeGestureFinishedWithStateDividerPositionVelocityAbsoluteDistanceDirectionalDistanceNumberOfTouches(
        TKGestureRecognizerState state, double dividerPosition, double velocity, double absoluteDistance,
        double directionalDistance, std::size_t touches);
    void _resizeGestureFinishedWithStateGestureRegionVelocityDistanceTraveledNumberOfTouches(
        TKGestureRecognizerState state, KSResizeGestureRegion region, double velocity, double distance,
        std::size_t touches);
    void _performFinalActionVelocityCompletionHandler(KSResizeFinalAction action, double velocity,
                                                      Block completion);
    void _animateElementViewsForFinalActionAnimationFactoryInitialVelocityCompletionHandler(
        KSResizeFinalAction action, const std::shared_ptr<SWUIAnimationFactory>& factory, double velocity,
        Block completion);
    Rect _appFrameForElementWithRoleWithSideAppPresentationStyleSideAppWidth(
        KSLayoutRole role, KSSideAppPresentationStyle style, KSSideAppPresentationWidth width) const;
    void _performWhenCurrentFinalActionCompletesUsingBlock(Block block);
    // How far the side element's view reaches in from its edge.
    double _distanceFromEdgeForSideAppView() const;
    // A floating side application flung away: it slides out under the
    // finger's momentum while the primary one brightens.
    void _throwOverlaySideAppViewOffWithPrimaryTargetInitialVelocityCompletionHandler(
        const Rect& primaryTarget, double velocity, Block completion);
    std::shared_ptr<KSWorkspaceApplicationTransitionContext>
    _transitionContextForFinalAction(KSResizeFinalAction action) const;
    bool _shouldObscureAppsBeforePerformingFinalAction(KSResizeFinalAction action) const;
    KSLayoutRoleMask _affectedLayoutRolesForFinalAction(KSResizeFinalAction action) const;
    std::uint64_t _requiredResizeUIStateBeforeAnimatingViewsForFinalAction(KSResizeFinalAction action) const;
    std::uint64_t
    _requiredResizeUIStateBeforeDismissingResizeUIForFinalAction(KSResizeFinalAction action) const;
    void _dismissResizeUIAnimated(bool animated);
    void _bailOutOfResizeUIInAnUnsightlyManner();

    std::vector<Block> _transactionCompletionBlocks;
    std::vector<Block> _finalActionCompletionBlocks;
    // The view kept in `cache` for the element's controller, if any.
    static std::shared_ptr<TKView> _cachedView(const ViewCache& cache,
                                               const std::shared_ptr<KSLayoutElementViewController>& controller);
    ViewCache _cachedSnapshotViews;
    ViewCache _cachedPlaceholderViews;
    bool _resizingSpeculatively = false;
    bool _hasResizedSpeculatively = false;
    double _previousSlideOffPercent = 0;
    std::shared_ptr<KSMainWorkspaceTransitionRequest> _suspendPrimaryApplicationWorkspaceTransitionRequest;
    std::shared_ptr<KSMainWorkspaceTransitionRequest> _suspendSideApplicationWorkspaceTransitionRequest;
    bool _slidingOffOverlaySideApp = false;
    bool _finishingWithOverlaySideAppDismissal = false;
    bool _lastGestureWasFullResizeGesture = false;
    bool _performingFinalAction = false;
    const std::shared_ptr<KSMainDisplaySceneLayoutViewController> _layoutViewController;
    const std::shared_ptr<KSLayoutElementViewController> _primaryLayoutElementController;
    const std::shared_ptr<KSLayoutElementViewController> _sideLayoutElementController;
    const std::shared_ptr<TKApplicationSceneDeactivationAssertion> _appDeactivationAssertion;
    std::shared_ptr<KSMainDisplaySceneLayoutResizeUIManager> _resizeUIManager;
    KSResizeGestureRegion _lastResizeGestureRegion = KSResizeGestureRegion::None;
    std::shared_ptr<KSMainWorkspaceTransaction> _currentWorkspaceTransaction;
    std::shared_ptr<RunLoopTimer> _longPressPinTimer;
    std::shared_ptr<RunLoopTimer> _pinUnpinTapTimer;
    std::uint64_t _pendingFinalActionCount = 0;
    std::uint64_t _currentGestureIdentifier = 0;
};
