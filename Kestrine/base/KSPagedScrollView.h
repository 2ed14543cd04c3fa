#pragma once

#include "base/KSPagedScrollViewDelegate.h"

#include "sillwork/SWInterval.h"
#include "toolkit/TKScrollView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A horizontal scroll view of full-size pages side by side, one page per
// width, that knows its current page and the pages in sight. In a
// right-to-left layout the first page is the right-most one. Main thread only.
class KSPagedScrollView : public TKScrollView {
public:
    using Completion = std::function<void(bool finished)>;

    // A range of page indexes.
    struct PageRange {
        std::uint64_t location = 0;
        std::uint64_t length = 0;
        friend bool operator==(const PageRange&, const PageRange&) = default;
    };

    explicit KSPagedScrollView(const Rect& frame);

    const std::vector<std::shared_ptr<TKView>>& pageViews() const { return _pageViews; }
    void setPageViews(const std::vector<std::shared_ptr<TKView>>& pageViews);

    std::uint64_t currentPageIndex() const { return _currentPageIndex; }
    void setCurrentPageIndex(std::uint64_t index) { _currentPageIndex = index; }
    PageRange visiblePageRange() const { return _visiblePageRange; }
    // A different, non-empty range makes its first page the current page.
    void setVisiblePageRange(const PageRange& range);

    bool isLayoutRightToLeft() const { return _layoutRightToLeft; }
    void setLayoutRightToLeft(bool rightToLeft);

    // Held weakly.
    std::shared_ptr<KSPagedScrollViewDelegate> scrollDelegate() const { return _scrollDelegate.lock(); }
    void setScrollDelegate(const std::shared_ptr<KSPagedScrollViewDelegate>& delegate) { _scrollDelegate = delegate; }

    // Indexes past the last page go to the last page. Answers whether the
    // pages move; the completion runs once they are there (at once without animation).
    bool scrollToPageAtIndexAnimated(std::uint64_t index, bool animated);
    bool scrollToPageAtIndexAnimatedWithCompletion(std::uint64_t index, bool animated, Completion completion);
    void resetContentOffsetToCurrentPage();

    // The offset from the first page in pages, within [0, page count - 1].
    double pageRelativeScrollOffset() const;
    Point contentOffsetForPageAtIndex(std::uint64_t index) const;
    // The pages between which the view is moving: from the one it leaves to
    // the one it moves towards; both ends the current page while nothing scrolls.
    SWInterval currentScrollInterval() const;

    const KSPagedScrollContext& currentScrollContext() const { return _scrollContext; }
    bool isScrolling() const { return _scrollContext.mode != KSPagedScrollModeNone; }
    // Ends the finger's drag at once; the pages then settle.
    void endPanGestureImmediately();

    void setFrame(const Rect& frame) override;
    void layoutSubviews() override;

private:
    class ScrollEvents;

    // The horizontal offset measured from the first page.
    double _offsetFromFirstPage(double contentOffsetX) const;
    std::uint64_t _lastPageIndex() const;
    void _layoutScrollView();
    void _updateVisiblePages();
    void _updateCurrentPageForScrollOffset();

    void _beginScrollingWithMode(std::int64_t mode);
    void _scrollStep();
    void _endScrolling();

    bool _changingScrollViewLayout = false;
    std::vector<std::shared_ptr<TKView>> _pageViews;
    std::uint64_t _currentPageIndex = 0;
    PageRange _visiblePageRange;
    bool _layoutRightToLeft = false;
    KSPagedScrollContext _scrollContext;
    Completion _scrollCompletion;
    std::shared_ptr<ScrollEvents> _scrollEvents;
    std::weak_ptr<KSPagedScrollViewDelegate> _scrollDelegate;
};
