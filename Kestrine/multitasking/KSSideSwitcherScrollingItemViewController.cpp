/*
 * Lays the side switcher's cards out in a vertical scroll list and carries one of them between the
 * size of the whole list and its place as a card. The geometry follows from one progress value: at
 * 0 a card fills the list, at 1 the cards are at rest, and above 1 they shrink. A transition is
 * started, fed with progress, optionally prepared for its end, and ended, in that order; frames,
 * content size, offset, card style and grabber are worked out anew from each value. The delegate
 * supplies the measurements and the page views and gets each page back when it leaves the list.
 */
#include "multitasking/KSSideSwitcherScrollingItemViewController.h"

#include "multitasking/KSSideSwitcherPageView.h"
#include "multitasking/KSSideSwitcherViewController.h"
#include "kestrineuiservices/KSUIChevronView.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSLayoutElementAdornmentView.h"
#include "switcher/KSAppSwitcherScrollView.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWGeometry.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKBackdropOverlay.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKViewControllerTransitioning.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kScrollDecelerationRate = 0.996;
// Below this progress the moving card's corners round from full size.
constexpr double kLargeCornerProgress = 0.2;
constexpr double kLargeCornerRadiusFactor = 70;
// The grabber fades out over the first quarter of the progress.
constexpr double kGrabberVisibleProgress = 0.25;
// Within this far of the end an animated finish crossfades the card's content.
constexpr double kCrossfadeThreshold = 0.2;
// Cards move left by this much per unit of progress beside a pinned side application.
constexpr double kPinnedHorizontalShift = 5;

// Does not clamp: a fraction outside 0 to 1 carries on past the ends, so lerp(100, 40, -0.5) is
// 130.
double lerp(double from, double to, double fraction) { return from + (to - from) * fraction; }

Rect unionOf(const Rect& a, const Rect& b) {
    const double minX = std::min(a.origin.x, b.origin.x);
    const double minY = std::min(a.origin.y, b.origin.y);
    const double maxX = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double maxY = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return Rect::make(minX, minY, maxX - minX, maxY - minY);
}

Rect grown(const Rect& rect, double outset) {
    return Rect::make(rect.origin.x - outset, rect.origin.y - outset, rect.size.width + 2 * outset,
                      rect.size.height + 2 * outset);
}

// Rectangles that merely touch along an edge do not count as intersecting.
bool intersects(const Rect& a, const Rect& b) {
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

// The page map goes by this string while the list is searched with isEqual, so the two must agree
// on which items are the same. The item must not be null.
const std::string& keyOf(const KSSideSwitcherScrollingItemViewController::Item& item) {
    return item->uniqueStringRepresentation();
}

} // namespace

KSSideSwitcherScrollingItemViewController::KSSideSwitcherScrollingItemViewController() = default;

KSSideSwitcherScrollingItemViewController::~KSSideSwitcherScrollingItemViewController() {
    if (_scrollView) {
        // Someone else may still hold the scroll view, which must not call back into a controller
        // that is gone.
        _scrollView->setDelegate(nullptr);
    }
}

// --- Items

void KSSideSwitcherScrollingItemViewController::setDisplayItems(const std::vector<Item>& items) {
    // With both end iterators given, std::equal compares the lengths too, so a list that has just
    // grown or shrunk counts as changed. Order matters as well, and no item may be null.
    const bool same = std::equal(items.begin(), items.end(), _displayItems.begin(), _displayItems.end(),
                                 [](const Item& a, const Item& b) { return a->isEqual(*b); });
    if (same) {
        return;
    }
    _displayItems = items;
    view()->setNeedsLayout();
    // An emptied list gives its pages back at once; other changes wait for the next layout pass.
    if (items.empty()) {
        _updateVisiblePageViews();
    }
}

bool KSSideSwitcherScrollingItemViewController::isScrollEnabled() const {
    return _scrollView && _scrollView->isScrollEnabled();
}

void KSSideSwitcherScrollingItemViewController::setScrollEnabled(bool enabled) {
    // Asking for the view loads it if necessary, and viewDidLoad then makes the scroll view used
    // on the next line.
    view();
    _scrollView->setScrollEnabled(enabled);
}

std::shared_ptr<KSSideSwitcherPageView>
KSSideSwitcherScrollingItemViewController::visiblePageViewForDisplayItem(const Item& item) const {
    const auto found = item ? _visiblePageViews.find(keyOf(item)) : _visiblePageViews.end();
    // A page can stay in the map for a while after its item has left the list, until
    // _updateVisiblePageViews clears it out. Such a page is not handed out.
    return found != _visiblePageViews.end() && _isListed(item) ? found->second : nullptr;
}

// Null and unlisted items give 0, just as the first item does; a caller that must tell them apart
// has to ask _isListed.
std::size_t KSSideSwitcherScrollingItemViewController::_indexOfDisplayItem(const Item& item) const {
    for (std::size_t index = 0; item && index < _displayItems.size(); ++index) {
        if (_displayItems[index]->isEqual(*item)) {
            return index;
        }
    }
    return 0;
}

bool KSSideSwitcherScrollingItemViewController::_isListed(const Item& item) const {
    return item && std::any_of(_displayItems.begin(), _displayItems.end(),
                               [&](const Item& listed) { return listed->isEqual(*item); });
}

// --- Geometry

double KSSideSwitcherScrollingItemViewController::_currentProgress() const {
    // At rest the stored progress is ignored. After a finished dismissal it is still 0, which
    // would otherwise blow the cards up to the size of the list.
    return KSSideSwitcherIsTransitioning(_transitionState) ? _transitionProgress : 1;
}

double KSSideSwitcherScrollingItemViewController::_screenScale() const {
    const auto screen = TKScreen::mainScreen();
    return screen ? screen->scale() : 1;
}

Size KSSideSwitcherScrollingItemViewController::_listSize() { return view()->bounds().size; }

double KSSideSwitcherScrollingItemViewController::_distanceBetweenItems() {
    const auto delegate = this->delegate();
    return delegate ? delegate->sideSwitcherScrollerDistanceBetweenItems(*this) : 0;
}

Size KSSideSwitcherScrollingItemViewController::_delegateItemSize() {
    const auto delegate = this->delegate();
    return delegate ? delegate->sideSwitcherScrollerItemSize(*this) : Size{};
}

// For a 320 by 1000 list and 240 by 500 cards, progress 0 gives 320 by 1000, 0.5 gives 280 by 750,
// 1 gives 240 by 500 and 2 gives 120 by 250. Both formulas meet at 1, so the size does not jump
// there.
Size KSSideSwitcherScrollingItemViewController::_itemSizeForProgress(double progress) {
    const Size item = _delegateItemSize();
    if (progress > 1) {
        return Size{item.width / progress, item.height / progress};
    }
    const Size list = _listSize();
    return Size{lerp(list.width, item.width, progress), lerp(list.height, item.height, progress)};
}

Point KSSideSwitcherScrollingItemViewController::_centerOfIndexForProgress(std::size_t index, double progress) {
    const double spacing = _distanceBetweenItems();
    const double height = _itemSizeForProgress(progress).height;
    const double count = static_cast<double>(_displayItems.size());
    const auto delegate = this->delegate();
    const bool pinned = delegate && delegate->sideSwitcherScrollerSideAppIsPinned(*this);
    const double x = _listSize().width / 2 - (pinned ? kPinnedHorizontalShift * progress : 0);
    // Index 0 lies lowest and the last index highest. With three cards 500 high, a spacing of 20
    // and progress 1, index 2 is centred at 250 + 20 = 270 and index 0 at 270 + 2 * 520 = 1310.
    // Below progress 1 the first term moves the whole stack down by up to one more spacing.
    const double y = (1 - progress) * spacing + height / 2 + spacing +
                     (count - 1 - static_cast<double>(index)) * (height + spacing);
    return SWPointRoundForScale(Point{x, y}, _screenScale());
}

Rect KSSideSwitcherScrollingItemViewController::_frameForItemProgressPresented(std::size_t index, double progress) {
    const Size size = _itemSizeForProgress(progress);
    const Point center = _centerOfIndexForProgress(index, progress);
    return SWRectRoundForScale(
        Rect::make(center.x - size.width / 2, center.y - size.height / 2, size.width, size.height), _screenScale());
}

Size KSSideSwitcherScrollingItemViewController::_contentSizeForProgress(double progress) {
    const Size list = _listSize();
    // Besides giving an empty list a size, this keeps size() - 1 below from wrapping round.
    if (_displayItems.empty()) {
        return list;
    }
    // The first and the last card are the outermost ones, so their union spans the whole stack.
    // The three cards of 500 with a spacing of 20 reach from 20 to 1560, and a spacing at each end
    // makes that 1580.
    const Rect all = unionOf(_frameForItemProgressPresented(0, progress),
                             _frameForItemProgressPresented(_displayItems.size() - 1, progress));
    return Size{std::max(all.size.width, list.width),
                std::max(all.size.height + 2 * _distanceBetweenItems(), list.height)};
}

Point KSSideSwitcherScrollingItemViewController::_contentOffsetForProgress(double progress) {
    const bool dismissing = KSSideSwitcherIsTransitioning(_transitionState) && !_transitionPresenting;
    // A dismissal moves from the offset recorded at its start to the full-size position of the
    // card being opened. From a recorded y of 580 to a card whose full-size top is at 2080,
    // progress 0.5 gives 1330.
    if (dismissing) {
        const Point target = _frameForItemProgressPresented(_indexOfDisplayItem(_transitioningDisplayItem), 0).origin;
        const double fraction = 1 - progress;
        return Point{lerp(_beginningOfDismissalContentOffset.x, target.x, fraction),
                     lerp(_beginningOfDismissalContentOffset.y, target.y, fraction)};
    }
    const double height = _listSize().height;
    // Otherwise the list is shown at its end, where index 0 is: content 1580 high in a list 1000
    // high gives y = 580.
    double y = _contentSizeForProgress(progress).height - height;
    // Pulling past 1 lowers the offset further, by 100 at progress 1.1 in a list 1000 high, which
    // moves the cards down the screen.
    if (progress > 1) {
        y -= (progress - 1) * height;
    }
    return Point{0, y};
}

double KSSideSwitcherScrollingItemViewController::heightFromTopForFinalItemSize() {
    // With a list 1000 high, a spacing of 20 and cards 500 high this is 480, the place of index
    // 0's top on screen when a list that overflows is scrolled to its end.
    return _listSize().height - _distanceBetweenItems() - _itemSizeForProgress(1).height;
}

double KSSideSwitcherScrollingItemViewController::contentOffsetSpeedInScrollingDirection() const {
    return _scrollView ? std::fabs(_scrollView->contentOffsetVelocity().y) : 0;
}

// --- View controller

void KSSideSwitcherScrollingItemViewController::viewDidLoad() {
    TKViewController::viewDidLoad();
    _scrollView = std::make_shared<KSAppSwitcherScrollView>(view()->bounds());
    _scrollView->setDecelerationRate(kScrollDecelerationRate);
    _scrollView->setAlwaysBounceVertical(true);
    _scrollView->setShowsHorizontalScrollIndicator(false);
    _scrollView->setShowsVerticalScrollIndicator(false);
    _scrollView->setAlwaysBounceHorizontal(false);
    _scrollView->setBackgroundColor(nullptr);
    _scrollView->setDelegate(sharedFromThis<KSSideSwitcherScrollingItemViewController>());
    view()->addSubview(_scrollView);
    _grabberView = KSLayoutElementAdornmentView::sideSwitcherGrabberView();
    _grabberView->setColor(
        KSSideSwitcherViewController::grabberColorForGrabberStatePressed(_sideSwitcherGrabberStyle, false));
    // Touches on the grabber go through to what lies under it.
    _grabberView->setUserInteractionEnabled(false);
    _grabberView->sizeToFit();
    // Stays hidden until _layoutGrabber shows it during a transition.
    _grabberView->setHidden(true);
    _scrollView->addSubview(_grabberView);
}

void KSSideSwitcherScrollingItemViewController::viewWillAppear(bool animated) {
    TKViewController::viewWillAppear(animated);
    _transitionProgress = 1;
    _shouldResetContentOffset = true;
}

void KSSideSwitcherScrollingItemViewController::viewDidAppear(bool animated) {
    TKViewController::viewDidAppear(animated);
    // At rest this scrolls the list to its end. During a dismissal it records the starting offset
    // again.
    _startPresentationOrDismissalLayout();
}

void KSSideSwitcherScrollingItemViewController::viewWillLayoutSubviews() {
    // The order of the steps matters: the content size is set before the offset that is worked out
    // from it, and pages are created before the framing and styling that walk over them. The
    // grabber is raised last, because new pages and the moving card are put in front of it along
    // the way.
    const double progress = _currentProgress();
    _scrollView->setFrame(view()->bounds());
    _scrollView->setContentSize(_contentSizeForProgress(progress));
    // The mark waits until the list has its size: the offset depends on it.
    const Size size = _listSize();
    if (_shouldResetContentOffset && size.width > 0 && size.height > 0) {
        _scrollView->setContentOffset(_contentOffsetForProgress(progress));
        _shouldResetContentOffset = false;
    }
    _updateVisiblePageViews();
    _frameVisiblePageViews();
    _applyStyleToVisiblePageViews();
    _layoutGrabber();
    _scrollView->bringSubviewToFront(_grabberView);
}

void KSSideSwitcherScrollingItemViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) {
    TKViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    if (!_scrollView) {
        return;
    }
    const double contentHeight = _scrollView->contentSize().height;
    const double oldHeight = _listSize().height;
    const Point oldOffset = _scrollView->contentOffset();
    const double newHeight = size.height;
    double y = 0;
    // A list at its end stays at its end, one in the middle keeps the same content at its centre,
    // and one at the top stays there. With content 1580 high and a height going from 1000 to 700,
    // an offset of 580 becomes 880, 200 becomes 500 + 200 - 350 = 350, and 0 stays 0.
    if (oldOffset.y >= contentHeight - oldHeight) {
        y = contentHeight - newHeight;
    } else if (oldOffset.y > 0) {
        y = oldHeight / 2 + oldOffset.y - newHeight / 2;
    }
    y = std::min(std::max(y, 0.0), contentHeight - newHeight);
    const Point offset{oldOffset.x, y};
    std::weak_ptr<KSSideSwitcherScrollingItemViewController> weakSelf =
        sharedFromThis<KSSideSwitcherScrollingItemViewController>();
    const auto apply = [weakSelf, offset](const TKViewControllerTransitionCoordinator&) {
        if (const auto self = weakSelf.lock()) {
            self->_scrollView->setContentOffset(offset);
        }
    };
    // Without a coordinator, or when it does not take the block, the offset is set at once so that
    // the change is not lost.
    if (!coordinator || !coordinator->animateAlongsideTransitionCompletion(apply, nullptr)) {
        _scrollView->setContentOffset(offset);
    }
}

// --- Scroll view

void KSSideSwitcherScrollingItemViewController::scrollViewDidScroll(const std::shared_ptr<TKScrollView>&) {
    // Outside a transition scrolling changes which pages are present but not their frames, which
    // do not depend on the offset.
    _updateVisiblePageViews();
    _layoutGrabber();
}

void KSSideSwitcherScrollingItemViewController::scrollViewWillEndDraggingWithVelocityTargetContentOffset(
    const std::shared_ptr<TKScrollView>& scrollView, const Point&, Point* targetContentOffset) {
    if (scrollView != _scrollView || !targetContentOffset || _displayItems.empty()) {
        return;
    }
    const std::size_t count = _displayItems.size();
    const double spacing = _distanceBetweenItems();
    const double height = _listSize().height;
    const double target = targetContentOffset->y;
    const double cardHeight = _itemSizeForProgress(1).height;
    // Whole cards that fit on one screen: with a height of 1000, cards of 500 and a spacing of 20
    // this is floor(1000 / 520) = 1.
    const double cardsPerScreen = std::floor(height / (cardHeight + spacing));
    // Targets near either end are left alone, so that the list can come to rest at its edges, and
    // so is a list whose cards all fit on the screen. With three such cards, centred at 270, 790
    // and 1310, just the targets from 250 to 330 are adjusted.
    if (target < _centerOfIndexForProgress(count - 1, 1).y - spacing ||
        target > _centerOfIndexForProgress(0, 1).y - height + spacing ||
        static_cast<double>(count) <= cardsPerScreen) {
        return;
    }
    const double middle = target + height / 2;
    std::size_t nearest = 0;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t index = 0; index < count; ++index) {
        const double distance = std::fabs(_centerOfIndexForProgress(index, 1).y - middle);
        // On a tie the lower index, found first, stays.
        if (distance < nearestDistance) {
            nearest = index;
            nearestDistance = distance;
        }
    }
    // Puts the nearest card in the middle of the screen. A target of 300 has its middle at 800,
    // nearest to the card at 790, and becomes 790 - 500 = 290.
    targetContentOffset->y = _centerOfIndexForProgress(nearest, 1).y - height / 2;
}

// --- Cards

void KSSideSwitcherScrollingItemViewController::_updateVisiblePageViews() {
    if (!_scrollView) {
        return;
    }
    const auto delegate = this->delegate();
    const bool transitioning = KSSideSwitcherIsTransitioning(_transitionState);
    // The choice of pages is made for the layout at rest even while the cards are still larger. A
    // presentation therefore has its pages from the start, and a dismissal, whose offset at 1 is
    // the recorded starting one, does not lose them as the opened card grows.
    const double progress = std::max(_currentProgress(), 1.0);
    const Point offset = transitioning ? _contentOffsetForProgress(progress) : _scrollView->contentOffset();
    const Size contentSize = transitioning ? _contentSizeForProgress(progress) : _scrollView->contentSize();
    const Rect content = Rect::make(offset.x, offset.y, contentSize.width, contentSize.height);
    // This may run inside an animation of the progress; without the guard, new pages would be seen
    // flying in from their initial frames.
    TKView::performWithoutAnimation([&] {
        for (std::size_t index = 0; index < _displayItems.size(); ++index) {
            const Item& item = _displayItems[index];
            const bool kept = delegate && delegate->sideSwitcherScrollerDisplayItemWantsToBeKeptInViewHierarchy(*this, item);
            const bool wanted =
                kept || intersects(grown(_frameForItemProgressPresented(index, progress), kVisibilityMargin), content);
            const auto found = _visiblePageViews.find(keyOf(item));
            if (wanted && found == _visiblePageViews.end()) {
                const auto pageView = delegate ? delegate->sideSwitcherScrollerViewForDisplayItem(*this, item) : nullptr;
                // An item whose page is not supplied is passed over and asked for again on the
                // next update.
                if (!pageView) {
                    continue;
                }
                _applyStyleToPageView(*pageView);
                // Uses the true progress, unlike the test above, so a page added in mid-transition
                // appears where the other cards are now.
                pageView->setFrame(_frameForItemProgressPresented(index, _currentProgress()));
                _scrollView->addSubview(pageView);
                _visiblePageViews.emplace(keyOf(item), pageView);
                pageView->prepareToBecomeVisibleIfNecessary();
                pageView->layoutIfNeeded();
            } else if (!wanted && found != _visiblePageViews.end()) {
                // The copy keeps the page alive after the map has let go of it. The entry goes
                // first, so that whatever is called during the removal no longer finds the page
                // here.
                const auto pageView = found->second;
                _visiblePageViews.erase(found);
                _removePageView(pageView);
            }
        }
        // Pages added above lie in front of older ones, so the moving card has to be raised again.
        if (const auto moving = visiblePageViewForDisplayItem(_transitioningDisplayItem)) {
            _scrollView->bringSubviewToFront(moving);
        }
        // The loop above visits just the listed items; this one finds pages whose item has left
        // the list or is null. The iterator continues from what erase returns, since the erased
        // one is no longer valid.
        for (auto entry = _visiblePageViews.begin(); entry != _visiblePageViews.end();) {
            const auto& item = entry->second->displayItem();
            if (item && _isListed(item)) {
                ++entry;
                continue;
            }
            const auto pageView = entry->second;
            entry = _visiblePageViews.erase(entry);
            _removePageView(pageView);
        }
    });
}

void KSSideSwitcherScrollingItemViewController::_removePageView(const std::shared_ptr<KSSideSwitcherPageView>& pageView) {
    // The page is told first, while it is still in the hierarchy, and can hand back its icon view.
    // The delegate comes last and receives a page that is already detached.
    pageView->respondToBecomingInvisibleIfNecessary();
    pageView->removeFromSuperview();
    if (const auto delegate = this->delegate()) {
        delegate->sideSwitcherScrollerPurgeView(*this, pageView);
    }
}

void KSSideSwitcherScrollingItemViewController::_frameVisiblePageViews() {
    const double progress = _currentProgress();
    for (std::size_t index = 0; index < _displayItems.size(); ++index) {
        if (const auto pageView = visiblePageViewForDisplayItem(_displayItems[index])) {
            // Not guarded against animation, unlike the creation of pages: an animation around the
            // layout pass is what carries the cards to their new frames.
            pageView->setFrame(_frameForItemProgressPresented(index, progress));
        }
    }
}

void KSSideSwitcherScrollingItemViewController::_applyStyleToVisiblePageViews() {
    for (const auto& item : _displayItems) {
        if (const auto pageView = visiblePageViewForDisplayItem(item)) {
            _applyStyleToPageView(*pageView);
        }
    }
}

void KSSideSwitcherScrollingItemViewController::_applyStyleToPageView(KSSideSwitcherPageView& pageView) {
    const bool moving = KSSideSwitcherIsTransitioning(_transitionState) && _transitioningDisplayItem &&
                        pageView.displayItem() && pageView.displayItem()->isEqual(*_transitioningDisplayItem);
    // Also brings the moving card back to the plain style in the first layout after a transition
    // has ended.
    if (!moving) {
        pageView.setCornerRadius(kDefaultCornerRadius);
        pageView.setContentAlpha(kDefaultContentAlpha);
        pageView.setOverlayAlpha(1);
        return;
    }
    const double progress = _transitionProgress;
    const double content = _displayItemContentTransitionProgress;
    // The radius is 0 at full size, 7 at progress 0.1 and nearly 14 just below 0.2, where the
    // default takes over.
    pageView.setCornerRadius(progress < kLargeCornerProgress ? kLargeCornerRadiusFactor * progress
                                                            : kDefaultCornerRadius);
    // The content and the icon over it fade by their own progress, not by that of the frame. At 0
    // the content is opaque and the icon invisible; at 1 the content has its default alpha and the
    // icon shows fully.
    pageView.setContentAlpha(content * kDefaultContentAlpha + (1 - content));
    pageView.setOverlayAlpha(content);
}

// --- Grabber

void KSSideSwitcherScrollingItemViewController::_layoutGrabber() {
    if (!_grabberView) {
        return;
    }
    // Style 2 has no grabber at all. The blend mode is reset as well, so that a hidden grabber
    // does not keep its backdrop drawing.
    if (_transitionState == KSSideSwitcherTransitionState::Idle || _sideSwitcherGrabberStyle == 2) {
        _grabberView->setHidden(true);
        _grabberView->_setDrawsAsBackdropOverlayWithBlendMode(TKBackdropOverlayNone);
        return;
    }
    const double progress = _transitionProgress;
    _grabberView->sizeToFit();
    _grabberView->setHidden(progress > kGrabberVisibleProgress);
    // Gives 0.6 at progress 0.1 and reaches 0 at 0.25. The factor 4 is the inverse of
    // kGrabberVisibleProgress, so the two have to change together.
    _grabberView->setAlpha(std::min(std::max(1 - 4 * progress, 0.0), 1.0));
    _grabberView->setColor(KSSideSwitcherViewController::grabberColorForGrabberStatePressed(
        _sideSwitcherGrabberStyle, _sideSwitcherGrabberPressed));
    _grabberView->_setDrawsAsBackdropOverlayWithBlendMode(KSSideSwitcherViewController::overlayBlendModeForGrabberStatePressed(
        _sideSwitcherGrabberStyle, _sideSwitcherGrabberPressed));

    const std::size_t index = _indexOfDisplayItem(_transitioningDisplayItem);
    const double statusBarHeight = TKStatusBar::heightForStyleOrientation(0, TKInterfaceOrientation::Portrait);
    const double scale = _screenScale();
    const Size size = _grabberView->bounds().size;
    const double width = _listSize().width;
    const Point bandOrigin = SWPointRoundForScale(
        Point{(width - size.width) / 2, (statusBarHeight - size.height) / 2}, scale);
    // At progress 0 the grabber is centred in a band of the status bar's height at the top of the
    // full-size card: a bar of 20 and a grabber of 6 put it 7 below the card's top. At progress 1
    // its lower edge touches the top of the card.
    const Rect start = Rect::make(bandOrigin.x, bandOrigin.y + _frameForItemProgressPresented(index, 0).origin.y,
                                  size.width, size.height);
    const Rect end = Rect::make(bandOrigin.x, _frameForItemProgressPresented(index, 1).origin.y - size.height,
                                size.width, size.height);
    _grabberView->setFrame(SWRectRoundForScale(SWRectByLinearlyInterpolatingRects(start, end, progress), scale));
    _scrollView->bringSubviewToFront(_grabberView);
}

// --- Transitions

void KSSideSwitcherScrollingItemViewController::setTransitionState(KSSideSwitcherTransitionState state) {
    // Each change of state in this class comes through here, so the check sees both the old and
    // the new state before the old one is overwritten.
    KSSideSwitcherCheckTransitionStateChange(_transitionState, state);
    _transitionState = state;
}

void KSSideSwitcherScrollingItemViewController::_startPresentationOrDismissalLayout() {
    view();
    const double progress = _currentProgress();
    _scrollView->setFrame(view()->bounds());
    _scrollView->setContentSize(_contentSizeForProgress(progress));
    // Has to be recorded before _layoutForProgress, which already works out a dismissal's offset
    // from this value.
    if (KSSideSwitcherIsTransitioning(_transitionState) && !_transitionPresenting) {
        _beginningOfDismissalContentOffset = _scrollView->contentOffset();
    }
    _layoutForProgress(progress);
}

void KSSideSwitcherScrollingItemViewController::_layoutForProgress(double progress) {
    _scrollView->setFrame(view()->bounds());
    _scrollView->setContentSize(_contentSizeForProgress(progress));
    // The offset comes last because it is meant for the frame and content size just set.
    _scrollView->setContentOffset(_contentOffsetForProgress(progress));
}

void KSSideSwitcherScrollingItemViewController::startTransitionWithDisplayItemPresenting(const Item& item,
                                                                                        bool presenting) {
    if (!item) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: displayItem");
    }
    if (KSSideSwitcherIsTransitioning(_transitionState)) {
        RaiseInternalInconsistency(
            "Invalid parameter not satisfying: !KSSideSwitcherIsTransitioning([self transitionState])");
    }
    // State, direction and item are set before the first layout, because the offset depends on all
    // three; a dismissal would otherwise not record where it began.
    setTransitionState(KSSideSwitcherTransitionState::Running);
    _transitionPresenting = presenting;
    _transitioningDisplayItem = item;
    _sideSwitcherGrabberPressed = true;
    _isAnimatingDisplayItemContentTransition = false;
    _startPresentationOrDismissalLayout();
    const double start = presenting ? 0 : 1;
    _interactiveTransitionProgress = start;
    _displayItemContentTransitionProgress = start;
    setTransitionProgress(start);
}

void KSSideSwitcherScrollingItemViewController::setTransitionProgress(double progress) {
    if (!KSSideSwitcherIsTransitioning(_transitionState)) {
        RaiseInternalInconsistency(
            "Invalid parameter not satisfying: KSSideSwitcherIsTransitioning([self transitionState])");
    }
    _transitionProgress = progress;
    // While the gesture runs, the interactive progress follows along. Once finishing, it stays at
    // the value where the gesture let go, and the content's fade is measured from there, unless
    // the crossfade has taken that over.
    if (_transitionState == KSSideSwitcherTransitionState::Running) {
        _interactiveTransitionProgress = progress;
    } else if (!_isAnimatingDisplayItemContentTransition) {
        _updateContentProgressForFinishing();
    }
    _layoutForProgress(progress);
    // Laying out at once, not on the next pass, lets a caller that sets the progress inside an
    // animation block have the new frames animated by it.
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
}

void KSSideSwitcherScrollingItemViewController::_updateContentProgressForFinishing() {
    const double frozen = _interactiveTransitionProgress;
    const double progress = _transitionProgress;
    double content;
    if (_transitionPresenting) {
        // Spreads the fade over the distance left after the gesture. Presenting from 0.4, a
        // progress of 0.7 gives 0.3 / 0.6 = 0.5; dismissing from 0.6, a progress of 0.3 also gives
        // 0.5. The conditions avoid a division by zero when the gesture ended right at the end.
        content = frozen < 1 ? (progress - frozen) / (1 - frozen) : 1;
    } else {
        content = frozen > 0 ? progress / frozen : 0;
    }
    // A cancelled transition runs backwards from the frozen value, which takes the quotient below
    // 0 or above 1.
    _displayItemContentTransitionProgress = std::min(std::max(content, 0.0), 1.0);
}

void KSSideSwitcherScrollingItemViewController::prepareToEndTransitionAnimated(bool animated) {
    // Further calls do nothing, so endTransitionWithSuccess can call this whether or not the
    // caller has prepared the end.
    if (_transitionState != KSSideSwitcherTransitionState::Running) {
        return;
    }
    setTransitionState(KSSideSwitcherTransitionState::Finishing);
    _sideSwitcherGrabberPressed = false;
    const double end = _transitionPresenting ? 1 : 0;
    // Far from the end, the content fades along with the progress. Within 0.2 of it, an animated
    // finish uses a timed crossfade instead: presenting, a gesture let go at 0.9 crossfades and
    // one let go at 0.7 does not.
    if (!animated || std::fabs(_interactiveTransitionProgress - end) > kCrossfadeThreshold) {
        return;
    }
    // From here until the transition ends, setTransitionProgress leaves the content's progress to
    // the crossfade.
    _isAnimatingDisplayItemContentTransition = true;
    std::weak_ptr<KSSideSwitcherScrollingItemViewController> weakSelf =
        sharedFromThis<KSSideSwitcherScrollingItemViewController>();
    SWUIAnimationFactory::animateWithFactoryActions(
        SWUIAnimationFactory::factoryWithDuration(kContentCrossfadeDuration), [weakSelf, end] {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            // Set and applied inside the actions, so that the change of the card's alphas is what
            // gets animated.
            self->_displayItemContentTransitionProgress = end;
            if (const auto moving = self->visiblePageViewForDisplayItem(self->_transitioningDisplayItem)) {
                self->_applyStyleToPageView(*moving);
            }
        });
}

void KSSideSwitcherScrollingItemViewController::endTransitionWithSuccess(bool success) {
    if (!KSSideSwitcherIsTransitioning(_transitionState)) {
        RaiseInternalInconsistency(
            "Invalid parameter not satisfying: KSSideSwitcherIsTransitioning([self transitionState])");
    }
    // Takes a transition that is still running through the finishing state, so that Idle is
    // reached from there on both paths.
    prepareToEndTransitionAnimated(false);
    // A presentation that succeeds and a dismissal that fails both leave the cards showing, at 1;
    // the other two cases end with the full-size card, at 0.
    const double progress = success == _transitionPresenting ? 1 : 0;
    _transitionProgress = progress;
    // Done while the transition is still on, because the final offset depends on its direction and
    // item. Once idle, the layout below works with progress 1 and the plain card style.
    _layoutForProgress(progress);
    setTransitionState(KSSideSwitcherTransitionState::Idle);
    _isAnimatingDisplayItemContentTransition = false;
    _transitioningDisplayItem = nullptr;
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
}
