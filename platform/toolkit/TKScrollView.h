#pragma once

#include "foundation/Date.h"
#include "graphics/Geometry.h"
#include "toolkit/TKView.h"

#include <memory>

class TKDisplayLink;
class TKLayer;
class TKPanGestureRecognizer;
class TKScrollViewDelegate;

// How quickly a scroll view's content slows down once the finger has let go:
// the share of its speed kept after each millisecond.
constexpr double TKScrollViewDecelerationRateNormal = 0.998;
constexpr double TKScrollViewDecelerationRateFast = 0.99;

// Posted on the default notification centre, with the scroll view as object,
// after its delegate heard that a drag begins and that it ends.
inline constexpr const char* TKScrollViewWillBeginDraggingNotification = "TKScrollViewWillBeginDraggingNotification";
inline constexpr const char* TKScrollViewDidEndDraggingNotification = "TKScrollViewDidEndDraggingNotification";
// Posted the same way after the delegate heard that an animated move of the
// content offset came to its end.
inline constexpr const char* TKScrollViewAnimationEndedNotification = "_TKScrollViewAnimationEndedNotification";

// A view whose content, larger than itself, the finger moves. The content
// offset is the origin of the bounds: the point of the content at the view's
// top left corner. Subviews are the content.
//
// A touch that goes down on the scroll view (or on its content) makes it track
// until the touch is up, and while any scroll view tracks, the main run loop
// runs in the tracking mode, so default-mode timers wait. A touch that goes
// down while the content decelerates stops it there, unless the view does not
// track immediately while decelerating: then the content moves on under the
// finger (which the content's own gestures may take, as a tap) until the drag
// begins, and stops only then. Once the touch has moved
// past its pan gesture recognizer's hysteresis along an axis the view can
// scroll, the drag begins and the content follows the finger. Beyond the ends
// of the content it follows at a falling rate (the rubber band) when the view
// bounces, and stops at the end when it does not.
//
// When the finger lifts, the content comes to rest at a target offset:
//   - with paging, on a page on each axis: the first at the paging origin,
//     every later one at a multiple of the page size (the bounds size and the
//     interpage spacing), so a first page shorter or longer than the others
//     still lands where it starts; the next page
//     when the content is past half a page, or when the finger was moving
//     faster than kPagingFlickVelocity towards it, never more than one page
//     from the page the drag started on;
//   - out of the content's range, at its nearest end;
//   - otherwise where the release speed carries it at the deceleration rate,
//     kept within the range (a flick towards an end slows into it and stops
//     there; it does not bounce off it).
// The content moves there on display frames (TKDisplayLink), slowing
// exponentially, starting at the release speed when it is heading for the
// target (faster when the target is nearer than that speed carries it). Paging
// and springing back from beyond an end use the fast rate, so a page lands in
// well under a second; within 0.5 points of the target, the content jumps to it.
//
// An axis scrolls when the content (with its insets) is larger than the
// bounds along it, or when the view bounces and is asked to always bounce
// along it. The delegate (TKScrollViewDelegate) hears every step.
//
// While the content moves (dragged, decelerating or animated), a scroll
// indicator shows along each axis whose content is larger than the bounds: a
// thin rounded bar at the right edge (vertical) or the bottom edge
// (horizontal), as long against the edge as the visible share of the content
// and as far along it as the offset is through its range; pulled beyond an
// end it shortens by the overshoot. Once the content is at rest the
// indicators wait kScrollIndicatorHideDelay, fade out over
// kScrollIndicatorFadeDuration and go; moving again brings them back at once.
// They are layers of the view's own, drawn over its content, not subviews.
// Main-thread only.
class TKScrollView : public TKView {
public:
    // A release faster than this (points per millisecond) turns the page.
    static constexpr double kPagingFlickVelocity = 0.3;
    // How long an animated change of the offset takes.
    static constexpr TimeInterval kScrollAnimationDuration = 0.3;
    // The scroll indicators' bar: its thickness, its distance from the
    // view's edges and its shortest length (pulled beyond an end, it may
    // shrink to its thickness).
    static constexpr double kScrollIndicatorThickness = 3;
    static constexpr double kScrollIndicatorInset = 3;
    static constexpr double kScrollIndicatorMinimumLength = 36;
    static constexpr TimeInterval kScrollIndicatorHideDelay = 0.5;
    static constexpr TimeInterval kScrollIndicatorFadeDuration = 0.25;

    TKScrollView();
    explicit TKScrollView(const Rect& frame);
    ~TKScrollView() override;

    // --- Content
    // Non-negative and finite; anything else is refused with a log line.
    Size contentSize() const { return _contentSize; }
    void setContentSize(const Size& size);
    // Room around the content: the offset ranges from (-left, -top) to the
    // content's far edges plus the right and bottom insets, less the bounds size.
    EdgeInsets contentInset() const { return _contentInset; }
    void setContentInset(const EdgeInsets& insets);
    // 1 unless set. A new scale asks the delegate for the content size at
    // that scale, proposing the content size scaled by the change; a scale
    // that is not finite and above 0 is refused with a log line.
    double zoomScale() const { return _zoomScale; }
    void setZoomScale(double scale);

    // The bounds origin. Setting it moves the content at once (outside the
    // range too) and stops a deceleration or animation under way; a
    // non-finite offset is refused with a log line.
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(const Point& offset);
    // Animated: moves there over kScrollAnimationDuration on display frames,
    // then tells the delegate scrollViewDidEndScrollingAnimation (nothing when
    // it is there already).
    void setContentOffsetAnimated(const Point& offset, bool animated);

    // Moves the content the least that shows `rect` (in content coordinates;
    // its near edges when it is larger than the view) or, with paging, to the
    // page that holds its centre, within the offsets the content allows.
    // Nothing happens when it shows already; a rect that is null or not
    // finite is refused with a log line.
    void scrollRectToVisibleAnimated(const Rect& rect, bool animated);

    // --- Behaviour
    bool isPagingEnabled() const { return _pagingEnabled; }
    void setPagingEnabled(bool enabled) { _pagingEnabled = enabled; }
    // Added to the bounds size to make one page (negative for pages narrower than the view).
    const Size& interpageSpacing() const { return _interpageSpacing; }
    void setInterpageSpacing(const Size& spacing) { _interpageSpacing = spacing; }
    // Where the first page rests (the origin unless set); the second page
    // stays one page size from the start. A paging settle may rest there even
    // when it lies before the content's range.
    const Point& pagingOrigin() const { return _pagingOrigin; }
    void setPagingOrigin(const Point& origin);
    // YES by default.
    bool bounces() const { return _bounces; }
    void setBounces(bool bounces) { _bounces = bounces; }
    bool alwaysBounceVertical() const { return _alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounces) { _alwaysBounceVertical = bounces; }
    bool alwaysBounceHorizontal() const { return _alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool bounces) { _alwaysBounceHorizontal = bounces; }
    // With the lock on, a drag over content that scrolls both ways keeps to
    // the axis it first moved most along. NO by default.
    bool isDirectionalLockEnabled() const { return _directionalLockEnabled; }
    void setDirectionalLockEnabled(bool enabled) { _directionalLockEnabled = enabled; }
    // A touch the view tracks was taken from it (cancelled): a drag ends at
    // once without decelerating, it stops tracking, and content left between
    // pages settles.
    // Answers whether it was tracking a touch.
    virtual bool cancelTouchTracking();
    // Turning scrolling off mid-drag cancels the drag; the content then settles.
    bool isScrollEnabled() const { return _scrollEnabled; }
    void setScrollEnabled(bool enabled);
    // In (0, 1); anything else is refused with a log line.
    double decelerationRate() const { return _decelerationRate; }
    void setDecelerationRate(double rate);
    // Whether a touch that goes down while the content decelerates stops it
    // at once (YES, by default) or only once it drags.
    bool tracksImmediatelyWhileDecelerating() const { return _tracksImmediatelyWhileDecelerating; }
    void setTracksImmediatelyWhileDecelerating(bool tracks) { _tracksImmediatelyWhileDecelerating = tracks; }

    // --- Scroll indicators: YES by default; turning one off removes it at once.
    bool showsHorizontalScrollIndicator() const { return _showsHorizontalScrollIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows);
    bool showsVerticalScrollIndicator() const { return _showsVerticalScrollIndicator; }
    void setShowsVerticalScrollIndicator(bool shows);
    // The indicator's bar while it shows (fading out included), in the
    // view's bounds space; nullptr while it does not.
    const std::shared_ptr<TKLayer>& _horizontalScrollIndicator() const { return _horizontalIndicator; }
    const std::shared_ptr<TKLayer>& _verticalScrollIndicator() const { return _verticalIndicator; }

    // --- What is going on
    // A touch is down on the view.
    bool isTracking() const { return _tracking; }
    // The finger moves the content.
    bool isDragging() const { return _dragging; }
    // The content moves on after a drag.
    bool isDecelerating() const { return _decelerating; }
    // Where a deceleration under way comes to rest; the content offset when
    // none is.
    Point decelerationTargetContentOffset() const;
    // The content moves to an offset set with animation (not after a drag).
    bool isAnimatingScroll() const;

    // The recognizer that drags the content; attached to this view once it is
    // in a view tree (or asked for).
    std::shared_ptr<TKPanGestureRecognizer> panGestureRecognizer();

    // Held weakly.
    std::shared_ptr<TKScrollViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<TKScrollViewDelegate>& delegate) { _delegate = delegate; }

    // A change of the bounds origin is a scroll: the delegate hears of it.
    void setBounds(const Rect& bounds) override;
    // Attaches the pan gesture recognizer; subclasses that override it call it.
    void didMoveToSuperview() override;

protected:
    // Whether the view's own pan may begin, asked once the finger has moved
    // past its hysteresis: by default, along an axis the view scrolls.
    virtual bool _panGestureRecognizerShouldBegin(TKPanGestureRecognizer& recognizer);

private:
    class PanGestureRecognizer;
    struct Motion;

    void _attachPanGestureRecognizer();
    // Whether the content scrolls along the axis of the larger part of `translation`.
    bool _canScrollAlong(const Point& translation) const;
    bool _scrollsHorizontally() const;
    bool _scrollsVertically() const;
    Point _minimumContentOffset() const;
    Point _maximumContentOffset() const;
    // The least offset the content follows a drag to and comes to rest at
    // without springing back: with paging, the first page's place when it
    // lies before the content.
    Point _minimumRestingContentOffset() const;
    // Within the offsets the content comes to rest at.
    Point _clampedContentOffset(const Point& offset) const;

    // From the pan gesture recognizer.
    void _beginTracking();
    void _endTracking();
    void _handlePan(TKPanGestureRecognizer& recognizer);
    void _beginDragging();
    void _dragWithTranslation(const Point& translation);
    void _endDraggingWithVelocity(const Point& velocity);
    void _tellDidEndDraggingWillDecelerate(bool decelerate);

    // Where the content comes to rest when the finger lifts at `velocity`
    // (points per millisecond).
    Point _targetContentOffsetForVelocity(const Point& velocity) const;
    void _decelerateToOffsetWithVelocity(const Point& target, const Point& velocity);
    void _startMotion(std::unique_ptr<Motion> motion);
    void _stopMotion();
    void _frame(TimeInterval timestamp);
    void _moveContentTo(const Point& offset);

    // Shows, places or starts hiding the indicators for what the content
    // does now.
    void _updateScrollIndicators();
    void _layOutScrollIndicators();
    void _hideScrollIndicators();
    void _removeScrollIndicators();

    template <class Call> void _tellDelegate(Call&& call);

    Size _contentSize;
    EdgeInsets _contentInset;
    double _zoomScale = 1;
    bool _pagingEnabled = false;
    Size _interpageSpacing;
    Point _pagingOrigin;
    bool _bounces = true;
    bool _alwaysBounceVertical = false;
    bool _alwaysBounceHorizontal = false;
    bool _scrollEnabled = true;
    double _decelerationRate = TKScrollViewDecelerationRateNormal;
    bool _tracksImmediatelyWhileDecelerating = true;
    bool _showsHorizontalScrollIndicator = true;
    bool _showsVerticalScrollIndicator = true;

    std::shared_ptr<TKLayer> _horizontalIndicator;
    std::shared_ptr<TKLayer> _verticalIndicator;
    // Counts the times the indicators were shown again or removed, so that a
    // hide begun before is dropped.
    unsigned _indicatorGeneration = 0;
    bool _indicatorsHiding = false;

    bool _tracking = false;
    bool _dragging = false;
    bool _decelerating = false;
    // The drag's start: the offset without the rubber band (what the finger's
    // translation is taken from), and the offset itself (whose page the drag
    // may leave by one at most).
    Point _dragStartUnbandedOffset;
    Point _dragStartOffset;
    bool _directionalLockEnabled = false;
    // The axis a locked drag keeps to, once it has moved.
    enum class DragAxis { Free, Horizontal, Vertical };
    DragAxis _dragAxis = DragAxis::Free;

    std::shared_ptr<PanGestureRecognizer> _panGestureRecognizer;
    bool _panGestureRecognizerAttached = false;
    std::unique_ptr<Motion> _motion;
    std::shared_ptr<TKDisplayLink> _displayLink;
    std::weak_ptr<TKScrollViewDelegate> _delegate;
};
