#include "toolkit/TKScrollView.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "toolkit/TKBasicAnimation.h"
#include "toolkit/TKDisplayLink.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKScrollViewDelegate.h"

#include <algorithm>
#include <cmath>

namespace {

Logger& scrollLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "ScrollView");
    return logger;
}

// How stiff the rubber band is: near the end the content follows the finger
// at this share of its movement, and it never gets a bounds size beyond it.
constexpr double kRubberBandStiffness = 0.55;
// A deceleration this close to its target is over.
constexpr double kSettleDistance = 0.5;
// The scroll indicators' colour, and the key of their fade.
constexpr double kScrollIndicatorWhite = 0;
constexpr double kScrollIndicatorAlpha = 0.35;
constexpr const char* kScrollIndicatorFadeKey = "TKScrollIndicatorFade";

struct IndicatorBar {
    double start = 0;
    double length = 0;
};

// Where along one edge an indicator lies, from the view's edge: `offset`
// through the range [minimum, maximum] of a view `visible` points long over
// content `content` points long.
IndicatorBar indicatorBar(double offset, double minimum, double maximum, double visible, double content) {
    const double track = std::max(0.0, visible - 2 * TKScrollView::kScrollIndicatorInset);
    double length = content > 0 ? track * visible / content : track;
    length = std::min(track, std::max(length, TKScrollView::kScrollIndicatorMinimumLength));
    const double overshoot = offset < minimum ? minimum - offset : offset > maximum ? offset - maximum : 0;
    length = std::min(track, std::max(TKScrollView::kScrollIndicatorThickness, length - overshoot));
    const double progress = maximum > minimum ? std::clamp((offset - minimum) / (maximum - minimum), 0.0, 1.0) : 0;
    return {TKScrollView::kScrollIndicatorInset + progress * (track - length), length};
}

bool isFinite(const Point& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// How far beyond an end the content shows when the finger has pulled it
// `overshoot` points beyond, for a view `dimension` points long.
double bandedOvershoot(double overshoot, double dimension) {
    if (dimension <= 0) {
        return 0;
    }
    return overshoot * dimension * kRubberBandStiffness / (dimension + kRubberBandStiffness * overshoot);
}

// The inverse, for a drag that starts beyond an end. An offset set further out
// than the band reaches is taken from just inside its reach.
double unbandedOvershoot(double banded, double dimension) {
    if (dimension <= 0) {
        return banded;
    }
    const double reachable = std::min(banded, dimension * 0.99);
    return reachable * dimension / (kRubberBandStiffness * (dimension - reachable));
}

// `offset` with its overshoot beyond whichever end it passes mapped by `map`
// (bandedOvershoot or unbandedOvershoot); within the range it is unchanged.
double mapOvershoot(double offset, double minimum, double maximum, double dimension,
                    double (*map)(double overshoot, double dimension)) {
    if (offset < minimum) {
        return minimum - map(minimum - offset, dimension);
    }
    if (offset > maximum) {
        return maximum + map(offset - maximum, dimension);
    }
    return offset;
}

double banded(double offset, double minimum, double maximum, double dimension) {
    return mapOvershoot(offset, minimum, maximum, dimension, bandedOvershoot);
}

double unbanded(double offset, double minimum, double maximum, double dimension) {
    return mapOvershoot(offset, minimum, maximum, dimension, unbandedOvershoot);
}

// The pages along one axis: the first rests at the origin, page n >= 1 at n
// page sizes. Offsets are measured in pages, each page by its own length, so
// half of the first page is half of its own length. An origin at or beyond
// the second page is ignored.
struct PageRuler {
    double page;
    double origin;

    PageRuler(double pageSize, double pagingOrigin)
        : page(pageSize), origin(pagingOrigin < pageSize ? pagingOrigin : 0) {}
    double firstLength() const { return page - origin; }
    double pagesAt(double offset) const {
        return offset < page ? (offset - origin) / firstLength() : offset / page;
    }
    // + 0 turns the first page's -0 into 0.
    double offsetOf(double pages) const {
        return (pages < 1 ? origin + pages * firstLength() : pages * page) + 0.0;
    }
};

// The page offset a paging drag released at `offset` with `velocity` (points
// per millisecond) comes to rest at, at most one page from where it started.
double pagedOffset(double offset, double velocity, double startOffset, const PageRuler& ruler) {
    if (ruler.page <= 0) {
        return offset;
    }
    const double at = ruler.pagesAt(offset);
    double target = std::round(at);
    if (velocity > TKScrollView::kPagingFlickVelocity) {
        target = std::floor(at) + 1;
    } else if (velocity < -TKScrollView::kPagingFlickVelocity) {
        target = std::ceil(at) - 1;
    }
    const double startPage = std::round(ruler.pagesAt(startOffset));
    return ruler.offsetOf(std::clamp(target, startPage - 1, startPage + 1));
}

// The scroll views tracking a touch: the main run loop runs in the tracking
// mode while there is one. A singleton of the registry, so that a test that
// ends mid-drag leaves nothing behind.
struct TrackingScrollViews {
    int count = 0;

    static void enter() {
        auto tracking =
            SharedInstance<TrackingScrollViews>::get([] { return std::make_shared<TrackingScrollViews>(); });
        if (tracking->count++ == 0) {
            RunLoop::main().setCurrentMode(RunLoopMode::Tracking);
        }
    }
    static void leave() {
        auto tracking = SharedInstance<TrackingScrollViews>::ifExists();
        if (tracking && tracking->count > 0 && --tracking->count == 0) {
            RunLoop::main().setCurrentMode(RunLoopMode::Default);
        }
    }
};

} // namespace

// The scroll view's own pan: it also tells the view when a touch goes down and
// when the last is up, and begins only along an axis the view scrolls.
class TKScrollView::PanGestureRecognizer final : public TKPanGestureRecognizer {
public:
    using TKPanGestureRecognizer::TKPanGestureRecognizer;

protected:
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override {
        TKPanGestureRecognizer::touchesBeganWithEvent(touches, event);
        if (const std::shared_ptr<TKScrollView> scrollView = _scrollView()) {
            scrollView->_beginTracking();
        }
    }

    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override {
        if (const std::shared_ptr<TKScrollView> scrollView = _scrollView(); scrollView && scrollView->isTracking()) {
            scrollView->cancelTouchTracking();
        }
        TKPanGestureRecognizer::touchesCancelledWithEvent(touches, event);
    }

    void reset() override {
        TKPanGestureRecognizer::reset();
        if (const std::shared_ptr<TKScrollView> scrollView = _scrollView()) {
            scrollView->_endTracking();
        }
    }

    bool canBeginWithTranslationInWindow(const Point&) override {
        const std::shared_ptr<TKScrollView> scrollView = _scrollView();
        return scrollView && scrollView->_panGestureRecognizerShouldBegin(*this);
    }

public:
    // The scroll view the recognizer drives, which need not be the view it is
    // attached to: another view may take it over (and so its touches).
    void setScrollView(const std::shared_ptr<TKScrollView>& scrollView) { _owner = scrollView; }

private:
    std::shared_ptr<TKScrollView> _scrollView() const { return _owner.lock(); }

    std::weak_ptr<TKScrollView> _owner;
};

// The content moving on its own on display frames: a deceleration (an
// exponential approach on each axis) or an animation (an ease-out over a fixed time).
struct TKScrollView::Motion {
    struct Axis {
        double from = 0;
        double to = 0;
        // Deceleration: the share of the remaining distance left after t
        // seconds is exp(-rate * t).
        double rate = 0;
        // Time until the axis is at rest.
        TimeInterval duration = 0;
    };

    bool animation = false;
    TimeInterval start = 0;
    Axis x;
    Axis y;

    // Decelerating from `from` to `to` at `decelerationRate` (per millisecond),
    // faster when `velocity` (points per millisecond) heads there quicker.
    static Axis deceleration(double from, double to, double velocity, double decelerationRate) {
        const double distance = to - from;
        double rate = -std::log(decelerationRate) * 1000;
        if (distance != 0 && velocity * distance > 0) {
            rate = std::max(rate, velocity * 1000 / distance);
        }
        const double remaining = std::abs(distance);
        return {from, to, rate,
                remaining > kSettleDistance ? std::log(remaining / kSettleDistance) / rate : 0};
    }

    static Axis animated(double from, double to) { return {from, to, 0, kScrollAnimationDuration}; }

    double valueAt(const Axis& axis, TimeInterval elapsed) const {
        if (elapsed >= axis.duration) {
            return axis.to;
        }
        const double progress =
            animation ? 1 - std::pow(1 - elapsed / axis.duration, 3) : 1 - std::exp(-axis.rate * elapsed);
        return axis.from + (axis.to - axis.from) * progress;
    }

    Point offsetAt(TimeInterval elapsed) const { return {valueAt(x, elapsed), valueAt(y, elapsed)}; }
    bool isFinishedAt(TimeInterval elapsed) const { return elapsed >= std::max(x.duration, y.duration); }
};

template <class Call> void TKScrollView::_tellDelegate(Call&& call) {
    const std::shared_ptr<TKScrollViewDelegate> delegate = _delegate.lock();
    const auto self = SafeCast<TKScrollView>(weak_from_this().lock());
    if (delegate && self) {
        call(*delegate, self);
    }
}

TKScrollView::TKScrollView() : TKScrollView(Rect{}) {}

TKScrollView::TKScrollView(const Rect& frame)
    : TKView(frame), _panGestureRecognizer(std::make_shared<PanGestureRecognizer>()) {}

TKScrollView::~TKScrollView() {
    // The run loop keeps a running link alive; it must not outlive the view.
    _stopMotion();
    if (_tracking) {
        TrackingScrollViews::leave();
    }
}

// --- Content

void TKScrollView::setContentSize(const Size& size) {
    if (!(size.width >= 0 && size.height >= 0 && std::isfinite(size.width) && std::isfinite(size.height))) {
        scrollLog().error("Refusing content size %@: not a finite, non-negative size", size.description());
        return;
    }
    _contentSize = size;
}

void TKScrollView::setContentInset(const EdgeInsets& insets) {
    if (!(std::isfinite(insets.top) && std::isfinite(insets.left) && std::isfinite(insets.bottom) &&
          std::isfinite(insets.right))) {
        scrollLog().error("Refusing content inset %@: not finite", insets.description());
        return;
    }
    _contentInset = insets;
}

void TKScrollView::setZoomScale(double scale) {
    if (!(std::isfinite(scale) && scale > 0)) {
        scrollLog().error("Refusing zoom scale %f: it must be finite and above 0", scale);
        return;
    }
    if (scale == _zoomScale) {
        return;
    }
    const double change = scale / _zoomScale;
    _zoomScale = scale;
    Size size{_contentSize.width * change, _contentSize.height * change};
    _tellDelegate([&size, scale](TKScrollViewDelegate& delegate, const std::shared_ptr<TKScrollView>& self) {
        size = delegate.scrollViewContentSizeForZoomScaleWithProposedSize(self, scale, size);
    });
    setContentSize(size);
}

void TKScrollView::setContentOffset(const Point& offset) {
    setContentOffsetAnimated(offset, false);
}

void TKScrollView::setContentOffsetAnimated(const Point& offset, bool animated) {
    KS_ASSERT_MAIN_THREAD();
    if (!isFinite(offset)) {
        scrollLog().error("Refusing content offset %@: not finite", offset.description());
        return;
    }
    _stopMotion();
    if (!animated) {
        _moveContentTo(offset);
        _updateScrollIndicators();
        return;
    }
    const Point from = contentOffset();
    if (from == offset) {
        _updateScrollIndicators();
        return;
    }
    auto motion = std::make_unique<Motion>();
    motion->animation = true;
    motion->x = Motion::animated(from.x, offset.x);
    motion->y = Motion::animated(from.y, offset.y);
    _startMotion(std::move(motion));
}

void TKScrollView::scrollRectToVisibleAnimated(const Rect& rect, bool animated) {
    if (rect.isNull() || !isFinite(rect.origin) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height())) {
        scrollLog().error("Refusing to scroll to rect %@: not a finite rect", rect.description());
        return;
    }
    const Rect visible = bounds();
    const Size page{visible.width() + _interpageSpacing.width, visible.height() + _interpageSpacing.height};
    // Along one axis: the offset that shows [low, high] of the content.
    const auto reveal = [this](double offset, double length, double low, double high,
                               const PageRuler& ruler) {
        if (low >= offset && high <= offset + length) {
            return offset;
        }
        if (_pagingEnabled && ruler.page > 0) {
            return ruler.offsetOf(std::floor(ruler.pagesAt((low + high) / 2)));
        }
        return low < offset || high - low > length ? low : high - length;
    };
    const Point offset = _clampedContentOffset(
        {reveal(visible.minX(), visible.width(), rect.minX(), rect.maxX(), {page.width, _pagingOrigin.x}),
         reveal(visible.minY(), visible.height(), rect.minY(), rect.maxY(), {page.height, _pagingOrigin.y})});
    if (offset != contentOffset()) {
        setContentOffsetAnimated(offset, animated);
    }
}

void TKScrollView::setBounds(const Rect& bounds) {
    const Rect oldBounds = this->bounds();
    TKView::setBounds(bounds);
    if (this->bounds() != oldBounds) {
        _updateScrollIndicators();
    }
    if (contentOffset() != oldBounds.origin) {
        _tellDelegate([](TKScrollViewDelegate& delegate, const std::shared_ptr<TKScrollView>& self) {
            delegate.scrollViewDidScroll(self);
        });
    }
}

Point TKScrollView::decelerationTargetContentOffset() const {
    if (!_decelerating || !_motion) {
        return contentOffset();
    }
    return {_motion->x.to, _motion->y.to};
}

bool TKScrollView::isAnimatingScroll() const { return _motion && _motion->animation; }

// --- Behaviour

void TKScrollView::setScrollEnabled(bool enabled) {
    _scrollEnabled = enabled;
    _panGestureRecognizer->setEnabled(enabled);
}

void TKScrollView::setPagingOrigin(const Point& origin) {
    if (!isFinite(origin)) {
        scrollLog().error("Refusing paging origin %@: not finite", origin.description());
        return;
    }
    _pagingOrigin = origin;
}

void TKScrollView::setDecelerationRate(double rate) {
    if (!(rate > 0 && rate < 1)) {
        scrollLog().error("Refusing deceleration rate %f: it must lie between 0 and 1", rate);
        return;
    }
    _decelerationRate = rate;
}

std::shared_ptr<TKPanGestureRecognizer> TKScrollView::panGestureRecognizer() {
    _attachPanGestureRecognizer();
    return _panGestureRecognizer;
}

void TKScrollView::didMoveToSuperview() {
    TKView::didMoveToSuperview();
    _attachPanGestureRecognizer();
}

// The recognizer is made with the view but can only be attached, and aimed at
// it, once the view is held by a shared pointer.
void TKScrollView::_attachPanGestureRecognizer() {
    const auto self = SafeCast<TKScrollView>(weak_from_this().lock());
    if (_panGestureRecognizerAttached || !self) {
        return;
    }
    _panGestureRecognizerAttached = true;
    _panGestureRecognizer->setScrollView(self);
    _panGestureRecognizer->addTargetAction(
        self, [weakSelf = std::weak_ptr<TKScrollView>(self)](TKGestureRecognizer& recognizer) {
            if (const std::shared_ptr<TKScrollView> scrollView = weakSelf.lock()) {
                scrollView->_handlePan(static_cast<TKPanGestureRecognizer&>(recognizer));
            }
        });
    addGestureRecognizer(_panGestureRecognizer);
}

// --- Geometry of the content

bool TKScrollView::_scrollsHorizontally() const {
    return _maximumContentOffset().x > _minimumContentOffset().x || (_bounces && _alwaysBounceHorizontal);
}

bool TKScrollView::_scrollsVertically() const {
    return _maximumContentOffset().y > _minimumContentOffset().y || (_bounces && _alwaysBounceVertical);
}

bool TKScrollView::_canScrollAlong(const Point& translation) const {
    const bool horizontally = _scrollsHorizontally();
    const bool vertically = _scrollsVertically();
    if (horizontally && vertically) {
        return true;
    }
    const bool mostlyHorizontal = std::abs(translation.x) >= std::abs(translation.y);
    return (horizontally && mostlyHorizontal) || (vertically && !mostlyHorizontal);
}

Point TKScrollView::_minimumContentOffset() const {
    return {-_contentInset.left, -_contentInset.top};
}

Point TKScrollView::_maximumContentOffset() const {
    const Point minimum = _minimumContentOffset();
    const Size size = bounds().size;
    return {std::max(minimum.x, _contentSize.width + _contentInset.right - size.width),
            std::max(minimum.y, _contentSize.height + _contentInset.bottom - size.height)};
}

Point TKScrollView::_minimumRestingContentOffset() const {
    const Point minimum = _minimumContentOffset();
    if (!_pagingEnabled) {
        return minimum;
    }
    // The first page rests at the paging origin, even before the content.
    return {std::min(minimum.x, _pagingOrigin.x), std::min(minimum.y, _pagingOrigin.y)};
}

Point TKScrollView::_clampedContentOffset(const Point& offset) const {
    const Point minimum = _minimumRestingContentOffset();
    const Point maximum = _maximumContentOffset();
    return {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
}

// --- Tracking and dragging

void TKScrollView::_beginTracking() {
    if (_tracking) {
        return;
    }
    _tracking = true;
    TrackingScrollViews::enter();
    if (_tracksImmediatelyWhileDecelerating || !_decelerating) {
        _stopMotion();
        _updateScrollIndicators();
    }
    _dragStartOffset = contentOffset();
}

// The last touch is up: content caught in flight, or left between pages or
// beyond an end, settles.
void TKScrollView::_endTracking() {
    if (!_tracking) {
        return;
    }
    _tracking = false;
    TrackingScrollViews::leave();
    if (_dragging || _motion) {
        return;
    }
    const Point target = _targetContentOffsetForVelocity({0, 0});
    if (target != contentOffset()) {
        _decelerateToOffsetWithVelocity(target, {0, 0});
    }
}

bool TKScrollView::cancelTouchTracking() {
    const bool tracking = _tracking;
    // The drag ends here, before whatever the delegate does about the
    // cancel, rather than when the recognizer hears of it; a touch taken
    // away flings nothing, and the content settles as the tracking ends.
    if (_dragging) {
        _dragging = false;
        _tellDidEndDraggingWillDecelerate(false);
    }
    _endTracking();
    return tracking;
}

bool TKScrollView::_panGestureRecognizerShouldBegin(TKPanGestureRecognizer& recognizer) {
    return _canScrollAlong(recognizer.translationInView(sharedFromThis<TKScrollView>()));
}

void TKScrollView::_handlePan(TKPanGestureRecognizer& recognizer) {
    const auto self = sharedFromThis<TKScrollView>();
    switch (recognizer.state()) {
    case TKGestureRecognizerState::Began:
        _beginDragging();
        break;
    case TKGestureRecognizerState::Changed:
        if (_dragging) {
            _dragWithTranslation(recognizer.translationInView(self));
        }
        break;
    case TKGestureRecognizerState::Ended:
        if (_dragging) {
            // The content moves against the finger.
            const Point fingerVelocity = recognizer.velocityInView(self);
            _endDraggingWithVelocity({_scrollsHorizontally() && _dragAxis != DragAxis::Vertical ? -fingerVelocity.x / 1000 : 0,
                                      _scrollsVertically() && _dragAxis != DragAxis::Horizontal ? -fingerVelocity.y / 1000 : 0});
        }
        break;
    case TKGestureRecognizerState::Cancelled:
        if (_dragging) {
            _endDraggingWithVelocity({0, 0});
        }
        break;
    case TKGestureRecognizerState::Possible:
    case TKGestureRecognizerState::Failed:
        break;
    }
}

void TKScrollView::_beginDragging() {
    _stopMotion();
    _dragging = true;
    _tellDelegate([](TKScrollViewDelegate& delegate, const std::shared_ptr<TKScrollView>& self) {
        delegate.scrollViewWillBeginDragging(self);
    });
    NotificationCenter::defaultCenter()->post(TKScrollViewWillBeginDraggingNotification, sharedFromThis<TKScrollView>());
    const Point offset = contentOffset();
    const Point minimum = _minimumRestingContentOffset();
    const Point maximum = _maximumContentOffset();
    const Size size = bounds().size;
    _dragStartOffset = offset;
    _dragAxis = DragAxis::Free;
    _dragStartUnbandedOffset = _bounces ? Point{unbanded(offset.x, minimum.x, maximum.x, size.width),
                                                unbanded(offset.y, minimum.y, maximum.y, size.height)}
                                        : offset;
    // The content follows the finger from here, not from where it went down.
    _panGestureRecognizer->setTranslationInView({0, 0}, sharedFromThis<TKScrollView>());
    _updateScrollIndicators();
}

void TKScrollView::_dragWithTranslation(const Point& translation) {
    const Point minimum = _minimumRestingContentOffset();
    const Point maximum = _maximumContentOffset();
    const Size size = bounds().size;
    const auto follow = [this](double start, double moved, double low, double high, double dimension) {
        const double offset = start - moved;
        return _bounces ? banded(offset, low, high, dimension) : std::clamp(offset, low, high);
    };
    if (_directionalLockEnabled && _dragAxis == DragAxis::Free && _scrollsHorizontally() && _scrollsVertically() &&
        translation != Point{0, 0}) {
        _dragAxis = std::abs(translation.x) >= std::abs(translation.y) ? DragAxis::Horizontal : DragAxis::Vertical;
    }
    Point offset = contentOffset();
    if (_scrollsHorizontally() && _dragAxis != DragAxis::Vertical) {
        offset.x = follow(_dragStartUnbandedOffset.x, translation.x, minimum.x, maximum.x, size.width);
    }
    if (_scrollsVertically() && _dragAxis != DragAxis::Horizontal) {
        offset.y = follow(_dragStartUnbandedOffset.y, translation.y, minimum.y, maximum.y, size.height);
    }
    _moveContentTo(offset);
}

void TKScrollView::_endDraggingWithVelocity(const Point& velocity) {
    const Point proposed = _targetContentOffsetForVelocity(velocity);
    Point target = proposed;
    _tellDelegate([&](TKScrollViewDelegate& delegate, const std::shared_ptr<TKScrollView>& self) {
        delegate.scrollViewWillEndDraggingWithVelocityTargetContentOffset(self, velocity, &target);
    });
    if (!isFinite(target)) {
        scrollLog().error("Ignoring target content offset %@ from the delegate: not finite",
                          target.description());
        target = proposed;
    }
    // The delegate's target stays within the range, on the axes that scroll.
    const Point offset = contentOffset();
    const Point clamped = _clampedContentOffset(target);
    target = {_scrollsHorizontally() ? clamped.x : offset.x, _scrollsVertically() ? clamped.y : offset.y};

    _dragging = false;
    const bool decelerate = target != offset;
    _tellDidEndDraggingWillDecelerate(decelerate);
    // Unless the delegate has set the content moving itself meanwhile.
    if (decelerate && !_motion) {
        _decelerateToOffsetWithVelocity(target, velocity);
    }
    _updateScrollIndicators();
}

void TKScrollView::_tellDidEndDraggingWillDecelerate(bool decelerate) {
    _tellDelegate([decelerate](TKScrollViewDelegate& delegate, const std::shared_ptr<TKScrollView>& self) {
        delegate.scrollViewDidEndDraggingWillDecelerate(self, decelerate);
    });
    NotificationCenter::defaultCenter()->post(TKScrollViewDidEndDraggingNotification, sharedFromThis<TKScrollView>());
}

Point TKScrollView::_targetContentOffsetForVelocity(const Point& velocity) const {
    const Point offset = contentOffset();
    const Point minimum = _minimumRestingContentOffset();
    const Point maximum = _maximumContentOffset();
    const Size size{bounds().width() + _interpageSpacing.width, bounds().height() + _interpageSpacing.height};
    const auto rest = [this](bool scrolls, double at, double speed, double start, const PageRuler& ruler,
                             double low, double high) {
        if (!scrolls) {
            return at;
        }
        double target = at;
        if (_pagingEnabled) {
            target = pagedOffset(at, speed, start, ruler);
        } else if (at >= low && at <= high) {
            // Where the speed runs out, slowing by the rate every millisecond.
            target = at + speed / -std::log(_decelerationRate);
        }
        return std::clamp(target, low, high);
    };
    return {rest(_scrollsHorizontally(), offset.x, velocity.x, _dragStartOffset.x,
                 {size.width, _pagingOrigin.x}, minimum.x, maximum.x),
            rest(_scrollsVertically(), offset.y, velocity.y, _dragStartOffset.y,
                 {size.height, _pagingOrigin.y}, minimum.y, maximum.y)};
}

// --- Moving on its own

void TKScrollView::_decelerateToOffsetWithVelocity(const Point& target, const Point& velocity) {
    const Point offset = contentOffset();
    const Point minimum = _minimumContentOffset();
    const Point maximum = _maximumContentOffset();
    // Pages, and content pulled beyond an end, settle at the fast rate.
    const auto rateFor = [this](double at, double low, double high) {
        return _pagingEnabled || at < low || at > high
                   ? std::min(_decelerationRate, TKScrollViewDecelerationRateFast)
                   : _decelerationRate;
    };
    auto motion = std::make_unique<Motion>();
    motion->x = Motion::deceleration(offset.x, target.x, velocity.x, rateFor(offset.x, minimum.x, maximum.x));
    motion->y = Motion::deceleration(offset.y, target.y, velocity.y, rateFor(offset.y, minimum.y, maximum.y));
    _startMotion(std::move(motion));
    _decelerating = true;
    _tellDelegate([](TKScrollViewDelegate& delegate, const std::shared_ptr<TKScrollView>& self) {
        delegate.scrollViewWillBeginDecelerating(self);
    });
}

void TKScrollView::_startMotion(std::unique_ptr<Motion> motion) {
    _stopMotion();
    motion->start = Clock::current().mediaTime();
    _motion = std::move(motion);
    // In the common modes, so the frames keep coming while a drag runs the loop in the tracking mode.
    _displayLink = TKDisplayLink::displayLinkWithTarget([weakSelf = weak_from_this()](TKDisplayLink& link) {
        if (const auto self = SafeCast<TKScrollView>(weakSelf.lock())) {
            self->_frame(link.timestamp());
        }
    });
    _displayLink->addToRunLoopForMode(RunLoop::main(), RunLoopMode::Common);
}

// Stops the content where it is; nothing is reported.
void TKScrollView::_stopMotion() {
    _motion.reset();
    _decelerating = false;
    if (_displayLink) {
        _displayLink->invalidate();
        _displayLink.reset();
    }
}

void TKScrollView::_frame(TimeInterval timestamp) {
    if (!_motion) {
        return;
    }
    const TimeInterval elapsed = timestamp - _motion->start;
    const Point offset = _motion->offsetAt(elapsed);
    const bool animation = _motion->animation;
    const bool finished = _motion->isFinishedAt(elapsed);
    if (finished) {
        _stopMotion();
    }
    _moveContentTo(offset);
    if (!finished) {
        return;
    }
    const auto self = sharedFromThis<TKScrollView>();
    _updateScrollIndicators();
    _tellDelegate([animation](TKScrollViewDelegate& delegate, const std::shared_ptr<TKScrollView>& self) {
        if (animation) {
            delegate.scrollViewDidEndScrollingAnimation(self);
        } else {
            delegate.scrollViewDidEndDecelerating(self);
        }
    });
    if (animation) {
        NotificationCenter::defaultCenter()->post(TKScrollViewAnimationEndedNotification, self);
    }
}

void TKScrollView::_moveContentTo(const Point& offset) {
    setBounds({offset, bounds().size});
}

// --- Scroll indicators

void TKScrollView::setShowsHorizontalScrollIndicator(bool shows) {
    _showsHorizontalScrollIndicator = shows;
    _updateScrollIndicators();
}

void TKScrollView::setShowsVerticalScrollIndicator(bool shows) {
    _showsVerticalScrollIndicator = shows;
    _updateScrollIndicators();
}

void TKScrollView::_updateScrollIndicators() {
    const bool moving = _dragging || _motion;
    if (!moving && !_horizontalIndicator && !_verticalIndicator) {
        return;
    }
    TKLayerTransaction::begin();
    TKLayerTransaction::setDisableActions(true);
    if (moving && _indicatorsHiding) {
        // Back at once.
        ++_indicatorGeneration;
        _indicatorsHiding = false;
        for (const auto* indicator : {&_horizontalIndicator, &_verticalIndicator}) {
            if (*indicator) {
                (*indicator)->removeAnimationForKey(kScrollIndicatorFadeKey);
                (*indicator)->setOpacity(1);
            }
        }
    }
    const Point minimum = _minimumContentOffset();
    const Point maximum = _maximumContentOffset();
    const auto keep = [this, moving](std::shared_ptr<TKLayer>& indicator, bool shows, bool scrolls) {
        if (!shows || !scrolls) {
            if (indicator) {
                indicator->removeFromSuperlayer();
                indicator.reset();
            }
            return;
        }
        if (!indicator && moving) {
            indicator = std::make_shared<TKLayer>();
            indicator->setBackgroundColor(TKColor::withWhiteAlpha(kScrollIndicatorWhite, kScrollIndicatorAlpha));
            indicator->setCornerRadius(kScrollIndicatorThickness / 2);
        }
        // Over the content, subviews added since included.
        if (indicator) {
            const auto sublayers = layer()->sublayers();
            if (sublayers.empty() || sublayers.back() != indicator) {
                layer()->addSublayer(indicator);
            }
        }
    };
    keep(_horizontalIndicator, _showsHorizontalScrollIndicator, maximum.x > minimum.x);
    keep(_verticalIndicator, _showsVerticalScrollIndicator, maximum.y > minimum.y);
    _layOutScrollIndicators();
    TKLayerTransaction::commit();
    if (!moving && !_indicatorsHiding && (_horizontalIndicator || _verticalIndicator)) {
        _hideScrollIndicators();
    }
}

void TKScrollView::_layOutScrollIndicators() {
    const Rect bounds = this->bounds();
    const Point minimum = _minimumContentOffset();
    const Point maximum = _maximumContentOffset();
    if (_horizontalIndicator) {
        const IndicatorBar bar = indicatorBar(bounds.minX(), minimum.x, maximum.x, bounds.width(),
                                              _contentSize.width + _contentInset.left + _contentInset.right);
        _horizontalIndicator->setFrame(
            Rect::make(bounds.minX() + bar.start,
                       bounds.maxY() - kScrollIndicatorInset - kScrollIndicatorThickness, bar.length,
                       kScrollIndicatorThickness));
    }
    if (_verticalIndicator) {
        const IndicatorBar bar = indicatorBar(bounds.minY(), minimum.y, maximum.y, bounds.height(),
                                              _contentSize.height + _contentInset.top + _contentInset.bottom);
        _verticalIndicator->setFrame(Rect::make(bounds.maxX() - kScrollIndicatorInset - kScrollIndicatorThickness,
                                                bounds.minY() + bar.start, kScrollIndicatorThickness, bar.length));
    }
}

// After the delay they fade, and then they go, unless the content moved again meanwhile.
void TKScrollView::_hideScrollIndicators() {
    _indicatorsHiding = true;
    const unsigned generation = _indicatorGeneration;
    const auto weakSelf = weak_from_this();
    const auto stillHiding = [weakSelf, generation]() -> std::shared_ptr<TKScrollView> {
        const auto self = SafeCast<TKScrollView>(weakSelf.lock());
        return self && self->_indicatorsHiding && self->_indicatorGeneration == generation ? self : nullptr;
    };
    DispatchQueue::main()->after(kScrollIndicatorHideDelay, [stillHiding] {
        const auto self = stillHiding();
        if (!self) {
            return;
        }
        for (const auto* indicator : {&self->_horizontalIndicator, &self->_verticalIndicator}) {
            if (*indicator) {
                const auto fade = TKBasicAnimation::animationWithKeyPath("opacity");
                fade->setFromValue(1.0);
                fade->setToValue(0.0);
                fade->setDuration(kScrollIndicatorFadeDuration);
                (*indicator)->setOpacity(0);
                (*indicator)->addAnimationForKey(fade, kScrollIndicatorFadeKey);
            }
        }
        DispatchQueue::main()->after(kScrollIndicatorFadeDuration, [stillHiding] {
            if (const auto self = stillHiding()) {
                self->_removeScrollIndicators();
            }
        });
    });
}

void TKScrollView::_removeScrollIndicators() {
    ++_indicatorGeneration;
    _indicatorsHiding = false;
    for (auto* indicator : {&_horizontalIndicator, &_verticalIndicator}) {
        if (*indicator) {
            (*indicator)->removeFromSuperlayer();
            indicator->reset();
        }
    }
}
