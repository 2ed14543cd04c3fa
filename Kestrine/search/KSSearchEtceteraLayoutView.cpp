/*
 * Stacks search content above a pager holding a today page and a notifications page, and shows one
 * or the other through alpha and page position. A mode change comes in through
 * setCurrentModeForce, or from a drag whose end callback calls that same method and then tells the
 * delegate. The style decides which modes are supported, and from that whether the pager is
 * visible and can scroll. Inset changes request a layout pass, and layoutSubviews turns them into
 * frames. Instances come from withFrame, since the constructor alone leaves the views unattached.
 */
#include "search/KSSearchEtceteraLayoutView.h"

#include "search/KSSearchEtceteraNotificationsLayoutContentView.h"
#include "search/KSSearchEtceteraSearchLayoutContentView.h"
#include "search/KSSearchEtceteraTodayLayoutContentView.h"

#include "base/KSPagedScrollView.h"

#include <cmath>

namespace {

// True when the two masks share at least one bit, so a zero mode is contained in no set.
bool has(KSSearchEtceteraViewControllerModes modes, KSSearchEtceteraViewControllerModes mode) {
    return (modes & mode) != 0;
}

// Sets the view's bounds size and position from a frame in its superview.
void setBoundsAndPositionFromFrame(TKView& view, const Rect& frame) {
    // The bounds origin is carried over, so content shifted inside the view stays shifted. A frame
    // at (0, 20) of 320 by 400 gives a bounds size of 320 by 400 and a center of (160, 220).
    view.setBounds({view.bounds().origin, frame.size});
    view.setCenter({frame.midX(), frame.midY()});
}

// Puts `view` where `old` was in `container` (on top when there was none).
template <class View>
void replaceContentView(std::shared_ptr<View>& slot, const std::shared_ptr<View>& view,
                        const std::shared_ptr<TKView>& container) {
    // Without this return, setting the same view again would remove it and add it back on top of
    // its siblings.
    if (slot == view) {
        return;
    }
    if (slot) {
        slot->removeFromSuperview();
    }
    slot = view;
    if (slot && container) {
        container->addSubview(slot);
    }
}

} // namespace

std::shared_ptr<KSSearchEtceteraLayoutView> KSSearchEtceteraLayoutView::withFrame(const Rect& frame) {
    auto view = std::make_shared<KSSearchEtceteraLayoutView>(frame);
    // The delegate is set here and not in the constructor because no shared pointer to the view
    // exists until make_shared returns.
    view->_pagedScrollView->setScrollDelegate(view);
    // The search content lies above the pages.
    view->addSubview(view->_pagedScrollView);
    view->addSubview(view->_searchContentView);
    view->_todayPageView->addSubview(view->_todayContentView);
    view->_notificationsPageView->addSubview(view->_notificationsContentView);
    return view;
}

KSSearchEtceteraLayoutView::KSSearchEtceteraLayoutView(const Rect& frame) : TKView(frame) {
    const Rect local{{0, 0}, frame.size};
    _pagedScrollView = std::make_shared<KSPagedScrollView>(local);
    _todayPageView = std::make_shared<TKView>(local);
    _notificationsPageView = std::make_shared<TKView>(local);
    _todayContentView = std::make_shared<KSSearchEtceteraTodayLayoutContentView>(local);
    _searchContentView = std::make_shared<KSSearchEtceteraSearchLayoutContentView>(local);
    _notificationsContentView = std::make_shared<KSSearchEtceteraNotificationsLayoutContentView>(local);
    // The page order has to agree with kTodayPageIndex and kNotificationsPageIndex, which
    // translate between pages and modes.
    _pagedScrollView->setPageViews({_todayPageView, _notificationsPageView});
    _pagedScrollView->setScrollEnabled(false);
    // All content starts transparent; setCurrentModeForce is what first reveals it.
    _todayContentView->setAlpha(0);
    _searchContentView->setAlpha(0);
    _notificationsContentView->setAlpha(0);
    _todayContentView->setClipsToBounds(true);
}

void KSSearchEtceteraLayoutView::setTodayContentView(const std::shared_ptr<KSSearchEtceteraTodayLayoutContentView>& view) {
    replaceContentView(_todayContentView, view, _todayPageView);
    setNeedsLayout();
}

void KSSearchEtceteraLayoutView::setSearchContentView(
    const std::shared_ptr<KSSearchEtceteraSearchLayoutContentView>& view) {
    // Search content sits directly in this view, not in a page, so the view must already be owned
    // by a shared pointer when this is called.
    replaceContentView(_searchContentView, view, sharedFromThis<TKView>());
    setNeedsLayout();
}

void KSSearchEtceteraLayoutView::setNotificationsContentView(
    const std::shared_ptr<KSSearchEtceteraNotificationsLayoutContentView>& view) {
    replaceContentView(_notificationsContentView, view, _notificationsPageView);
    setNeedsLayout();
}

// Matches exactly one mode; any other value yields nullptr, which callers have to check.
std::shared_ptr<KSSearchEtceteraLayoutContentView> KSSearchEtceteraLayoutView::contentViewForControllerMode(
    KSSearchEtceteraViewControllerModes mode) const {
    switch (mode) {
    case KSSearchEtceteraViewControllerModeSearch:
        return _searchContentView;
    case KSSearchEtceteraViewControllerModeToday:
        return _todayContentView;
    case KSSearchEtceteraViewControllerModeNotifications:
        return _notificationsContentView;
    default:
        return nullptr;
    }
}

// With `force` the alphas and the page position are applied again even though the mode is the
// same.
void KSSearchEtceteraLayoutView::setCurrentModeForce(KSSearchEtceteraViewControllerModes mode, bool force) {
    if (mode == _currentMode && !force) {
        return;
    }
    _currentMode = mode;
    _visibleContentView = contentViewForControllerMode(mode);
    const bool search = mode == KSSearchEtceteraViewControllerModeSearch;
    _searchContentView->setAlpha(search ? 1 : 0);
    // Both pages become opaque in any mode but search, so the neighbouring page is already visible
    // when a drag uncovers it. Entering search leaves the pager on its present page.
    _todayContentView->setAlpha(search ? 0 : 1);
    _notificationsContentView->setAlpha(search ? 0 : 1);
    bringSubviewToFront(_searchContentView);
    _updateScrollViewVisibility();
    if (mode == KSSearchEtceteraViewControllerModeToday) {
        _pagedScrollView->scrollToPageAtIndexAnimated(kTodayPageIndex, false);
    } else if (mode == KSSearchEtceteraViewControllerModeNotifications) {
        _pagedScrollView->scrollToPageAtIndexAnimated(kNotificationsPageIndex, false);
    }
}

void KSSearchEtceteraLayoutView::setCurrentStyle(KSSearchEtceteraStyle style) {
    if (style == _currentStyle) {
        return;
    }
    // Stored before the calls below, because the three pager updates read the style from this
    // field.
    _currentStyle = style;
    _todayContentView->setCurrentStyle(style);
    _searchContentView->setCurrentStyle(style);
    _notificationsContentView->setCurrentStyle(style);
    _updateScrollViewVisibility();
    updateScrollingEnabled();
    _resetContentOffsetForSupportedModes();
}

void KSSearchEtceteraLayoutView::setTodayContentUnderlapsNavBar(bool underlaps) {
    if (underlaps == _todayContentUnderlapsNavBar) {
        return;
    }
    _todayContentUnderlapsNavBar = underlaps;
    setNeedsLayout();
}

void KSSearchEtceteraLayoutView::setNavigationBarTopInset(double inset) {
    if (inset == _navigationBarTopInset) {
        return;
    }
    _navigationBarTopInset = inset;
    // The today content gets the inset itself, as its own frame covers the full page even when it
    // runs under the bar.
    _todayContentView->setNavigationBarTopInset(inset);
    setNeedsLayout();
}

void KSSearchEtceteraLayoutView::setContentBottomInset(double inset) {
    if (inset == _contentBottomInset) {
        return;
    }
    _contentBottomInset = inset;
    setNeedsLayout();
}

// Repeats the pager updates of setCurrentStyle, which returns early when the style equals the one
// already held.
void KSSearchEtceteraLayoutView::updateViewForInitialPresentation() {
    _todayContentView->updateContentInsets();
    _updateScrollViewVisibility();
    updateScrollingEnabled();
    _resetContentOffsetForSupportedModes();
}

void KSSearchEtceteraLayoutView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect bounds = this->bounds();
    const Rect pages{bounds.origin, {bounds.width(), bounds.height() - _contentBottomInset}};
    // Read before the new frame is set; afterwards the comparison could not detect a size change.
    const Size previousSize = _pagedScrollView->frame().size;
    // Right to left the notifications page comes first, left of today.
    _pagedScrollView->setLayoutRightToLeft(_shouldReverseLayoutDirection());
    _pagedScrollView->setFrame(pages);
    if (previousSize != pages.size) {
        _pagedScrollView->layoutIfNeeded();
    }
    setBoundsAndPositionFromFrame(*_todayContentView, pages);
    setBoundsAndPositionFromFrame(*_notificationsContentView, pages);
    // The today list runs under the search bar while the search content starts below it.
    if (_todayContentUnderlapsNavBar) {
        // Top and height change by the same inset, so the bottom edge stays with the pages. With
        // bounds of 320 by 568, a bottom inset of 68 and a bar inset of 64, the pages are 500 high
        // and search runs from 64 for 436.
        _searchContentView->setFrame({{pages.origin.x, pages.origin.y + _navigationBarTopInset},
                                      {pages.width(), pages.height() - _navigationBarTopInset}});
    } else {
        _searchContentView->setFrame(pages);
    }
}

KSSearchEtceteraViewControllerModes KSSearchEtceteraLayoutView::_modeForPageIndex(std::uint64_t index) {
    switch (index) {
    case kTodayPageIndex:
        return KSSearchEtceteraViewControllerModeToday;
    case kNotificationsPageIndex:
        return KSSearchEtceteraViewControllerModeNotifications;
    default:
        return KSSearchEtceteraViewControllerModeNone;
    }
}

KSSearchEtceteraViewControllerModes KSSearchEtceteraLayoutView::_currentScrollViewMode() const {
    return _modeForPageIndex(_pagedScrollView->currentPageIndex());
}

// Paging needs both pages; with a single supported page there is nothing to scroll to.
bool KSSearchEtceteraLayoutView::_shouldAllowScrollingForStyle(KSSearchEtceteraStyle style) {
    const auto modes = KSSearchEtceteraSupportedModesForStyle(style);
    return has(modes, KSSearchEtceteraViewControllerModeToday) &&
           has(modes, KSSearchEtceteraViewControllerModeNotifications);
}

void KSSearchEtceteraLayoutView::_updateScrollViewVisibility() {
    const auto modes = KSSearchEtceteraSupportedModesForStyle(_currentStyle);
    const bool pages = has(modes, KSSearchEtceteraViewControllerModeToday) ||
                       has(modes, KSSearchEtceteraViewControllerModeNotifications);
    _pagedScrollView->setAlpha(pages ? 1 : 0);
}

void KSSearchEtceteraLayoutView::updateScrollingEnabled() {
    _pagedScrollView->setScrollEnabled(_shouldAllowScrollingForStyle(_currentStyle));
}

void KSSearchEtceteraLayoutView::_resetContentOffsetForSupportedModes() {
    const auto modes = KSSearchEtceteraSupportedModesForStyle(_currentStyle);
    const bool today = has(modes, KSSearchEtceteraViewControllerModeToday);
    const bool notifications = has(modes, KSSearchEtceteraViewControllerModeNotifications);
    // A supported current mode keeps its page, and a style with neither page has no place to go.
    // Otherwise notifications wins over today when both are supported.
    if (has(modes, _currentMode) || (!today && !notifications)) {
        return;
    }
    _pagedScrollView->scrollToPageAtIndexAnimated(notifications ? kNotificationsPageIndex : kTodayPageIndex, false);
}

void KSSearchEtceteraLayoutView::scrollViewWillBeginScrolling(KSPagedScrollView&) {
    if (!_shouldAllowScrollingForStyle(_currentStyle)) {
        return;
    }
    if (_visibleContentView) {
        _visibleContentView->setAlpha(1);
    }
    // Covers both pages, because a drag can bring either into view.
    if (_currentMode == KSSearchEtceteraViewControllerModeToday ||
        _currentMode == KSSearchEtceteraViewControllerModeNotifications) {
        _todayContentView->setAlpha(1);
        _notificationsContentView->setAlpha(1);
    }
}

void KSSearchEtceteraLayoutView::scrollViewDidScrollWithContext(KSPagedScrollView& scrollView,
                                                                const KSPagedScrollContext&) {
    if (!_shouldAllowScrollingForStyle(_currentStyle)) {
        return;
    }
    // The far end of the interval being crossed is the page scrolled toward.
    const double toward = std::max(0.0, scrollView.currentScrollInterval().end);
    // The clamp comes first because converting a negative double to an unsigned integer is
    // undefined. An interval end of 1.0 gives index 1, while -0.3 gives 0. The delegate may hear
    // the same mode repeatedly during one drag, and _currentMode is not changed here.
    const auto mode = _modeForPageIndex(static_cast<std::uint64_t>(std::trunc(toward)));
    if (auto delegate = this->delegate()) {
        delegate->searchEtceteraLayoutViewWillChangeToMode(*this, mode);
    }
}

void KSSearchEtceteraLayoutView::scrollViewDidEndScrolling(KSPagedScrollView&) {
    if (!_shouldAllowScrollingForStyle(_currentStyle)) {
        return;
    }
    const auto mode = _currentScrollViewMode();
    // The mode is stored before the delegate is told, so the delegate sees the new state. A drag
    // that falls back to its starting page changes nothing here, yet the delegate still gets its
    // call.
    setCurrentModeForce(mode, false);
    if (auto delegate = this->delegate()) {
        delegate->searchEtceteraLayoutViewDidChangeToMode(*this, mode);
    }
}
