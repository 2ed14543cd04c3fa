#pragma once

#include "multitasking/KSGrabberTongueDelegate.h"
#include "multitasking/KSSceneResizeFangleGestureRecognizer.h"

#include "hardware/KSSystemGestureType.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSSceneLayoutGestures.h"

#include "foundation/Object.h"
#include "foundation/UUID.h"
#include "sillwork/SWTransactionObserver.h"
#include "workspace/KSMainWorkspace.h"

#include <cstdint>
#include <unordered_map>
#include <memory>
#include <optional>
#include <string_view>

class KSApplication;
class KSFloatingDockController;
class KSGrabberTongue;
class Notification;
class KSLayoutElementContainerView;
class KSMainDisplaySceneLayoutViewController;
class KSSideAppSlideGestureWorkspaceTransaction;
class KSSystemGestureWorkspaceTransaction;
class TKLongPressGestureRecognizer;
class TKView;

// The gestures that change the side-by-side layout of the main display,
// each turned into a workspace request whose transaction it then drives:
// - pulling the side application in from its edge (a grabber tongue on the
//   edge the side role is anchored to; the side switcher comes instead when
//   there is no side application to bring back);
// - pulling the side switcher down over a side application (a tongue on the
//   top edge);
// - dragging the divider between the two applications;
// - pressing the side switcher's grabber, which only highlights it;
// - dragging an icon out of the dock floated over the application in
//   front (KSFloatingDockController) to the side edge.
// While a reveal's transaction runs, the manager slides and dims the
// layout's views and feeds the side switcher's progress, and when the
// finger lifts it decides whether the reveal succeeded and settles the
// views with a thrown animation. A gesture that ends before the workspace
// has begun its transaction keeps its outcome, applied when it begins.
// Main thread only.
class KSMainDisplaySceneLayoutGestureManager final : public Object,
                                                     public KSGrabberTongueDelegate,
                                                     public KSSceneResizeFangleGestureRecognizerDelegate,
                                                     public SWTransactionObserver,
                                                     public KSSceneLayoutGestures {
public:
    static constexpr std::string_view kRevealSideAppLabel = "KSRevealSideAppGesture";
    static constexpr std::string_view kRevealSideSwitcherLabel = "KSRevealSideSwitcherGesture";
    static constexpr std::string_view kResizeAppLabel = "KSResizeAppGesture";
    // A pull slower than this (points per second) counts by its distance alone.
    static constexpr double kMinimumFlickVelocity = 50;
    // A cancelled pull finishes as a pull back at this speed.
    static constexpr double kCancelledPullVelocity = -100;
    // The side application activates once it shows more than this share of itself.
    static constexpr double kSideAppActivationThreshold = 0.3;
    static constexpr double kSideSwitcherGrabberFreeRegionWidth = 100;
    static constexpr double kSideSwitcherPressDuration = 0.1;
    static constexpr double kActivationAnimationDuration = 0.1;
    static constexpr double kGrabberPressAnimationDuration = 0.2;
    static constexpr double kPinnedDividerAreaHeight = 72;
    static constexpr double kPinnedMinimumSingleTouchDuration = 0.25;
    static constexpr double kMinimumSingleTouchDistance = 20;
    // The answer of _sidePullGestureSucceededForRequestID when nothing is stored.
    static constexpr std::int64_t kNotFound = INT64_MAX;

    // Builds the tongues and the divider and press recognizers (registered
    // as system gestures 7 and 12); the tongues register theirs when installed.
    static std::shared_ptr<KSMainDisplaySceneLayoutGestureManager>
    withSceneLayoutViewController(const std::shared_ptr<KSMainDisplaySceneLayoutViewController>& controller);
    // Use withSceneLayoutViewController.
    explicit KSMainDisplaySceneLayoutGestureManager(
        const std::shared_ptr<KSMainDisplaySceneLayoutViewController>& controller);
    ~KSMainDisplaySceneLayoutGestureManager() override;

    // --- KSSceneLayoutGestures
    void installAccessoriesInView(const std::shared_ptr<TKView>& view) override;
    bool dismissGrabbersWithStyleAnimated(std::int64_t style, bool animated) override;

    std::shared_ptr<KSMainDisplaySceneLayoutViewController> sceneViewController() const {
        return _sceneViewController.lock();
    }
    const std::shared_ptr<KSGrabberTongue>& sideAppGrabberTongue() const { return _sideAppGrabberTongue; }
    const std::shared_ptr<KSGrabberTongue>& sideSwitcherGrabberTongue() const { return _sideSwitcherGrabberTongue; }
    std::shared_ptr<TKGestureRecognizer> sideSwitcherRevealGesture() const override;
    const std::shared_ptr<KSSceneResizeFangleGestureRecognizer>& resizeGestureRecognizer() const {
        return _resizeGestureRecognizer;
    }
    // The dock a short swipe up from the bottom edge floats over an application alone.
    const std::shared_ptr<KSFloatingDockController>& floatingDock() const { return _floatingDock; }
    const std::shared_ptr<TKLongPressGestureRecognizer>& sideSwitcherPressGestureRecognizer() const {
        return _sideSwitcherPressGestureRecognizer;
    }
    // While set, every state change of the divider recognizer goes to it.
    const std::shared_ptr<KSSystemGestureWorkspaceTransaction>& resizeGestureTransaction() const {
        return _resizeGestureTransaction;
    }
    void setResizeGestureTransaction(std::shared_ptr<KSSystemGestureWorkspaceTransaction> transaction) {
        _resizeGestureTransaction = std::move(transaction);
    }

    bool anyLayoutGestureActive() const override {
        return _sideAppRevealGestureIsActive || _sideSwitcherRevealGestureIsActive ||
               _sideSwitcherRevealGestureAsOverlayIsActive;
    }
    bool anyLayoutGestureWaitingToComplete() const override;
    bool sideSwitcherRevealGestureActive() const override { return _sideSwitcherRevealGestureIsActive; }
    const std::shared_ptr<KSSideAppSlideGestureWorkspaceTransaction>& currentSideAppRevealTransaction() const {
        return _currentSideAppRevealWorkspaceTransaction;
    }
    const std::shared_ptr<KSSideAppSlideGestureWorkspaceTransaction>& currentSideSwitcherRevealTransaction() const {
        return _currentSideSwitcherRevealWorkspaceTransaction;
    }

    // --- KSGrabberTongueDelegate
    bool grabberTongueOrPullEnabled(KSGrabberTongue& tongue) override;
    bool grabberTongueRequiredForWholeEdge(KSGrabberTongue& tongue) override;
    bool grabberTongueRequiredOutsideGrabberFreeRegion(KSGrabberTongue& tongue) override;
    std::optional<double> grabberTongueCenterOnEdge(KSGrabberTongue& tongue) override;
    std::optional<double> grabberTongueWidthOfGrabberFreeRegion(KSGrabberTongue& tongue) override;
    std::optional<double> grabberTongueWidthOfActiveEdge(KSGrabberTongue& tongue) override;
    void grabberTongueBeganPulling(KSGrabberTongue& tongue, double distance, double velocity) override;
    void grabberTongueUpdatedPulling(KSGrabberTongue& tongue, double distance, double velocity) override;
    void grabberTongueEndedPulling(KSGrabberTongue& tongue, double distance, double velocity) override;
    void grabberTongueCanceledPulling(KSGrabberTongue& tongue, double distance, double velocity) override;
    void grabberTongueWillPresent(KSGrabberTongue& tongue) override;

    // --- KSSceneResizeFangleGestureRecognizerDelegate
    double locationOfDividerForSceneResizeGestureRecognizer(KSSceneResizeFangleGestureRecognizer&) override;
    double sceneResizeGestureRecognizerLocationForViewOffset(KSSceneResizeFangleGestureRecognizer&,
                                                             double offset) override;
    double sceneResizeGestureRecognizerViewOffsetForLocation(KSSceneResizeFangleGestureRecognizer&,
                                                             double location) override;
    double heightOfSingleTapAreaInDividerForSceneResizeGestureRecognizer(KSSceneResizeFangleGestureRecognizer&) override;
    double heightOfPinningAreaInDividerForSceneResizeGestureRecognizer(KSSceneResizeFangleGestureRecognizer&) override {
        return kPinnedDividerAreaHeight;
    }
    TKInterfaceOrientation interfaceOrientationForSceneResizeGestureRecognizer(KSSceneResizeFangleGestureRecognizer&) override;
    double minimumDurationForSingleTouchForSceneResizeGestureRecognizer(KSSceneResizeFangleGestureRecognizer&) override;
    double minimumDistanceForSingleTouchForSceneResizeGestureRecognizer(KSSceneResizeFangleGestureRecognizer&) override {
        return kMinimumSingleTouchDistance;
    }
    double verticalCenterOfSingleTouchRegionForSceneResizeGestureRecognizer(KSSceneResizeFangleGestureRecognizer&) override;
    bool sceneResizeGestureRecognizerShouldWaitForInvalidSingleTouchToBecomeValidWithDistanceFromDivider(
        KSSceneResizeFangleGestureRecognizer&, double distance) override;
    bool sceneResizeGestureRecognizerShouldOnlyRecognizeForSingleTouch(KSSceneResizeFangleGestureRecognizer&) override;

    // --- The toolkit's questions, for the divider and press recognizers
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                             const std::shared_ptr<TKTouch>& touch) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>&, const std::shared_ptr<TKGestureRecognizer>&) override {
        return true;
    }
    bool gestureRecognizerShouldRequireFailureOfGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) override;

    // --- SWTransactionObserver
    void transactionDidBegin(const std::shared_ptr<SWTransaction>& transaction) override;
    void transactionDidComplete(const std::shared_ptr<SWTransaction>& transaction) override;

private:
    void _setUp();
    // Asks the main workspace for a transition.
    void _requestTransition(const KSMainWorkspace::Builder& builder, const KSMainWorkspace::Validator& validator);
    // The application pinned beside the one in front.
    bool _openBeside(const std::shared_ptr<KSApplication>& application);
    std::shared_ptr<KSLayoutElementContainerView> _viewForRole(KSLayoutRole role) const;
    bool _sideElementIsSideSwitcher() const;
    bool _wholeEdgeRequiredForApplicationInRole(KSLayoutRole role) const;
    bool _isSidePinned() const;
    TKInterfaceOrientation _layoutOrientation() const;
    // The side element view's extent along the pull.
    double _sideViewExtent() const;
    // Empty without a side element on screen.
    Rect _sideViewFrameInLayoutView() const;
    void _setDimmingForFraction(double fraction);

    void _sideAppRevealGestureBeganForActivationOfSideSwitcher(bool forActivation, bool ofSideSwitcher);
    void _activateSideAppViewWithInitialPositionForActivation(double position, bool forActivation);
    void _sideAppRevealGestureUpdatedWithDistance(double distance);
    void _finishSideAppRevealGestureWithVelocityDistanceForActivation(double velocity, double distance,
                                                                      bool forActivation);
    void _sideSwitcherRevealGestureBegan();
    void _activateSideSwitcherViewWithInitialDistance(double distance);
    void _sideSwitcherRevealGestureUpdatedWithDistance(double distance);
    void _finishSideSwitcherRevealGestureWithVelocityDistance(double velocity, double distance);
    double _progressForSideAppTransitionWithNewDistance(double distance) const;
    void _sideSwitcherLongPress(TKGestureRecognizer& recognizer);
    void _resizeGestureDidUpdate(TKGestureRecognizer& recognizer);
    void _resizeGestureBegan();
    void _startResizeTransactionWithLabelCheckGestureStatus(const std::string& label,
                                                            bool checkGestureStatus);
    void _keyboardFrameDidChange(const Notification& notification);
    bool _hasEarlyOutcomeFor(const std::optional<UUID>& requestID) const;

    std::weak_ptr<KSMainDisplaySceneLayoutViewController> _sceneViewController;
    std::shared_ptr<KSGrabberTongue> _sideAppGrabberTongue;
    std::shared_ptr<KSGrabberTongue> _sideSwitcherGrabberTongue;
    std::shared_ptr<TKView> _adornmentView;
    std::shared_ptr<KSFloatingDockController> _floatingDock;
    bool _sideAppRevealGestureIsActive = false;
    bool _sideSwitcherRevealGestureIsActive = false;
    bool _sideSwitcherRevealGestureAsOverlayIsActive = false;
    std::optional<UUID> _lastSideAppRevealGestureTransactionRequestUUID;
    std::optional<UUID> _lastSideSwitcherRevealGestureTransactionRequestUUID;
    std::unordered_map<UUID, bool> _transactionRequestUUIDToRevealGestureSuccess;
    std::shared_ptr<KSSideAppSlideGestureWorkspaceTransaction> _currentSideAppRevealWorkspaceTransaction;
    std::shared_ptr<KSSideAppSlideGestureWorkspaceTransaction> _currentSideSwitcherRevealWorkspaceTransaction;
    std::shared_ptr<KSSceneResizeFangleGestureRecognizer> _resizeGestureRecognizer;
    std::shared_ptr<KSSystemGestureWorkspaceTransaction> _resizeGestureTransaction;
    // The keyboard's last frame, in the main screen's fixed coordinates; the
    // divider and the grabber press take no touches over it.
    Rect _effectiveKeyboardFrame;
    std::shared_ptr<TKLongPressGestureRecognizer> _sideSwitcherPressGestureRecognizer;

    friend class KSMainDisplaySceneLayoutGestureManagerTestApi;

    // Whether a reveal pulled the whole way succeeds: by its velocity and by
    // the share of the side element it shows (or the side switcher's progress).
    static bool _sidePullSucceeds(double velocity, double fraction);
    // The side switcher follows the finger past its end as a rubber band
    // approaching 2.
    static double _rubberBandedProgress(double x);
    // After release, overshoot is damped towards 1.5.
    static double _effectiveValue(double x);
    // 0 or 1 for a stored outcome, kNotFound otherwise.
    std::int64_t _sidePullGestureSucceededForRequestID(const std::optional<UUID>& requestID) const;
    // true: disabled, by the first rule that fails (system gestures refused,
    // notification centre, active alert, alert item, switcher, lock state),
    // else when side applications are switched off.
    bool _disableGestureWithTypeForCommonReasons(KSSystemGestureType type) const;
};
