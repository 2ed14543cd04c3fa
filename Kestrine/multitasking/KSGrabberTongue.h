#pragma once

#include "hardware/KSSystemGestureRecognizerDelegate.h"
#include "hardware/KSSystemGestureType.h"

#include "foundation/Object.h"
#include "graphics/AffineTransform.h"
#include "graphics/Geometry.h"
#include "toolkit/TKScreenEdgePanGestureRecognizer.h"

#include <cstdint>
#include <memory>
#include <string_view>

class KSUIChevronView;
class KSGrabberTongueDelegate;
class KSScreenEdgePanGestureRecognizer;
class RunLoopTimer;
class TKBackdropView;
class TKTouch;
class TKView;

// Whether the touch lands on floating picture-in-picture content: its
// location in `view` is taken from portrait to the picture-in-picture
// window's orientation. false while nothing floats.
bool KSTouchIsOverPictureInPicture(const TKTouch& touch, const std::shared_ptr<TKView>& view);

// One screen edge turned into a pull handle for a layout gesture. It owns
// an edge-pull recognizer, registered with the main display's system
// gestures under its type, and a small tab (a blurred, rounded tongue with
// a chevron) that slides out of the edge to show where to pull. A pull of
// the edge is one of three things:
// - a pull proper, reported to the delegate with its distance from the edge
//   and its velocity away from it;
// - on an edge (or a stretch of it) that needs the tab first, a request to
//   show the tab: that pull is not reported, the user pulls again from the
//   tab, and the tab slides back by itself after 2 s;
// - with the tab showing, a touch away from it, which dismisses the tab.
// While the tab shows, the rotation lock is overridden. Main thread only.
class KSGrabberTongue final : public Object, public KSSystemGestureRecognizerDelegate {
public:
    static constexpr std::string_view kOrientationLockReason = "KSOrientationLockForGrabber";
    static constexpr Size kTongueSize{62, 36};
    static constexpr double kCornerRadius = 6;
    // How far the tab sits beyond the edge, hiding its inner corners.
    static constexpr double kEdgeOverlap = 6;
    static constexpr double kDefaultGrabberFreeRegionWidth = 62;
    static constexpr double kGrabberZoneHalfWidth = 31;
    static constexpr double kAnimationDuration = 0.451;
    static constexpr double kAutomaticDismissDelay = 2.0;
    static constexpr double kChevronOffset = 3;

    // `edge` is exactly one of the rectangle-edge bits. A missing delegate is
    // a programming error. Nothing is built before installation.
    KSGrabberTongue(const std::shared_ptr<KSGrabberTongueDelegate>& delegate, TKRectEdge edge,
                    KSSystemGestureType type);

    // Builds the recognizer (and registers it) and the tab, which goes into
    // `view` hidden. Colour style 0 is a light tab with a dark chevron, any
    // other a dark tab with a light chevron. Installing twice is a programming error.
    void installInViewWithColorStyle(const std::shared_ptr<TKView>& view, std::int64_t colorStyle);
    // Style 0 slides the tab back into its edge, any other fades it. false (and
    // nothing changes) when the tab is not showing.
    bool dismissWithStyleAnimated(std::int64_t style, bool animated);

    const std::shared_ptr<KSScreenEdgePanGestureRecognizer>& edgePullGestureRecognizer() const {
        return _edgePullGestureRecognizer;
    }
    // The recognizer's current distance from the edge.
    double distanceFromEdge() const;
    // Drops the delegate: nothing more is asked or reported.
    void invalidate();

    TKRectEdge screenEdge() const { return _screenEdge; }
    KSSystemGestureType systemGestureType() const { return _systemGestureType; }
    const std::shared_ptr<TKView>& containingView() const { return _containingView; }
    const std::shared_ptr<TKView>& tongueContainer() const { return _tongueContainer; }
    bool isTongueVisible() const { return _tongueVisible; }

    // --- KSSystemGestureRecognizerDelegate
    std::shared_ptr<TKView> viewForSystemGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>&) override {
        return _containingView;
    }
    // Begins only while the delegate enables the edge and the touch lies in
    // the active zone; a pull still in progress is a programming error.
    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    // Not a touch on picture-in-picture content.
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                             const std::shared_ptr<TKTouch>& touch) override;

private:
    bool _tongueOrPullEnabled();
    bool _requiresTongue();
    bool _requiresTongueOutsideGrabberFreeRegion();
    double _centerOnScreenEdge();
    double _widthOfGrabberFreeRegionAroundTongue();
    double _widthOfActiveEdgeCenteredAtTongue();
    // Whether this touch must bring the tab out before it may pull.
    bool _tongueRequiredForRecognizer(const TKGestureRecognizer& recognizer);

    void _createTongueAndGestureRecognizersIfNecessaryWithColorStyle(std::int64_t colorStyle);
    void _presentTongue();
    void _dismissTongue();
    void _dismissTongueWithStyleAnimated(std::int64_t style, bool animated);
    void _cancelPendingTongueDismissRequests();

    // Along the edge: x for the top and bottom edges, y for the others.
    double _locationAlongEdge(const TKGestureRecognizer& recognizer) const;
    double _distanceFromEdgeForRecognizer(const TKGestureRecognizer& recognizer) const;
    double _edgeOrientedVelocityForRecognizer(const TKGestureRecognizer& recognizer) const;
    bool _recognizerIsOutsideGrabberFreeZone(const TKGestureRecognizer& recognizer);
    bool _recognizerIsWithinGrabberZone(const TKGestureRecognizer& recognizer);
    bool _recognizerIsWithinGrabberActiveZone(const TKGestureRecognizer& recognizer);
    void _updateCancelsTouchesWithRecognizer(TKGestureRecognizer& recognizer);

    void _handlePullGesture(TKGestureRecognizer& recognizer);
    void _handlePull(TKGestureRecognizer& recognizer);
    void _handleTongue(const TKGestureRecognizer& recognizer);
    void _handleTongueDismiss(const TKGestureRecognizer& recognizer);
    bool _isVerticalEdge() const { return _screenEdge == TKRectEdgeLeft || _screenEdge == TKRectEdgeRight; }

    std::weak_ptr<KSGrabberTongueDelegate> _delegate;
    std::shared_ptr<KSScreenEdgePanGestureRecognizer> _edgePullGestureRecognizer;
    std::shared_ptr<TKView> _tongueContainer;
    std::shared_ptr<TKBackdropView> _tongueBackdropView;
    std::shared_ptr<KSUIChevronView> _tongueChevron;
    bool _tongueVisible = false;
    bool _inPullGesture = false;
    bool _inTongueGesture = false;
    bool _inTongueDismissGesture = false;
    const TKRectEdge _screenEdge;
    const KSSystemGestureType _systemGestureType;
    std::shared_ptr<TKView> _containingView;
    std::shared_ptr<RunLoopTimer> _pendingDismiss;

    friend class KSGrabberTongueTestApi;

    // The tab's frame in the containing view, shown or hidden (tucked
    // beyond the edge), for its current size.
    Rect _frameForTongueWhenVisible(bool visible);
    AffineTransform _transformForTongue() const;
    Rect _chevronFrameForTongueBounds(const Rect& bounds) const;
};
