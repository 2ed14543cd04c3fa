#include "base/KSPagedScrollView.h"

#include "sillwork/SWFloat.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollViewDelegate.h"

#include <algorithm>
#include <cmath>
#include <utility>

// The toolkit scroll view tells one delegate of its drags and settling; this
// turns them into the begin, steps and end of one scroll.
class KSPagedScrollView::ScrollEvents final : public TKScrollViewDelegate {
public:
    explicit ScrollEvents(KSPagedScrollView& view) : _view(view) {}

    void scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>&) override {
        if (auto delegate = _view.scrollDelegate()) {
            delegate->scrollViewWillBeginDragging(_view);
        }
        if (!_view.isScrolling()) {
            _view._beginScrollingWithMode(KSPagedScrollModeDragging);
        }
    }
    void scrollViewDidScroll(const std::shared_ptr<TKScrollView>&) override {
        if (_view.isScrolling()) {
            _view._scrollStep();
        }
    }
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<TKScrollView>&,
                                                                  const Point& velocity, Point* target) override {
        if (auto delegate = _view.scrollDelegate()) {
            delegate->scrollViewWillEndDraggingWithVelocityTargetContentOffset(_view, velocity, target);
        }
    }
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<TKScrollView>&, bool decelerate) override {
        if (auto delegate = _view.scrollDelegate()) {
            delegate->scrollViewDidEndDraggingWillDecelerate(_view, decelerate);
        }
        if (!decelerate) {
            _view._endScrolling();
        }
    }
    void scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>&) override { _view._endScrolling(); }
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<TKScrollView>&) override {
        _view._endScrolling();
    }

private:
    KSPagedScrollView& _view;
};

KSPagedScrollView::KSPagedScrollView(const Rect& frame)
    : TKScrollView(frame), _scrollEvents(std::make_shared<ScrollEvents>(*this)) {
    setPagingEnabled(true);
    setAlwaysBounceHorizontal(true);
    setShowsHorizontalScrollIndicator(false);
    setDelegate(_scrollEvents);
}

void KSPagedScrollView::setPageViews(const std::vector<std::shared_ptr<TKView>>& pageViews) {
    if (pageViews == _pageViews) {
        return;
    }
    for (const auto& old : _pageViews) {
        if (std::find(pageViews.begin(), pageViews.end(), old) == pageViews.end()) {
            old->removeFromSuperview();
        }
    }
    _pageViews = pageViews;
    for (const auto& page : _pageViews) {
        addSubview(page);
    }
    if (!_pageViews.empty()) {
        _currentPageIndex = std::min(_currentPageIndex, _lastPageIndex());
    }
    _layoutScrollView();
    _updateVisiblePages();
}

void KSPagedScrollView::setVisiblePageRange(const PageRange& range) {
    if (range == _visiblePageRange) {
        return;
    }
    _visiblePageRange = range;
    if (range.length > 0) {
        _currentPageIndex = range.location;
    }
}

void KSPagedScrollView::setLayoutRightToLeft(bool rightToLeft) {
    if (rightToLeft == _layoutRightToLeft) {
        return;
    }
    _layoutRightToLeft = rightToLeft;
    // The pages trade places: lay them out anew.
    setContentSize(Size{});
    _layoutScrollView();
    _updateVisiblePages();
}

bool KSPagedScrollView::scrollToPageAtIndexAnimated(std::uint64_t index, bool animated) {
    return scrollToPageAtIndexAnimatedWithCompletion(index, animated, nullptr);
}

bool KSPagedScrollView::scrollToPageAtIndexAnimatedWithCompletion(std::uint64_t index, bool animated,
                                                                  Completion completion) {
    if (!_pageViews.empty()) {
        index = std::min(index, _lastPageIndex());
    }
    const Point target = contentOffsetForPageAtIndex(index);
    const bool moves = target != contentOffset();
    if (animated && moves) {
        if (!isScrolling()) {
            _beginScrollingWithMode(KSPagedScrollModeAnimating);
        }
        _scrollCompletion = std::move(completion);
        setContentOffsetAnimated(target, true);
        return true;
    }
    setContentOffset(target);
    // Before the view has a size the offset cannot tell the page: keep the
    // one asked for, so that the first layout shows it.
    _currentPageIndex = index;
    _updateVisiblePages();
    _updateCurrentPageForScrollOffset();
    if (completion) {
        completion(true);
    }
    return moves;
}

void KSPagedScrollView::resetContentOffsetToCurrentPage() {
    scrollToPageAtIndexAnimatedWithCompletion(_currentPageIndex, false, nullptr);
}

double KSPagedScrollView::_offsetFromFirstPage(double contentOffsetX) const {
    return _layoutRightToLeft ? contentSize().width - frame().size.width - contentOffsetX : contentOffsetX;
}

std::uint64_t KSPagedScrollView::_lastPageIndex() const {
    return _pageViews.empty() ? 0 : _pageViews.size() - 1;
}

double KSPagedScrollView::pageRelativeScrollOffset() const {
    const double width = bounds().size.width;
    if (width == 0) {
        return 0;
    }
    const double pages = _offsetFromFirstPage(contentOffset().x) / width;
    return std::clamp(pages, 0.0, static_cast<double>(_lastPageIndex()));
}

Point KSPagedScrollView::contentOffsetForPageAtIndex(std::uint64_t index) const {
    const double width = bounds().size.width;
    const double position =
        _layoutRightToLeft ? static_cast<double>(_pageViews.size()) - 1 - static_cast<double>(index)
                           : static_cast<double>(index);
    return Point{position * width, 0};
}

SWInterval KSPagedScrollView::currentScrollInterval() const {
    const double current = static_cast<double>(_currentPageIndex);
    const double width = bounds().size.width;
    if (_pageViews.empty() || !isScrolling() || width == 0) {
        return SWInterval{current, true, current, true};
    }
    const double last = static_cast<double>(_lastPageIndex());
    const auto pageAt = [&](double offset) { return std::min(std::max(std::floor(offset / width), 0.0), last); };
    const double offset = _offsetFromFirstPage(contentOffset().x);
    const double startOffset = _offsetFromFirstPage(_scrollContext.startContentOffset.x);
    const double lower = pageAt(offset);
    // One pixel short of a page boundary does not yet reach the next page.
    const double upper = pageAt(width + offset - 1.0 / TKScreen::mainScreen()->scale());
    if (offset < startOffset) {
        return SWInterval{upper, true, lower, true};
    }
    if (offset > startOffset) {
        return SWInterval{lower, true, upper, true};
    }
    return SWInterval{lower, true, lower, true};
}

void KSPagedScrollView::endPanGestureImmediately() {
    if (!isDragging()) {
        return;
    }
    // Switching scrolling off cancels the drag under way; the pages then settle.
    setScrollEnabled(false);
    setScrollEnabled(true);
}

void KSPagedScrollView::setFrame(const Rect& frame) {
    if (frame.size == this->frame().size) {
        TKScrollView::setFrame(frame);
        return;
    }
    _changingScrollViewLayout = true;
    TKScrollView::setFrame(frame);
    _layoutScrollView();
}

void KSPagedScrollView::layoutSubviews() {
    TKScrollView::layoutSubviews();
    _layoutScrollView();
    _updateVisiblePages();
}

void KSPagedScrollView::_layoutScrollView() {
    _changingScrollViewLayout = true;
    const Size size = bounds().size;
    const Size wanted{static_cast<double>(_pageViews.size()) * size.width, size.height};
    if (contentSize() != wanted) {
        const std::size_t count = _pageViews.size();
        for (std::size_t position = 0; position < count; ++position) {
            const std::size_t index = _layoutRightToLeft ? count - 1 - position : position;
            _pageViews[index]->setFrame(
                Rect::make(static_cast<double>(position) * size.width, 0, size.width, size.height));
        }
        setContentSize(wanted);
        setContentOffset(contentOffsetForPageAtIndex(_currentPageIndex));
    }
    _changingScrollViewLayout = false;
}

void KSPagedScrollView::_updateVisiblePages() {
    const Rect visible = bounds();
    if (visible == Rect{} || _changingScrollViewLayout) {
        return;
    }
    PageRange range;
    bool found = false;
    std::uint64_t lowest = 0;
    std::uint64_t highest = 0;
    for (std::uint64_t index = 0; index < _pageViews.size(); ++index) {
        if (!_pageViews[index]->frame().intersects(visible)) {
            continue;
        }
        lowest = found ? std::min(lowest, index) : index;
        highest = found ? std::max(highest, index) : index;
        found = true;
    }
    if (found) {
        range = PageRange{lowest, highest - lowest + 1};
    }
    setVisiblePageRange(range);
}

void KSPagedScrollView::_updateCurrentPageForScrollOffset() {
    const double width = bounds().size.width;
    if (_changingScrollViewLayout || width == 0) {
        return;
    }
    const double page = std::floor(_offsetFromFirstPage(contentOffset().x) / width);
    _currentPageIndex = static_cast<std::uint64_t>(std::clamp(page, 0.0, static_cast<double>(_lastPageIndex())));
}

void KSPagedScrollView::_beginScrollingWithMode(std::int64_t mode) {
    _scrollContext = KSPagedScrollContext{mode, contentOffset()};
    if (auto delegate = scrollDelegate()) {
        delegate->scrollViewWillBeginScrolling(*this);
    }
    _updateVisiblePages();
    _updateCurrentPageForScrollOffset();
}

void KSPagedScrollView::_scrollStep() {
    if (auto delegate = scrollDelegate()) {
        delegate->scrollViewDidScrollWithContext(*this, _scrollContext);
    }
    _updateVisiblePages();
}

void KSPagedScrollView::_endScrolling() {
    if (!isScrolling()) {
        return;
    }
    if (auto delegate = scrollDelegate()) {
        delegate->scrollViewDidEndScrolling(*this);
    }
    _scrollContext = KSPagedScrollContext{};
    _updateVisiblePages();
    _updateCurrentPageForScrollOffset();
    if (auto completion = std::exchange(_scrollCompletion, nullptr)) {
        completion(true);
    }
}
