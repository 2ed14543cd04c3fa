/*
 * Shows a folder's pages side by side in a paging scroll view, with page dots and an editable
 * title. The scroll offset decides which page is current: scroll callbacks and direct moves both
 * lead to updateIconListIndexAndVisibility, which works out the page, shows or drops icon images
 * around it and tells the delegate. setScrolling brackets a scroll, and its end runs the waiting
 * completions. Rotation and touch cancelling freeze the current page through a shared counter, so
 * passing offsets can't change it. Layout puts the offset back on the current page. _setUp must
 * run once a shared_ptr owns the view.
 */
#include "homescreen/KSFolderView.h"

#include "base/KSApplicationTestingManager.h"
#include "base/KSLog.h"
#include "base/KSScreenScale.h"
#include "base/KSShellServices.h"
#include "hardware/KSReachabilityManager.h"
#include "homescreen/KSFolderTitleTextField.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "icons/KSFolder.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconView.h"
#include "wallpaper/KSWallpaperController.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Value.h"
#include "graphics/TKColor.h"
#include "settings/KSFolderSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReachabilitySettings.h"
#include "settings/KSRootSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKApplicationPerformanceTests.h"
#include "toolkit/TKFocusGuide.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKViewAnimation.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKSwipeGestureRecognizer.h"
#include "toolkit/TKTapGestureRecognizer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

namespace {

// Suspending and resuming wallpaper colour sampling must name the same reason, so both calls in
// setScrolling share this constant.
constexpr const char* kColorSamplingReason = "IconScrolling";

// Rounds to a whole device pixel rather than a whole point: at scale 2, 4.3 becomes 8.6, rounds to
// 9 and comes back as 4.5.
double roundToScale(double value) {
    const double scale = KSScreenScale();
    return std::round(value * scale) / scale;
}

} // namespace

// sharedFromThis can't be used until a shared_ptr owns the object, so this just stores members.
// What needs a pointer to the view (delegates, gestures, observers) waits for _setUp.
KSFolderView::KSFolderView(std::shared_ptr<KSFolder> folder, TKInterfaceOrientation orientation,
                           std::shared_ptr<KSIconViewMap> viewMap)
    : TKView(Rect{}), _viewMap(std::move(viewMap)), _scalingView(std::make_shared<TKView>()),
      _folder(std::move(folder)), _orientation(orientation) {}

void KSFolderView::_setUp() {
    addSubview(_scalingView);
    _scrollView = _newScrollView();
    _scrollView->setDelegate(sharedFromThis<KSFolderView>());
    _scrollView->setPagingEnabled(true);
    _scrollView->setBounces(true);
    _scrollView->setAlwaysBounceHorizontal(true);
    _scrollView->setShowsHorizontalScrollIndicator(false);
    _scrollView->setShowsVerticalScrollIndicator(false);
    _scrollView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    // Lets neighbouring pages draw beyond the scroll view's own frame instead of being cut off at
    // its edge.
    _scrollView->setClipsToBounds(false);
    _pageControl = _newPageControl();
    _pageControl->setShouldShowSearchIndicator(false);
    _updatePageControlToIndex(0);
    _pageControl->setHidesForSinglePage(true);
    _pageControl->setDelegate(sharedFromThis<KSFolderView>());
    if (_showsTitle()) {
        _titleTextField = KSFolderTitleTextField::make(Rect{});
        _titleTextField->setFontSize(_titleFontSize());
        _titleTextField->setText(_folder ? _folder->displayName().value_or("") : "");
        _titleTextField->setDelegate(sharedFromThis<KSFolderView>());
        _titleTextField->setAllowsEditing(_folder && _folder->canEditDisplayName());
    }
    // The view owns the recognizers, and the notification centre holds the observer blocks until
    // the destructor removes them. A strong pointer captured in either would keep the view alive
    // for good.
    const std::weak_ptr<KSFolderView> weakSelf = sharedFromThis<KSFolderView>();
    if (KSReachabilityManager::reachabilitySupported()) {
        const auto cancel = [weakSelf](TKGestureRecognizer& recognizer) {
            const auto self = weakSelf.lock();
            if (self && recognizer.state() == TKGestureRecognizerState::Ended) self->handleCancelReachabilityGesture();
        };
        auto swipeUp = std::make_shared<TKSwipeGestureRecognizer>(nullptr, cancel);
        swipeUp->setDirection(TKSwipeGestureRecognizerDirectionUp);
        auto swipeDown = std::make_shared<TKSwipeGestureRecognizer>(nullptr, [weakSelf](TKGestureRecognizer& recognizer) {
            const auto self = weakSelf.lock();
            if (self && recognizer.state() == TKGestureRecognizerState::Ended) {
                self->handleRevealNotificationCenterGesture();
            }
        });
        swipeDown->setDirection(TKSwipeGestureRecognizerDirectionDown);
        auto tap = std::make_shared<TKTapGestureRecognizer>(nullptr, cancel);
        // The gestures are tried in a chain: the downward swipe first, the tap once that has
        // failed, the upward swipe once the tap has failed. One touch therefore can't both reveal
        // the notification centre and cancel reachability through the tap.
        tap->requireGestureRecognizerToFail(swipeDown);
        swipeUp->requireGestureRecognizerToFail(tap);
        for (const std::shared_ptr<TKGestureRecognizer>& recognizer :
             {std::static_pointer_cast<TKGestureRecognizer>(swipeUp), std::static_pointer_cast<TKGestureRecognizer>(swipeDown),
              std::static_pointer_cast<TKGestureRecognizer>(tap)}) {
            recognizer->setDelegate(sharedFromThis<KSFolderView>());
        }
        _swipeToCancelReachability = std::move(swipeUp);
        _swipeToRevealNotificationCenter = std::move(swipeDown);
        _tapToCancelReachability = std::move(tap);
    }
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(weakSelf, "KSSignificantAnimationWillBeginNotification", nullptr, [weakSelf](const auto&) {
        if (const auto self = weakSelf.lock()) self->_disableUserInteractionBeforeSignificantAnimation();
    });
    center->addObserver(weakSelf, "KSSignificantAnimationDidEndNotification", nullptr, [weakSelf](const auto&) {
        if (const auto self = weakSelf.lock()) self->_enableUserInteractionAfterSignificantAnimation();
    });
    // The title's colour depends on this accessibility setting as well as on the legibility
    // settings, so it has to be worked out again when the setting changes.
    center->addObserver(weakSelf,
                        std::string(TKAccessibilitySettings::kEnhanceBackgroundContrastStatusDidChangeNotification),
                        nullptr, [weakSelf](const auto&) {
                            if (const auto self = weakSelf.lock()) self->_updateTitleLegibilitySettings();
                        });
}

// The scroll view and the list views may be held elsewhere and outlive this object. The scroll
// view therefore loses its delegate, and the lists are marked purged before they are let go.
// sharedFromThis is no longer usable here, hence the plain this for the observer.
KSFolderView::~KSFolderView() {
    if (_scrollView) _scrollView->setDelegate(nullptr);
    NotificationCenter::defaultCenter()->removeObserver(this);
    _purgeListViews();
}

std::shared_ptr<TKScrollView> KSFolderView::_newScrollView() const { return std::make_shared<KSIconScrollView>(); }

// Centres the dots in a strip 16 points high. A control 7 points high gives 4.5, rounded to the
// pixel grid; one taller than 16 gives a negative offset and sticks out evenly on both sides.
double KSFolderView::_offsetToCenterPageControlInSpaceForPageControl() const {
    return _pageControl ? roundToScale((16 - _pageControl->defaultHeight()) * 0.5) : 0;
}

std::shared_ptr<KSIconListPageControl> KSFolderView::_newPageControl() const {
    return std::make_shared<KSIconListPageControl>(Rect{});
}

// --- Page geometry

double KSFolderView::_pageWidth() const { return _scrollView ? _scrollView->frame().width() : 0; }

// Left to right the minus pages come first; right to left page 0 is the
// rightmost list page and later pages lie to its left.
double KSFolderView::_scrollOffsetForFirstListView() const {
    // With three lists 320 points wide, page 0 starts at 640, page 1 at 320 and page 2 at 0. The
    // max keeps an empty folder at 0 instead of one page to the left.
    if (_shouldReverseLayoutDirection()) {
        const auto count = static_cast<double>(_iconListViews.size());
        return std::max(count - 1, 0.0) * _pageWidth();
    }
    return static_cast<double>(_minusPageCount()) * _pageWidth();
}

// Minus pages have negative indices. With one of them and pages 320 wide, left to right puts page
// -1 at 0, page 0 at 320 and page 2 at 960. Right to left with three lists puts page -1 at 960, to
// the right of page 0. _pageIndexForOffset is the inverse and must change together with this.
double KSFolderView::_scrollOffsetForPageAtIndex(std::int64_t index) const {
    const double step = static_cast<double>(index) * _pageWidth();
    return _scrollOffsetForFirstListView() + (_shouldReverseLayoutDirection() ? -step : step);
}

Size KSFolderView::_scrollViewContentSize() const {
    const double pages = static_cast<double>(_iconListViews.size()) + static_cast<double>(_minusPageCount());
    return {pages * _pageWidth(), _scrollView ? _scrollView->bounds().height() : 0};
}

// Counts the whole page widths between page 0 and the offset, rounding down, so during a scroll
// the result is the lower-numbered of the two pages on screen. At width 320 without minus pages,
// offset 500 is still page 1. The 0.001 absorbs rounding errors: 639.9995 counts as page 2, not
// page 1.
std::int64_t KSFolderView::_pageIndexForOffset(double offset) const {
    const double width = _pageWidth();
    // Before the first layout the width is 0, and dividing by it would give a value that can't be
    // converted to an integer.
    if (std::abs(width) < std::numeric_limits<float>::epsilon()) return 0;
    const auto count = static_cast<std::int64_t>(_iconListViews.size());
    const bool rightToLeft = _shouldReverseLayoutDirection();
    const double covered = rightToLeft ? _scrollOffsetForFirstListView() - (offset - 0.001)
                                       : (offset + 0.001) - _scrollOffsetForFirstListView();
    const auto raw = static_cast<std::int64_t>(std::floor(covered / width));
    const std::int64_t lowest = -_minusPageCount();
    const std::int64_t last = count == 0 ? 0 : count - 1;
    if (rightToLeft) {
        // Bouncing past an end stays on the end page. Right to left, a negative offset lies beyond
        // the last page; left to right, it lies before the lowest.
        if (count == 0 || raw < lowest) return lowest;
        if (raw > last || offset < 0) return last;
        return raw;
    }
    if (offset < 0 || count == 0 || raw < lowest) return lowest;
    return std::min(raw, last);
}

// Page 0 stays valid with no lists at all, so an empty folder still has a page to be on. With two
// lists and one minus page the valid indices are -1, 0 and 1. A valid index therefore doesn't
// promise a list view.
bool KSFolderView::_isValidPageIndex(std::int64_t index) const {
    const auto count = static_cast<std::int64_t>(_iconListViews.size());
    return index >= -_minusPageCount() && index < std::max<std::int64_t>(count, 1);
}

bool KSFolderView::doesPageContainIconListView(std::int64_t pageIndex) const {
    return _isValidPageIndex(pageIndex) && pageIndex >= 0;
}

// --- List views

std::shared_ptr<KSIconListView> KSFolderView::iconListViewAtIndex(std::size_t index) const {
    return index < _iconListViews.size() ? _iconListViews[index] : nullptr;
}

std::shared_ptr<KSIconListView> KSFolderView::currentIconListView() const {
    // A minus page has no list view, and its negative index must not reach the cast to size_t,
    // where it would wrap to a huge number.
    if (_currentPageIndex == kNoPage || _currentPageIndex < 0) return nullptr;
    return iconListViewAtIndex(static_cast<std::size_t>(_currentPageIndex));
}

// The point is in this view's coordinates. Just the current page is tested, so a point over a
// neighbouring page that shows at the side gives null.
std::shared_ptr<KSIconListView> KSFolderView::iconListViewAtPoint(const Point& point) const {
    const auto list = currentIconListView();
    if (!list) return nullptr;
    const Point inList = list->convertPointFromView(point, std::const_pointer_cast<KSFolderView>(
                                                               sharedFromThis<KSFolderView>()));
    return list->bounds().containsPoint(inList) ? list : nullptr;
}

// The delegate picks the class of list view. Without a delegate, or without a make function, there
// is no view, and the callers cope with the null.
std::shared_ptr<KSIconListView> KSFolderView::_createIconListViewForList(const std::shared_ptr<KSIconListModel>& list) {
    const auto delegate = _delegate.lock();
    if (!delegate) return nullptr;
    const KSIconListViewClass listClass = delegate->iconListViewClassForFolderView(*this);
    return listClass.make ? listClass.make(list, _orientation, _viewMap) : nullptr;
}

// Brings the view in line with the folder's editing state and orientation before it joins the
// array. It isn't put into the scroll view here; _updateIconListFrames does that at the next
// layout.
void KSFolderView::_addIconListView(const std::shared_ptr<KSIconListView>& listView) {
    if (!listView) return;
    listView->setEditing(_isEditing);
    listView->setOrientation(_orientation);
    if (const auto model = listView->model()) {
        model->warmUpIconImagesForLocation(static_cast<KSIconLocation>(listView->iconLocation()));
    }
    _iconListViews.push_back(listView);
}

void KSFolderView::_removeIconListView(const std::shared_ptr<KSIconListView>& listView) {
    listView->setPurged(true);
    listView->removeFromSuperview();
    std::erase(_iconListViews, listView);
}

// The layout comes before the visibility update, because the page is worked out from the scroll
// view's width and offset, which have to be current by then.
void KSFolderView::_addIconListViewsForModels(const std::vector<std::shared_ptr<KSIconListModel>>& lists) {
    for (const auto& list : lists) _addIconListView(_createIconListViewForList(list));
    layoutIfNeeded();
    updateIconListIndexAndVisibility(true);
    _updateEditingStateAnimated(false);
}

void KSFolderView::tearDownListViews() {
    for (const auto& listView : iconListViews()) _removeIconListView(listView);
    _iconListViews.clear();
}

// Builds every list view anew, whereas updateIconListViews keeps the views whose lists are still
// in the folder.
void KSFolderView::resetIconListViews() {
    tearDownListViews();
    _addIconListViewsForModels(_folder ? _folder->lists() : std::vector<std::shared_ptr<KSIconListModel>>{});
    setNeedsLayout();
}

// Lists are matched by identity, not by content, so a different model object with the same icons
// counts as a new list.
std::shared_ptr<KSIconListView> KSFolderView::_iconListViewForList(const KSIconListModel* list) const {
    const auto found = std::find_if(_iconListViews.begin(), _iconListViews.end(),
                                    [&](const auto& view) { return view->model().get() == list; });
    return found == _iconListViews.end() ? nullptr : *found;
}

void KSFolderView::updateIconListViews() {
    // The view itself is remembered, not its index: once the lists have been reordered below, the
    // same index may belong to another list.
    const auto shown =
        _currentPageIndex >= 0 && _currentPageIndex != kNoPage
            ? iconListViewAtIndex(static_cast<std::size_t>(_currentPageIndex))
            : nullptr;
    std::vector<std::shared_ptr<KSIconListView>> ordered;
    for (const auto& list : _folder ? _folder->lists() : std::vector<std::shared_ptr<KSIconListModel>>{}) {
        auto view = _iconListViewForList(list.get());
        if (!view) {
            KSLogIcon().info("adding new view for %@", list->description());
            view = _createIconListViewForList(list);
        }
        if (view) ordered.push_back(std::move(view));
    }
    // The views to drop are gathered first and removed afterwards, since _removeIconListView
    // erases from _iconListViews, which must not change while it is being walked.
    std::vector<std::shared_ptr<KSIconListView>> leftover;
    for (const auto& view : _iconListViews) {
        if (std::find(ordered.begin(), ordered.end(), view) == ordered.end()) leftover.push_back(view);
    }
    if (!leftover.empty()) {
        Value::Array descriptions;
        for (const auto& view : leftover) descriptions.emplace_back(view->description());
        KSLogIcon().info("removing leftover views: %@", Value(std::move(descriptions)));
    }
    for (const auto& view : leftover) _removeIconListView(view);
    // The array is refilled in the folder's order. Views that stay pass through _addIconListView
    // as well, so they pick up the present editing state and orientation too.
    _iconListViews.clear();
    for (const auto& view : ordered) _addIconListView(view);
    // The page the user is on stays in view when lists before it go. When it
    // went itself the page at its place shows, or the last one when it was
    // past the end; the layout below would otherwise keep the view scrolled
    // to the old place.
    if (const auto kept = std::find(_iconListViews.begin(), _iconListViews.end(), shown);
        shown && kept != _iconListViews.end()) {
        // With lists A, B and C and the user on C (page 2), removing A puts C at index 1, and the
        // view moves there without animation.
        const std::int64_t page = kept - _iconListViews.begin();
        if (page != _currentPageIndex) setCurrentPageIndexAnimated(page, false);
    } else {
        _moveCurrentPageIntoRange();
    }
    setNeedsLayout();
    layoutIfNeeded();
    // The visible range may have the same numbers as before while other views now stand at them.
    // Without force such a change would go unnoticed and the new views would not be asked for
    // their icon images.
    updateIconListIndexAndVisibility(true);
}

void KSFolderView::_purgeListViews() {
    for (const auto& view : _iconListViews) view->setPurged(true);
    _iconListViews.clear();
}

// --- Current page

void KSFolderView::_setCurrentPageIndexDeferringPageControlUpdate(std::int64_t index, bool defer) {
    // An unchanged index stops here, so the delegate hears of real changes and not of each scroll
    // step.
    if (!_isValidPageIndex(index) || index == _currentPageIndex) return;
    _currentPageIndex = index;
    // Callers defer this while a finger is on the pages; setScrolling brings the dots up to date
    // when the scroll ends.
    if (!defer) _updatePageControlToIndex(index);
    _currentPageIndexDidChange();
    if (const auto delegate = _delegate.lock()) delegate->folderViewCurrentPageIndexDidChange(*this, index);
}

// The control counts from 0 and includes the minus pages: with one minus page, page -1 is dot 0
// and page 0 is dot 1.
void KSFolderView::_updatePageControlToIndex(std::int64_t index) {
    if (_pageControl && index != kNoPage) _pageControl->setCurrentPage(index + _minusPageCount());
}

// Returns true when a move was made or queued. On false, for an invalid index or a page already in
// place, the completion has run before the call returns. Callers must therefore be ready for the
// completion to run inside this call; a move without animation can do that too.
bool KSFolderView::setCurrentPageIndexAnimatedCompletion(std::int64_t index, bool animated, Completion completion) {
    if (!_isValidPageIndex(index)) {
        if (completion) completion();
        return false;
    }
    const double x = _scrollOffsetForPageAtIndex(index);
    KS_ASSERT(!std::isnan(x), fmt::format("Attempt to set a content offset that was NAN! offset attempted: {}, "
                                          "_scrollView: {}",
                                          Point{x, 0}.description(),
                                          _scrollView ? _scrollView->description() : std::string("(null)")));
    // No scroll will follow, so nothing would later update the page or run the completion; both
    // are done here.
    if (_scrollView && _scrollView->contentOffset() == Point{x, 0}) {
        _setCurrentPageIndexDeferringPageControlUpdate(index, false);
        if (completion) completion();
        return false;
    }
    // The page width is changing during a rotation, so the offset worked out above may no longer
    // fit. The whole request waits and is calculated afresh by didRotateFromInterfaceOrientation.
    // If the view goes away first, the completion isn't run.
    if (_rotating) {
        const std::weak_ptr<KSFolderView> weakSelf = sharedFromThis<KSFolderView>();
        _rotationCompletionBlocks.push_back([weakSelf, index, animated, completion] {
            if (const auto self = weakSelf.lock()) self->setCurrentPageIndexAnimatedCompletion(index, animated, completion);
        });
        return true;
    }
    // Queued before the move, because a move without animation runs the queued completions before
    // it returns.
    if (completion) _scrollCompletionBlocks.push_back(std::move(completion));
    _setScrollViewContentOffsetAnimated({x, 0}, animated);
    return true;
}

void KSFolderView::_setScrollViewContentOffsetAnimated(const Point& offset, bool animated) {
    if (!_scrollView) return;
    const bool moves = _scrollView->contentOffset() != offset;
    // While this is above zero, scrollViewDidEndScrollingAnimation does nothing. An end callback
    // sent from within setContentOffsetAnimated, say for an animation this move replaces,
    // therefore can't end the scrolling state halfway through. A counter rather than a flag lets
    // such calls nest.
    ++_ignoreScrollingDidEndNotificationsCount;
    _scrollView->setContentOffsetAnimated(offset, animated);
    KS_ASSERT(_ignoreScrollingDidEndNotificationsCount > 0, "_ignoreScrollingDidEndNotifications mismatch");
    --_ignoreScrollingDidEndNotificationsCount;
    if (animated) {
        // The scroll begins now, not at its first frame, so a move at once
        // made before that frame still ends it.
        if (moves) setScrolling(true);
        return;
    }
    // It lands at once: the page follows it now, a scroll it cut short ends
    // with it, and the completions waiting for a scroll run (unless a finger
    // still drags the pages).
    updateIconListIndexAndVisibility(false);
    // isScrolling ends a scroll that the scroll view no longer confirms, and that already runs the
    // completions. This call then covers the case where no scroll was under way, and finds an
    // empty list otherwise.
    if (!isScrolling()) _runScrollCompletions();
}

void KSFolderView::_runScrollCompletions() {
    // The list is emptied before anything runs. A completion that starts another move adds to a
    // fresh list, so its own completion waits for that move and the loop isn't disturbed.
    const auto completions = std::exchange(_scrollCompletionBlocks, {});
    for (const auto& completion : completions) completion();
}

void KSFolderView::resetContentOffsetToCurrentPage() {
    if (_currentPageIndex == kNoPage || !_scrollView) return;
    _setScrollViewContentOffsetAnimated({_scrollOffsetForPageAtIndex(_currentPageIndex), _scrollView->bounds().minY()},
                                        false);
}

// --- Visibility

void KSFolderView::updateIconListIndexAndVisibility(bool force) {
    // A rotation or the cancelling of touches moves the offset through values that are nobody's
    // choice of page. While the counter is above zero, the current page must not follow them.
    if (_disableUpdatingCurrentIconListCount > 0 || !_scrollView) return;
    const bool oneColumn = KSShellServices::current()
                               .settings().prototypeController()
                               ->rootSettings()
                               ->folderSettings()
                               ->oneColumnAtATime();
    // A deceleration back onto the current page changes nothing.
    if (!oneColumn && !force && !_scrollView->isDragging() && !_scrollView->isTracking() &&
        _scrollView->isDecelerating() &&
        _pageIndexForOffset(_scrollView->decelerationTargetContentOffset().x) == _currentPageIndex) {
        return;
    }
    // The old ranges are kept so that the loops below can tell which pages have just dropped out.
    const std::int64_t oldMin = _minVisibleListViewIndex;
    const std::int64_t oldMax = _maxVisibleListViewIndex;
    const std::int64_t oldMinAnimating = _minAnimatingListViewIndex;
    const std::int64_t oldMaxAnimating = _maxAnimatingListViewIndex;
    const std::size_t columns = KSIconListView::iconColumnsForInterfaceOrientation(_orientation);
    const auto count = static_cast<std::int64_t>(_iconListViews.size());
    const std::int64_t page = _pageIndexForOffset(_scrollView->contentOffset().x);
    const std::int64_t additionalVisiblePages = _countOfAdditionalPagesToKeepVisibleInOneDirection();
    const std::int64_t additionalAnimatingPages = _countOfAdditionalPagesToKeepAnimatingInOneDirection();
    const bool scrolling = _isScrolling;
    // During a scroll the range is left alone as long as it covers the page and the one after it,
    // since both may be on screen. With range 1 to 3, page 2 needs no change. Page 3 would bring
    // in page 4, so with one additional page the range becomes 2 to 4.
    if (force || !scrolling || page < _minVisibleListViewIndex || page >= _maxVisibleListViewIndex) {
        _minVisibleListViewIndex = std::max<std::int64_t>(page - additionalVisiblePages, 0);
        _maxVisibleListViewIndex = std::min<std::int64_t>(page + additionalVisiblePages, count - 1);
    }
    // During a scroll the whole visible range may animate; at rest it is the pages within
    // additionalAnimatingPages of the current one. The upper end may pass the last list, which is
    // harmless because it is merely compared with visible indices.
    if (scrolling) {
        _minAnimatingListViewIndex = std::max<std::int64_t>(_minVisibleListViewIndex, 0);
        _maxAnimatingListViewIndex = _maxVisibleListViewIndex;
    } else {
        _minAnimatingListViewIndex = std::max<std::int64_t>(page - additionalAnimatingPages, 0);
        _maxAnimatingListViewIndex = page + additionalAnimatingPages;
    }
    // Lists may have gone while the range was being kept during a scroll. With no lists the
    // maximum becomes -1, below the minimum, and the loops over visible pages do nothing.
    _maxVisibleListViewIndex = std::min<std::int64_t>(_maxVisibleListViewIndex, count - 1);
    const bool changed = oldMin != _minVisibleListViewIndex || oldMax != _maxVisibleListViewIndex ||
                         page != _currentPageIndex;
    const bool animatingChanged = _scrollView->isAnimatingScroll() && (oldMinAnimating != _minAnimatingListViewIndex ||
                                                                      oldMaxAnimating != _maxAnimatingListViewIndex);
    const auto show = [&](std::int64_t index, std::size_t from, std::size_t to, bool animating) {
        if (index < 0) return;
        if (const auto view = iconListViewAtIndex(static_cast<std::size_t>(index))) {
            _showIconImagesOfListView(*view, from, to, columns, animating);
        }
    };
    if (changed || animatingChanged || force) {
        // Pages that left the range at either end are asked for no columns, which KSNotFound
        // stands for. Going from 0-2 to 3-5, this loop covers 0, 1 and 2, and the oldMax + 1 limit
        // stops it from touching pages that weren't shown. Going from 1-3 to 0-2, the second loop
        // covers page 3. Indices whose lists no longer exist are skipped by show.
        for (std::int64_t index = std::max<std::int64_t>(oldMin, 0);
             index < std::min(_minVisibleListViewIndex, oldMax + 1); ++index) {
            show(index, KSNotFound, KSNotFound, false);
        }
        for (std::int64_t index = std::max(_maxVisibleListViewIndex + 1, oldMin); index <= oldMax; ++index) {
            show(index, KSNotFound, KSNotFound, false);
        }
        // In one-column mode the columns are chosen by _showVisibleColumnsOfPage further down, so
        // showing whole pages here would undo its work.
        if (!oneColumn) {
            for (std::int64_t index = _minVisibleListViewIndex; index <= _maxVisibleListViewIndex; ++index) {
                show(index, 0, columns - 1,
                     index >= _minAnimatingListViewIndex && index <= _maxAnimatingListViewIndex);
            }
            if (shouldInstallFocusGuides()) _installFocusGuidesOnVisiblePages();
        }
    }
    if (oneColumn) _showVisibleColumnsOfPage(page, columns, force);
    // This comes last because the changed test and _showVisibleColumnsOfPage both compare the new
    // page with the old _currentPageIndex.
    _setCurrentPageIndexDeferringPageControlUpdate(page, _scrollView->isDragging() || _scrollView->isTracking());
}

// Joins the visible pages for focus movement. Each page's previous guide leads to the last icon of
// the page before it, and its next guide to the first icon of the page after. The two outer guides
// are switched off, since the pages beyond them aren't shown.
void KSFolderView::_installFocusGuidesOnVisiblePages() {
    const auto iconViewOfPage = [this](std::int64_t index, bool last) -> std::shared_ptr<TKView> {
        const auto page = iconListViewAtIndex(static_cast<std::size_t>(index));
        const auto icons = page ? page->icons() : std::vector<std::shared_ptr<KSIcon>>{};
        // An empty neighbouring page has no icon to offer, so the guide gets no preferred view.
        if (icons.empty()) return nullptr;
        return page->iconViewForIcon(last ? icons.back() : icons.front());
    };
    for (std::int64_t index = _minVisibleListViewIndex; index <= _maxVisibleListViewIndex; ++index) {
        const auto page = iconListViewAtIndex(static_cast<std::size_t>(index));
        if (!page) continue;
        const auto& previous = page->previousIconFocusGuide();
        const bool first = index == _minVisibleListViewIndex;
        previous->setPreferredFocusedView(first ? nullptr : iconViewOfPage(index - 1, true));
        previous->setEnabled(!first);
        const auto& next = page->nextIconFocusGuide();
        const bool last = index == _maxVisibleListViewIndex;
        next->setPreferredFocusedView(last ? nullptr : iconViewOfPage(index + 1, false));
        next->setEnabled(!last);
    }
}

// Showing or hiding icon images changes no geometry the list's layer
// should lay out again for, so that is off while it happens.
void KSFolderView::_showIconImagesOfListView(KSIconListView& listView, std::size_t fromColumn, std::size_t toColumn,
                                             std::size_t totalColumns, bool allowAnimations) {
    const auto& layer = listView.layer();
    // The flag goes back to true afterwards whatever it was before, so code that needs it off for
    // longer can't rely on it across this call.
    layer->setNeedsLayoutOnGeometryChange(false);
    listView.showIconImagesFromColumnToColumn(fromColumn, toColumn, totalColumns, allowAnimations);
    layer->setNeedsLayoutOnGeometryChange(true);
}

// One column at a time: of the current page only the columns still on
// screen show, and of the next page those that have come on.
void KSFolderView::_showVisibleColumnsOfPage(std::int64_t page, std::size_t columns, bool force) {
    std::int64_t column = 0;
    std::int64_t onScreen = 0;
    lowestVisibleIconListIndexAndColumnColumnsOnScreenTotalListsColumnsPerList(&column, &onScreen,
                                                                               _iconListViews.size(), columns);
    // The new column is stored before the early return below, so the next call compares with the
    // latest position even when nothing was redrawn.
    const bool columnChanged = column != std::exchange(_firstDisplayedColumnOnCurrentList, column);
    if (!force && page == _currentPageIndex && !columnChanged) return;
    const auto count = static_cast<std::int64_t>(_iconListViews.size());
    const auto cols = static_cast<std::int64_t>(columns);
    if (page >= 0 && page < count) {
        _showIconImagesOfListView(*iconListViewAtIndex(static_cast<std::size_t>(page)), static_cast<std::size_t>(column),
                                  columns - 1, columns,
                                  page >= _minAnimatingListViewIndex && page <= _maxAnimatingListViewIndex);
    }
    // Page -1 is let through because list 0 is the one coming on when the user scrolls away from a
    // minus page.
    if (page >= -1 && page + 1 < count) {
        // The last column of the next page that has come on. With 4 columns, column 1 leftmost and
        // 5 on screen, it is 1 + 5 - 4 - 1 = 1: columns 1 to 3 of this page and 0 to 1 of the
        // next. At rest, 0 + 4 - 4 - 1 = -1 means none of the next page.
        const std::int64_t last = column + onScreen - cols - 1;
        const auto next = iconListViewAtIndex(static_cast<std::size_t>(page + 1));
        if (last < 0) {
            _showIconImagesOfListView(*next, KSNotFound, KSNotFound, columns, false);
        } else {
            _showIconImagesOfListView(*next, 0, static_cast<std::size_t>(last), columns,
                                      page + 1 >= _minAnimatingListViewIndex && page < _maxAnimatingListViewIndex);
        }
    }
}

std::int64_t KSFolderView::lowestVisibleIconListIndexAndColumnColumnsOnScreenTotalListsColumnsPerList(
    std::int64_t* column, std::int64_t* columnsOnScreen, std::size_t totalLists, std::size_t columnsPerList) const {
    const auto lists = static_cast<std::int64_t>(totalLists);
    const auto perList = static_cast<std::int64_t>(columnsPerList);
    // Between two pages a part of a column shows at each edge, which makes one more than a page
    // holds. The exact count is set below when a page is aligned. Either out pointer may be null.
    if (columnsOnScreen) *columnsOnScreen = perList + 1;
    const double width = _scrollView ? _scrollView->frame().width() : 0;
    // Measured from the first list's page, so minus pages before it do not count.
    const double first = _shouldReverseLayoutDirection() ? 0 : _scrollOffsetForFirstListView();
    // The tiny addition keeps an offset that rounding left a hair below zero from counting as
    // lying before the first list.
    const double x = (_scrollView ? _scrollView->contentOffset().x : 0) - first +
                     static_cast<double>(std::numeric_limits<float>::epsilon());
    // Before the first list, its last column is reported. With 4 columns,
    // _showVisibleColumnsOfPage then gets 3 + 5 - 4 - 1 = 3 and shows the whole incoming list.
    if (lists == 0 || x < 0 || width <= 0) {
        if (column) *column = lists == 0 ? 0 : perList - 1;
        return 0;
    }
    const auto list = static_cast<std::int64_t>(x / width);
    // Past the end the answer stays at the last column of the last list, so callers get a list
    // that exists.
    if (list >= lists) {
        if (column) *column = perList - 1;
        return lists - 1;
    }
    if (column) {
        const auto within = static_cast<double>(std::fmod(static_cast<float>(x), static_cast<float>(width)));
        const auto view = iconListViewAtIndex(static_cast<std::size_t>(list));
        const auto at = view ? static_cast<std::int64_t>(view->columnAtPoint({within, 0})) : 0;
        *column = std::clamp<std::int64_t>(at, 0, std::max<std::int64_t>(perList - 1, 0));
        // Less than half a point into the page counts as aligned, so the page's own columns are
        // all there is on screen.
        if (columnsOnScreen) *columnsOnScreen = within < 0.5 ? perList : perList + 1;
    }
    return list;
}

// Visibility is settled before the icons are laid out. With force, each list is marked first so
// that layoutIconsIfNeeded doesn't pass it over.
void KSFolderView::layoutIconListsDominoForceRelayout(double duration, bool domino, bool force) {
    updateIconListIndexAndVisibility(force);
    for (const auto& view : _iconListViews) {
        if (force) view->setIconsNeedLayout();
        view->layoutIconsIfNeeded(duration, domino);
    }
}

// --- Scrolling

bool KSFolderView::_scrollViewThinksItsScrolling() const {
    // A finger that merely rests on the pages (tracking) doesn't count as scrolling; it has to
    // drag them.
    return _scrollView && (_scrollView->isDragging() || _scrollView->isDecelerating() || _scrollView->isAnimatingScroll());
}

// More than a getter: if the scroll view has come to rest, this ends the scroll, with the
// notifications and completions that go with it. It can't start one. Code that calls it must
// expect those side effects.
bool KSFolderView::isScrolling() {
    if (_isScrolling) setScrolling(_scrollViewThinksItsScrolling());
    return _isScrolling;
}

void KSFolderView::setScrolling(bool scrolling) {
    // Several callbacks may report the same start or end. Stopping here keeps the suspend and
    // resume calls, the disabled reasons and the notifications in pairs.
    if (scrolling == _isScrolling) return;
    _isScrolling = scrolling;
    KSLogIcon().info("%{public}@ %{public}@", "-[KSFolderView setScrolling:]", scrolling ? "YES" : "NO");
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
    const auto delegate = _delegate.lock();
    if (scrolling) {
        // Ends any editing of the title, which also saves what was typed.
        noteUserIsInteractingWithIcons();
        if (wallpaper) wallpaper->suspendColorSamplingForReason(kColorSamplingReason);
        _setPageControlDisabledForReason(true, kScrollingReason);
        if (delegate) delegate->folderViewWillBeginScrolling(*this);
        NotificationCenter::defaultCenter()->post(kWillBeginScrollingNotification, sharedFromThis<KSFolderView>());
        return;
    }
    if (KSLogIcon().isEnabled(LogLevel::Info)) {
        _scrollFrameCount = 0;
        Value::Array frames;
        for (auto& frame : std::exchange(_scrollFrames, {})) frames.emplace_back(std::move(frame));
        KSLogIcon().info("Scroll frames: %{public}@", Value(std::move(frames)));
    }
    _setPageControlDisabledForReason(false, kScrollingReason);
    _endScrollingTest();
    // _isScrolling is already false, so the forced pass sets the visible and animating ranges for
    // a page at rest.
    updateIconListIndexAndVisibility(true);
    // The dots may have been held back during the drag. Setting the page again wouldn't help,
    // since an unchanged index is ignored, so the control is updated directly.
    _updatePageControlToIndex(_currentPageIndex);
    if (wallpaper) wallpaper->resumeColorSamplingForReason(kColorSamplingReason);
    if (delegate) delegate->folderViewDidEndScrolling(*this);
    NotificationCenter::defaultCenter()->post(kDidEndScrollingNotification, sharedFromThis<KSFolderView>());
    // Completions come last, when the delegate and the observers have heard that the scroll ended.
    // One that starts a new scroll then produces a clean end and begin, not the two interleaved.
    _runScrollCompletions();
}

namespace {

constexpr const char* kScrollPageAggregateSubTest = "scrollPageAggregate";
constexpr std::int64_t kScrollTestLastPage = 3;
constexpr double kScrollTestStepDelay = 0.1;
constexpr double kScrollTestTeardownDelay = 2;

// Where the scroll test has got to, for every folder view of the process:
// it pages up to the last page and back to page 0.
struct ScrollTestState {
    // The sign of step is the direction. With the last page at 3, the pages run 0, 1, 2, 3, 2, 1,
    // 0.
    std::int64_t step = 1;
    std::int64_t page = 0;
};

ScrollTestState& scrollTestState() {
    static ScrollTestState state;
    return state;
}

} // namespace

// Drives the scroll test from the end of one scroll to the next: it closes the subtest that has
// just finished, then either finishes the test or schedules the next page. Outside the two scroll
// tests it returns at once.
void KSFolderView::_endScrollingTest() {
    const auto testing = KSShellServices::current().base().applicationTestingManagerIfExists();
    const std::optional<std::string> test = testing ? testing->currentTestName() : std::nullopt;
    if (!test || (*test != kScrollIconListTestName && *test != KSIconPerformanceTests::kScrollFolderTestName))
        return;
    const auto tests = TKApplicationPerformanceTests::sharedInstance();
    if (const auto subTest = testing->scrollTestActiveSubtest()) {
        tests->finishedSubTestForTest(kScrollPageAggregateSubTest, *test);
        tests->finishedSubTestForTest(*subTest, *test);
        testing->setScrollTestActiveSubtest(std::nullopt);
    }
    auto& state = scrollTestState();
    const std::weak_ptr<KSFolderView> weakSelf = sharedFromThis<KSFolderView>();
    // The folder test finishes after a single scroll. The list test finishes when it is on its way
    // back and has reached page 0; at its start it is on page 0 too, but step is still positive.
    if (*test == KSIconPerformanceTests::kScrollFolderTestName || (state.step < 0 && state.page == 0)) {
        // A run that has come back starts from the beginning next time.
        state = ScrollTestState{};
        tests->finishedTestWaitForNotificationWithTeardown(*test, TKScrollViewAnimationEndedNotification, [weakSelf] {
            DispatchQueue::main()->after(kScrollTestTeardownDelay, [weakSelf] {
                if (const auto self = weakSelf.lock()) self->setCurrentPageIndexAnimated(0, false);
            });
        });
        return;
    }
    // Turns round at the last page before the next move is worked out: from page 3, step becomes
    // -1 and the next subtest is scrollPage3to2.
    if (state.step >= 1 && state.page == kScrollTestLastPage) state.step = -state.step;
    const std::int64_t from = state.page;
    state.page += state.step;
    const std::int64_t to = state.page;
    // The shared state has already moved on, so the block carries its own from and to.
    DispatchQueue::main()->after(kScrollTestStepDelay, [weakSelf, test = *test, from, to] {
        const auto self = weakSelf.lock();
        if (!self) return;
        const std::string subTest = fmt::format("scrollPage{}to{}", from, to);
        // Recorded before the scroll starts, so that _endScrollingTest finds the subtest to close
        // when the scroll ends.
        KSShellServices::current().base().applicationTestingManager()->setScrollTestActiveSubtest(subTest);
        self->setCurrentPageIndexAnimated(to, true);
        // Put on the main queue, so the subtests are marked as started after the call that sets
        // the scroll going has returned.
        DispatchQueue::main()->async([test, subTest] {
            const auto tests = TKApplicationPerformanceTests::sharedInstance();
            tests->startedSubTestForTest(kScrollPageAggregateSubTest, test);
            tests->startedSubTestForTest(subTest, test);
        });
    });
}

// Scrolling comes back when the last reason is withdrawn, so independent callers can't switch it
// on under one another. The reasons form a set: giving the same one twice still takes a single
// withdrawal, and withdrawing one that wasn't given changes nothing.
void KSFolderView::_setScrollingDisabledForReason(bool disabled, const std::string& reason) {
    if (disabled) {
        _scrollingDisabledReasons.insert(reason);
    } else if (!_scrollingDisabledReasons.erase(reason)) {
        return;
    }
    if (_scrollView) _scrollView->setScrollEnabled(_scrollingDisabledReasons.empty());
}

// Works like _setScrollingDisabledForReason, for touches on the page dots. setScrolling uses it to
// keep them from starting another move during a scroll.
void KSFolderView::_setPageControlDisabledForReason(bool disabled, const std::string& reason) {
    if (disabled) {
        _pageControlDisabledReasons.insert(reason);
    } else if (!_pageControlDisabledReasons.erase(reason)) {
        return;
    }
    if (_pageControl) _pageControl->setUserInteractionEnabled(_pageControlDisabledReasons.empty());
}

void KSFolderView::scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>&) {
    setScrolling(true);
    _scrollFrameCount = 0;
}

void KSFolderView::scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) {
    const bool timed = KSLogIcon().isEnabled(LogLevel::Debug);
    const TimeInterval start = timed ? Clock::current().mediaTime() : 0;
    // Covers scrolls that didn't start with a drag. The isScrolling call after it is made for its
    // side effect: it ends the scroll if the scroll view has come to rest.
    if (_scrollViewThinksItsScrolling()) setScrolling(true);
    isScrolling();
    updateIconListIndexAndVisibility(false);
    // The icons' plates follow the pages as they move over the wallpaper.
    if (!_rotating && doesPageContainIconListView(_currentPageIndex)) {
        // The current page and the one after it are the two that can be on screen during a scroll.
        // The size limit keeps the loop inside the array on the last page and in an empty folder.
        const auto list = static_cast<std::size_t>(_currentPageIndex);
        for (std::size_t index = list; index < std::min(list + 2, _iconListViews.size()); ++index) {
            _placeIconListOverWallpaper(*_iconListViews[index]);
        }
    }
    if (timed) {
        // Logged together when the scroll ends.
        _scrollFrames.push_back(fmt::format("scroll view did scroll time: frame={}, offset: {}, time: {:f} ms",
                                            ++_scrollFrameCount, scrollView->contentOffset().description(),
                                            (Clock::current().mediaTime() - start) * 1000));
    }
}

// If the pages keep gliding after the finger lifts, the scroll isn't over yet;
// scrollViewDidEndDecelerating ends it.
void KSFolderView::scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<TKScrollView>&, bool decelerate) {
    if (!decelerate) setScrolling(false);
}

void KSFolderView::scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>&) { setScrolling(false); }

void KSFolderView::scrollViewDidEndScrollingAnimation(const std::shared_ptr<TKScrollView>&) {
    if (_ignoreScrollingDidEndNotificationsCount > 0) return;
    setScrolling(false);
}

Size KSFolderView::scrollViewContentSizeForZoomScaleWithProposedSize(const std::shared_ptr<TKScrollView>&,
                                                                     double, const Size&) {
    // The scale and the proposed size are ignored, because the content size follows from the
    // number and width of the pages alone.
    return _scrollViewContentSize();
}

void KSFolderView::pageControlDidRecieveTouchInDirection(KSIconListPageControl&, std::int64_t direction) {
    // Disabled before the move, since the completion may run inside the call. Touching past the
    // first or last page gives an invalid target, and the completion then runs at once, so
    // scrolling isn't left disabled.
    _setScrollingDisabledForReason(true, kSignificantAnimationReason);
    const std::weak_ptr<KSFolderView> weakSelf = sharedFromThis<KSFolderView>();
    // Direction 0 goes to the page before; any other value goes to the page after.
    const std::int64_t target = direction == 0 ? _currentPageIndex - 1 : _currentPageIndex + 1;
    setCurrentPageIndexAnimatedCompletion(target, true, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->_setScrollingDisabledForReason(false, kSignificantAnimationReason);
    });
}

void KSFolderView::setPageControlHidden(bool hidden) {
    if (_pageControl) _pageControl->setHidden(hidden);
}

void KSFolderView::setPageControlAlpha(double alpha) {
    if (_pageControl) _pageControl->setAlpha(alpha);
}

void KSFolderView::setIconPageIndicatorImageSetCache(std::shared_ptr<KSIconPageIndicatorImageSetCache> cache) {
    if (_pageControl) _pageControl->setImageSetCache(std::move(cache));
}

void KSFolderView::setContentAlpha(double alpha) {
    if (_scrollView) _scrollView->setAlpha(alpha);
    setPageControlAlpha(alpha);
}

// --- State

void KSFolderView::setEditingAnimated(bool editing, bool animated) {
    if (editing == _isEditing) return;
    _isEditing = editing;
    _updateEditingStateAnimated(animated);
}

// Applies the state without checking whether it changed, because newly added list views need it as
// well.
void KSFolderView::_updateEditingStateAnimated(bool animated) {
    for (const auto& view : _iconListViews) {
        view->setEditing(_isEditing);
        view->updateEditingStateAnimated(animated);
    }
    updateIconListIndexAndVisibility(false);
    if (!_titleTextField) return;
    if (_isEditing && _titleTextField->allowsEditing()) {
        _titleTextField->setShowsEditUIAnimated(true, animated);
    } else {
        // Giving up the keyboard first ends the editing, so textFieldDidEndEditing stores the
        // typed name before the edit look goes away.
        _titleTextField->resignFirstResponder();
        _titleTextField->setShowsEditUIAnimated(false, animated);
    }
}

void KSFolderView::noteUserIsInteractingWithIcons() {
    if (_titleTextField) _titleTextField->resignFirstResponder();
}

// --- The title

bool KSFolderView::textFieldShouldBeginEditing(TKTextField&) {
    // Asks the folder again at the moment of the tap instead of relying on the answer that _setUp
    // passed to the title field.
    return _isEditing && _folder && _folder->canEditDisplayName();
}

bool KSFolderView::textFieldShouldReturn(TKTextField& textField) {
    // Return doesn't save by itself: ending the editing leads to textFieldDidEndEditing, which is
    // the single place where the name is stored.
    textField.resignFirstResponder();
    return true;
}

void KSFolderView::textFieldDidEndEditing(TKTextField& textField) { _setFolderName(textField.text()); }

void KSFolderView::_setFolderName(const std::string& name) {
    // Spaces and tabs only: new lines are not trimmed.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    const auto first = std::find_if_not(name.begin(), name.end(), isSpace);
    // The backward search stops at first, so a name of blanks alone gives an empty range instead
    // of an end that lies before its start. " My Games " becomes "My Games", with the inner space
    // kept.
    const auto last = std::find_if_not(name.rbegin(), std::make_reverse_iterator(first), isSpace).base();
    const std::string trimmed(first, last);
    if (!trimmed.empty() && _folder) {
        _folder->setDisplayName(trimmed);
        if (_titleTextField) _titleTextField->setText(trimmed);
    } else if (_titleTextField) {
        // A blank name is refused, and the field goes back to the name the folder has.
        _titleTextField->setText(_folder ? _folder->displayName().value_or("") : "");
    }
    setNeedsLayout();
}

void KSFolderView::_updateTitleLegibilitySettings() {
    if (!_titleTextField) return;
    // Works on a copy of the pointer. _legibilitySettings keeps the original colour, which returns
    // when the stronger contrast is switched off.
    auto settings = _legibilitySettings;
    // Stronger contrast over a light wallpaper: black text.
    if (settings && settings->style() == 2 && TKAccessibilitySettings::sharedInstance()->isEnhanceBackgroundContrastEnabled()) {
        settings = std::make_shared<const TKLegibilitySettings>(settings->style(), TKColor::blackColor());
    }
    _titleTextField->setLegibilitySettings(std::move(settings));
}

void KSFolderView::setOrientation(TKInterfaceOrientation orientation) {
    if (orientation == _orientation) return;
    const TKInterfaceOrientation old = std::exchange(_orientation, orientation);
    _orientationDidChange(old);
}

void KSFolderView::_orientationDidChange(TKInterfaceOrientation) {
    // The view is laid out first so that the lists have their new frames when their icons are
    // arranged. The offset is corrected last, because it depends on the page width.
    layoutIfNeeded();
    for (const auto& view : _iconListViews) {
        view->setOrientation(_orientation);
        view->layoutIconsNow();
    }
    if (_currentPageIndex != kNoPage) setCurrentPageIndexAnimated(_currentPageIndex, false);
}

void KSFolderView::setStatusBarHeight(double height) {
    if (height == _statusBarHeight) return;
    _statusBarHeight = height;
    setNeedsLayout();
}

void KSFolderView::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    // Settings that are equal in value count as unchanged even when they are another object, which
    // saves redrawing the title and the dots.
    if (settings == _legibilitySettings || (settings && _legibilitySettings && settings->isEqual(*_legibilitySettings))) {
        return;
    }
    _legibilitySettings = std::move(settings);
    if (_pageControl) _pageControl->setLegibilitySettings(_legibilitySettings);
    _updateTitleLegibilitySettings();
}

// --- Transitions and rotation

void KSFolderView::iconScrollViewWillCancelTouchTracking(KSIconScrollView&) {
    // Cancelling touches can disturb the offset. Until iconScrollViewDidCancelTouchTracking the
    // current page is frozen, so that the offset can be put back to it.
    ++_disableUpdatingCurrentIconListCount;
}

void KSFolderView::iconScrollViewDidCancelTouchTracking(KSIconScrollView&) {
    // The counter is lowered before the offset is reset, so the visibility update within the reset
    // takes effect unless a rotation still holds the counter. The check keeps an unpaired call
    // from taking it below zero.
    if (_disableUpdatingCurrentIconListCount > 0) --_disableUpdatingCurrentIconListCount;
    resetContentOffsetToCurrentPage();
}

void KSFolderView::prepareToOpen() {
    setHidden(false);
    layoutIfNeeded();
}

// First of the three rotation steps. It freezes the current page, hides the other lists so that
// one list turns on screen, and makes page changes wait in _rotationCompletionBlocks. On a minus
// page there is no list to turn, and they are all hidden.
void KSFolderView::willRotateToInterfaceOrientation(TKInterfaceOrientation orientation) {
    willTransitionAnimated(true, nullptr);
    ++_disableUpdatingCurrentIconListCount;
    // A turn that comes before the last one ended takes over from it.
    if (_rotatingIconList) _rotatingIconList->cleanupAfterRotation();
    _rotatingIconList = currentIconListView();
    if (_rotatingIconList) _rotatingIconList->prepareToRotateToInterfaceOrientation(orientation);
    for (const auto& view : _iconListViews) {
        if (view != _rotatingIconList) view->setHidden(true);
    }
    _rotating = true;
}

void KSFolderView::willAnimateRotationToInterfaceOrientation(TKInterfaceOrientation orientation, double) {
    // The order matters: the frames take the new width, then the offset is put on the current page
    // at that width, and then the lists change orientation.
    _updateIconListFrames();
    if (_currentPageIndex != kNoPage) resetContentOffsetToCurrentPage();
    setOrientation(orientation);
    if (_rotatingIconList) _rotatingIconList->performRotationWithDuration(TKViewAnimation::currentAnimationDuration());
}

void KSFolderView::didRotateFromInterfaceOrientation(TKInterfaceOrientation) {
    // The flag and the counter are released before the offset is reset and the blocks run.
    // Otherwise the visibility update would be skipped, and a waiting page change would queue
    // itself again.
    _rotating = false;
    --_disableUpdatingCurrentIconListCount;
    for (const auto& view : _iconListViews) view->setHidden(false);
    if (_rotatingIconList) _rotatingIconList->cleanupAfterRotation();
    _rotatingIconList = nullptr;
    resetContentOffsetToCurrentPage();
    didTransitionAnimated(true);
    // Taken out of the member first, so a block may start something that queues new ones without
    // disturbing the loop.
    const auto blocks = std::exchange(_rotationCompletionBlocks, {});
    for (const auto& block : blocks) block();
}

// Until returnScalingView, layout leaves the borrowed view's frame alone and hitTestWithEvent lets
// touches through where it stood.
std::shared_ptr<TKView> KSFolderView::borrowScalingView() {
    _isScalingViewBorrowed = true;
    return _scalingView;
}

void KSFolderView::returnScalingView() {
    _isScalingViewBorrowed = false;
    addSubview(_scalingView);
    layoutIfNeeded();
}

// --- Layout

void KSFolderView::setNeedsLayout() {
    // The lists arrange their icons in layoutIconsIfNeeded. Marking them here makes a layout of
    // the folder view reach the icons as well.
    for (const auto& view : _iconListViews) view->setIconsNeedLayout();
    TKView::setNeedsLayout();
}

void KSFolderView::_updateScalingViewFrame() {
    if (!_isScalingViewBorrowed) _scalingView->setFrame(_frameForScalingView());
}

Rect KSFolderView::_iconListFrameForPageRectAtIndex(const Rect& pageRect, std::size_t) const { return pageRect; }

void KSFolderView::_updateIconListContainmentAtIndex(const std::shared_ptr<KSIconListView>& listView, std::size_t) {
    // Adding a view that is already there would bring it to the front, so the parent is checked
    // first.
    if (listView->superview() != _scrollView) _scrollView->addSubview(listView);
}

void KSFolderView::_placeIconListOverWallpaper(KSIconListView& listView) {
    // The frame is converted from the scrolled content to this view, so the result depends on the
    // offset and has to be set again as the pages move.
    listView.setWallpaperRelativeFrame(_scrollView->convertRectToView(listView.frame(), sharedFromThis<TKView>()));
}

void KSFolderView::_updateIconListFrames() {
    if (!_scrollView) return;
    const double width = _scrollView->bounds().width();
    // Walks from page 0 in page order, leftwards when the layout is reversed: with three lists 320
    // wide the frames start at 640, 320 and 0.
    Rect page{{_scrollOffsetForFirstListView(), 0}, _scrollView->bounds().size};
    for (std::size_t index = 0; index < _iconListViews.size(); ++index) {
        const auto& view = _iconListViews[index];
        _updateIconListContainmentAtIndex(view, index);
        view->setFrame(_iconListFrameForPageRectAtIndex(page, index));
        if (!_isScalingViewBorrowed && _updatesWallpaperRelativeCenter()) _placeIconListOverWallpaper(*view);
        page.origin.x += _shouldReverseLayoutDirection() ? -width : width;
    }
    _scrollView->setContentSize(_scrollViewContentSize());
}

void KSFolderView::layoutSubviews() {
    // Giving the scroll view a new size can move its offset, and the callbacks may then change
    // _currentPageIndex. The page is noted beforehand so that it can be restored below.
    const std::int64_t page = _currentPageIndex;
    const bool scrolling = isScrolling();
    _updateScalingViewFrame();
    _layoutSubviews();
    // The offset is corrected at rest only; during a scroll that would pull the pages from under
    // the finger or cut the animation short.
    if (!_isScalingViewBorrowed && page != kNoPage && !scrolling) {
        _updateIconListFrames();
        if (_currentPageIndex == page) {
            resetContentOffsetToCurrentPage();
        } else {
            setCurrentPageIndexAnimated(page, false);
        }
    }
    // Runs a second time because the block above is skipped while scrolling or when the scaling
    // view is borrowed. When it did run, the offset may have moved since, and the positions over
    // the wallpaper depend on it.
    _updateIconListFrames();
    for (const auto& view : _iconListViews) view->layoutIconsIfNeeded(0, false);
    if (_pageControl) {
        // The number of pages is set before the current one, so the index falls within the new
        // count.
        _pageControl->setNumberOfPages(_minusPageCount() + static_cast<std::int64_t>(_iconListViews.size()));
        _updatePageControlToIndex(_currentPageIndex == kNoPage ? 0 : _currentPageIndex);
        _pageControl->layoutIfNeeded();
    }
}

void KSFolderView::willMoveToWindow(const std::shared_ptr<TKWindow>& newWindow) {
    TKView::willMoveToWindow(newWindow);
    // window() still gives the old window at this point. A move straight from one window to
    // another is neither entering nor leaving and changes nothing.
    const bool entering = newWindow && !window();
    const bool leaving = !newWindow && window();
    if (entering || leaving) _moveCurrentPageIntoRange();
}

// A current page left beyond the lists (after they shrank) moves, without
// animation, to the nearest page there still is.
void KSFolderView::_moveCurrentPageIntoRange() {
    if (_currentPageIndex == kNoPage) return;
    const std::int64_t last = std::max<std::int64_t>(static_cast<std::int64_t>(_iconListViews.size()) - 1, 0);
    // With three lists, page 4 becomes 2; with none it becomes 0. The lower bound is never above
    // the upper one, as std::clamp requires, because one is at most 0 and the other at least 0.
    const std::int64_t clamped = std::clamp(_currentPageIndex, -_minusPageCount(), last);
    if (clamped != _currentPageIndex) setCurrentPageIndexAnimated(clamped, false);
}

std::shared_ptr<TKView> KSFolderView::hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) {
    auto hit = TKView::hitTestWithEvent(point, event);
    // With the scaling view away, its place is empty and a touch there would land on this view
    // itself. Returning null passes it on to whatever lies behind. Subviews that are hit still get
    // their touches.
    if (hit.get() == this && _isScalingViewBorrowed && _frameForScalingView().containsPoint(point)) return nullptr;
    return hit;
}

// --- Reachability

void KSFolderView::repositionForReachabilityActivatedAnimatedActionsCompletion(
    bool activated, bool animated, const std::function<void()>& actions, const std::function<void()>& completion) {
    const std::array<std::shared_ptr<TKGestureRecognizer>, 3> recognizers{
        _swipeToCancelReachability, _swipeToRevealNotificationCenter, _tapToCancelReachability};
    if (activated) {
        // The gestures are added as soon as the move down starts, but taken away after the move
        // back has finished. They are null where reachability isn't supported.
        for (const auto& recognizer : recognizers) {
            if (recognizer) addGestureRecognizer(recognizer);
        }
    }
    const std::weak_ptr<KSFolderView> weakSelf = sharedFromThis<KSFolderView>();
    // The block holds its own copies of the recognizers and a weak view, so the caller's
    // completion runs even if the view goes away during the animation.
    const auto finish = [weakSelf, activated, recognizers, completion] {
        if (const auto self = weakSelf.lock(); self && !activated) {
            for (const auto& recognizer : recognizers) {
                if (recognizer) self->removeGestureRecognizer(recognizer);
            }
        }
        if (completion) completion();
    };
    if (!animated) {
        if (actions) actions();
        finish();
        return;
    }
    // An empty std::function would throw when called, so missing actions are replaced by a block
    // that does nothing.
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        KSShellServices::current()
            .settings().prototypeController()
            ->rootSettings()
            ->reachabilitySettings()
            ->animationFactory(),
        actions ? actions : [] {}, [finish](bool) { finish(); });
}

bool KSFolderView::gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    const bool below = recognizer && recognizer == _swipeToCancelReachability;
    const bool above =
        recognizer && (recognizer == _swipeToRevealNotificationCenter || recognizer == _tapToCancelReachability);
    // Decides for the three reachability gestures and lets any other recognizer begin.
    if (!below && !above) return true;
    // Only while the content is down: the move back may still be running.
    const auto reachability = KSShellServices::current().hardware().reachabilityManagerIfExists();
    if (!reachability || !reachability->reachabilityModeActive()) return false;
    const double y = recognizer->locationInView(sharedFromThis<KSFolderView>()).y;
    // With the content moved down by 300, a touch at y 120 lies in the space above it, where the
    // downward swipe and the tap may begin. At y 500 the upward swipe may. Exactly 300 satisfies
    // both tests.
    return above ? y <= reachabilityYOffset() : y >= reachabilityYOffset();
}

void KSFolderView::handleCancelReachabilityGesture() {
    const auto delegate = _delegate.lock();
    if (!delegate) return;
    const auto reachability = KSShellServices::current().hardware().reachabilityManagerIfExists();
    // The touch is counted while the mode is still active, before the delegate is told and can end
    // it. The delegate hears of the gesture either way.
    if (reachability && reachability->reachabilityModeActive()) {
        AnalyticsAddValueForScalarKey("com.orvane.kestrine.reachability.dismissesByTouch", 1);
    }
    delegate->folderViewDidReceiveCancelReachabilityAction(*this);
}

void KSFolderView::handleRevealNotificationCenterGesture() {
    if (const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists()) {
        icons->reachability().presentNotificationCenterForReachability();
    }
    // Revealing the notification centre also ends reachability, so this counts as a dismissal by
    // touch as well. Naming the class calls this version directly, not an override.
    KSFolderView::handleCancelReachabilityGesture();
}
