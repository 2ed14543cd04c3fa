/*
 * Stacks the cover's layers and turns the paging of its scroll view into reported transitions.
 * Setters swap a subview and then lay it out or ask for layout, while the scroll view's callbacks
 * refresh _transitionContext, tell the delegate and move the date. _slideableContentView holds
 * what moves with the foreground offset; the background, the modal view and the status bar stand
 * beside it. Since layers come and go in any order, _orderSubviews restores the stacking after
 * additions and layout. Views are to be made through withFrame, which also connects the scroll
 * callbacks.
 */
#include "cover/KSFoyerView.h"

#include "base/KSLog.h"
#include "base/KSPagedScrollView.h"
#include "base/KSShellServices.h"
#include "cover/KSFoyerBackgroundView.h"
#include "cover/KSFoyerModalView.h"
#include "cover/KSFoyerPageControl.h"
#include "cover/KSFoyerScrollModifier.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"

#include "graphics/TKColor.h"
#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "kestrinefoundation/KSFTouchPassThroughView.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKVisualEffectView.h"

#include <algorithm>

namespace {

// The date sits under the status bar, across the width, this tall.
// The page dots sit this far above the bottom edge.
constexpr double kPageControlBottomMargin = 30;
// Switching search touches off and on again must use this same reason, or the block would not be
// lifted.
constexpr const char* kCurrentlyScrollingReason = "KSFoyerIsCurrentlyScrollingReason";

} // namespace

std::shared_ptr<KSFoyerView> KSFoyerView::withFrame(const Rect& frame) {
    // Made in two steps, because the scroll delegate and the scroll modifier both take a shared
    // pointer to the view, and none exists while the constructor runs. A view made by the
    // constructor alone has no subviews and hears no scrolling.
    auto view = std::make_shared<KSFoyerView>(frame);
    view->_buildSubviews();
    view->_scrollView->setScrollDelegate(view);
    view->_scrollModifier = KSFoyerScrollModifier::withView(view);
    return view;
}

KSFoyerView::KSFoyerView(const Rect& frame)
    : KSAlertView(frame), _backgroundView(KSFoyerBackgroundView::withFrame(bounds())),
      _scrollView(std::make_shared<KSPagedScrollView>(bounds())),
      _dateTimeClippingView(std::make_shared<TKView>(Rect{})),
      _slideableContentView(std::make_shared<KSFTouchPassThroughView>(bounds())),
      _pageControl(std::make_shared<KSFoyerPageControl>(Rect{})), _tintingView(std::make_shared<TKView>(bounds())) {}

void KSFoyerView::_buildSubviews() {
    setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    _backgroundView->setGroupName("KSFoyerBackgroundView");
    _backgroundView->setUserInteractionEnabled(false);
    addSubview(_backgroundView);
    _slideableContentView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    addSubview(_slideableContentView);
    _pageControl->setHidesForSinglePage(true);
    _slideableContentView->addSubview(_pageControl);
    // The date must not take touches. The scroll view is added after it and so lies above it, with
    // the pages drawn over the date.
    _dateTimeClippingView->setUserInteractionEnabled(false);
    _slideableContentView->addSubview(_dateTimeClippingView);
    _scrollView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    _slideableContentView->addSubview(_scrollView);
    _tintingView->setBackgroundColor(TKColor::blackColor());
    _tintingView->setHidden(true);
    addSubview(_tintingView);
}

std::vector<std::shared_ptr<TKView>> KSFoyerView::pageViews() const { return _scrollView->pageViews(); }

void KSFoyerView::setPageViews(const std::vector<std::shared_ptr<TKView>>& pageViews) {
    // The pages go in first, as the dots are counted from the scroll view. The dots may still wait
    // if more than one page is in view just then.
    _scrollView->setPageViews(pageViews);
    updatePageControl();
}

void KSFoyerView::setDateView(const std::shared_ptr<TKView>& dateView) {
    // While the date is vibrant its parent is the effect view, otherwise the clipping view. The
    // effect view fills the clipping view's bounds, so the frame that _layoutDateView works out
    // fits either parent.
    _replaceSubview(_dateView, dateView, _dateVibrantEffectView ? _dateVibrantEffectView : _dateTimeClippingView);
    _layoutDateView();
}

void KSFoyerView::setDateViewIsVibrant(bool vibrant) {
    if (vibrant == dateViewIsVibrant()) {
        return;
    }
    // Moving the date to another parent is a change of structure, and must not animate when the
    // caller happens to be inside an animation block.
    TKView::performWithoutAnimation([&] {
        if (vibrant) {
            _dateVibrantEffectView = std::make_shared<TKVisualEffectView>(std::make_shared<KSFoyerModalVisualEffect>());
            _dateVibrantEffectView->setClipsToBounds(false);
            _dateVibrantEffectView->setUserInteractionEnabled(false);
            _dateVibrantEffectView->setFrame(_dateTimeClippingView->bounds());
            _dateVibrantEffectView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
            _dateTimeClippingView->addSubview(_dateVibrantEffectView);
            if (_dateView) {
                _dateVibrantEffectView->addSubview(_dateView);
            }
        } else {
            // The date is moved out before the effect view is removed, or it would leave the
            // screen along with it.
            if (_dateView) {
                _dateTimeClippingView->addSubview(_dateView);
            }
            _dateVibrantEffectView->removeFromSuperview();
            _dateVibrantEffectView = nullptr;
        }
        _layoutDateView();
    });
}

void KSFoyerView::setDateViewOffset(const Point& offset) {
    if (offset != _dateViewOffset) {
        _dateViewOffset = offset;
        _layoutDateView();
    }
}

void KSFoyerView::setForceDateViewCentered(bool centered) {
    if (centered != _forceDateViewCentered) {
        _forceDateViewCentered = centered;
        _layoutDateView();
    }
}

void KSFoyerView::setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) {
    // Settings equal in value count as the same, which spares the dots an update.
    const bool same = settings == _legibilitySettings ||
                      (settings && _legibilitySettings && settings->isEqual(*_legibilitySettings));
    if (!same) {
        _legibilitySettings = settings;
        _pageControl->setLegibilitySettings(settings);
    }
}

void KSFoyerView::setFakeStatusBarView(const std::shared_ptr<TKView>& view) {
    if (view != _fakeStatusBarView) {
        // The status bar is a direct subview of this view, not of the sliding content, so the
        // foreground offset has to be applied to it separately. That is why it is laid out here at
        // once.
        _replaceSubview(_fakeStatusBarView, view, sharedFromThis<TKView>());
        _layoutFakeStatusBar();
    }
}

void KSFoyerView::setFakeStatusBarLevel(std::uint64_t level) {
    // Level 0 puts the status bar above everything else; any other level puts it just below the
    // sliding content.
    if (level != _fakeStatusBarLevel) {
        _fakeStatusBarLevel = level;
        _orderSubviews();
    }
}

void KSFoyerView::setModalPresentationView(const std::shared_ptr<TKView>& view) {
    if (view != _modalPresentationView) {
        _replaceSubview(_modalPresentationView, view, sharedFromThis<TKView>());
        setNeedsLayout();
    }
}

// The bottom page lies in the sliding content, one full height below the visible area, so a
// vertical foreground offset brings it in. At a height of 800 its top is at 800, and an offset of
// -800 moves it to 0.
void KSFoyerView::setBottomPage(const std::shared_ptr<TKView>& view) {
    if (view != _bottomPage) {
        _replaceSubview(_bottomPage, view, _slideableContentView);
        setNeedsLayout();
    }
}

void KSFoyerView::setRegionsDebugView(const std::shared_ptr<TKView>& view) {
    if (view != _regionsDebugView) {
        _replaceSubview(_regionsDebugView, view, sharedFromThis<TKView>());
        setNeedsLayout();
    }
}

void KSFoyerView::setSlideUpToAppView(const std::shared_ptr<TKView>& view) {
    if (view != _slideUpToAppView) {
        _replaceSubview(_slideUpToAppView, view, sharedFromThis<TKView>());
        setNeedsLayout();
    }
}

void KSFoyerView::setWallpaperEffectView(const std::shared_ptr<TKView>& view) {
    if (view != _wallpaperEffectView) {
        // Placed within the sliding content, so that it moves with the foreground offset;
        // _orderSubviews then keeps it behind the dots, the date and the pages.
        _replaceSubview(_wallpaperEffectView, view, _slideableContentView);
        setNeedsLayout();
    }
}

void KSFoyerView::setForegroundViewPositionOffset(const Point& offset) {
    if (offset == _foregroundViewPositionOffset) {
        return;
    }
    _foregroundViewPositionOffset = offset;
    // The date and the pages do not follow a horizontal offset.
    const std::shared_ptr<TKView> container =
        offset.x == 0 ? std::static_pointer_cast<TKView>(_slideableContentView) : sharedFromThis<TKView>();
    // The date comes before the scroll view in this list, so the pages end up above the date in
    // whichever container receives them.
    for (const std::shared_ptr<TKView>& view : {_dateTimeClippingView, std::static_pointer_cast<TKView>(_scrollView)}) {
        // Adding a view again to the parent it already has would needlessly change its place in
        // the stack.
        if (view->superview() != container) {
            container->addSubview(view);
        }
    }
    _slideableContentView->setTransform(offset == Point{} ? AffineTransform::identity()
                                                          : AffineTransform::makeTranslation(offset.x, offset.y));
    _layoutFakeStatusBar();
    // Views that have just changed parent lie on top of their new siblings, so the tint, the modal
    // view and the status bar have to be put back in their places.
    _orderSubviews();
}

bool KSFoyerView::resetScrollViewToMainPageAnimatedWithCompletion(bool animated,
                                                                  std::function<void(bool)> completion) {
    // The clamp keeps a negative index from becoming a huge page number in the unsigned cast.
    // Without a main page the first page is the target.
    return scrollToPageAtIndexAnimatedWithCompletion(static_cast<std::uint64_t>(std::max<std::int64_t>(_mainPageIndex(), 0)),
                                                     animated, std::move(completion));
}

bool KSFoyerView::scrollToPageAtIndexAnimatedWithCompletion(std::uint64_t index, bool animated,
                                                            std::function<void(bool)> completion) {
    return _scrollView->scrollToPageAtIndexAnimatedWithCompletion(index, animated, std::move(completion));
}

void KSFoyerView::updatePageControl() {
    const auto range = _scrollView->visiblePageRange();
    // Between two pages the range covers more than one, and the dots keep their last state until a
    // single page is in view.
    if (range.length != 1) {
        return;
    }
    const std::int64_t pages = static_cast<std::int64_t>(_scrollView->pageViews().size());
    // The dots' frame follows the number of pages alone. Marking the view for
    // layout on every call would lay it out again each turn, since its own
    // layout calls this.
    const bool resized = pages != _pageControl->numberOfPages();
    _pageControl->setNumberOfPages(pages);
    _pageControl->setCurrentPage(static_cast<std::int64_t>(range.location));
    if (resized) {
        setNeedsLayout();
    }
}

KSFoyerBackgroundStyle KSFoyerView::backgroundStyle() const {
    // setBackgroundView accepts null, so this method and those after it check for a background
    // first. Without one the style reads as Inherit and the calls that change it do nothing.
    return _backgroundView ? _backgroundView->backgroundStyle() : KSFoyerBackgroundStyle::Inherit;
}
void KSFoyerView::setBackgroundStyle(KSFoyerBackgroundStyle style) {
    if (_backgroundView) {
        _backgroundView->setBackgroundStyle(style);
    }
}
void KSFoyerView::beginTransitionToBackgroundStyle(KSFoyerBackgroundStyle style) {
    if (_backgroundView) {
        _backgroundView->beginTransitionToBackgroundStyle(style);
    }
}
void KSFoyerView::updateBackgroundStyleTransitionProgress(double progress) {
    if (_backgroundView) {
        _backgroundView->updateBackgroundStyleTransitionProgress(progress);
    }
}
void KSFoyerView::completeTransitionToBackgroundStyle(KSFoyerBackgroundStyle style) {
    if (_backgroundView) {
        _backgroundView->completeTransitionToBackgroundStyle(style);
    }
}
bool KSFoyerView::isTransitioningBackgroundStyle() const {
    return _backgroundView && _backgroundView->isTransitioningBackgroundStyle();
}

void KSFoyerView::setBackgroundView(const std::shared_ptr<KSFoyerBackgroundView>& view) {
    if (view != _backgroundView) {
        if (_backgroundView) {
            _backgroundView->removeFromSuperview();
        }
        _backgroundView = view;
        if (_backgroundView) {
            _backgroundView->setUserInteractionEnabled(false);
        }
    }
    // This check stands outside the comparison above, so passing the current background again
    // brings it back if it has lost this view as its parent. Adding puts it in front, hence the
    // move to the back.
    if (_backgroundView && _backgroundView->superview().get() != this) {
        addSubview(_backgroundView);
        sendSubviewToBack(_backgroundView);
        setNeedsLayout();
    }
}

bool KSFoyerView::isTransitioning() const { return _scrollView->isScrolling(); }

void KSFoyerView::cancelTransition() {
    if (_scrollView->isScrolling()) {
        // Goes back to the offset at which the running scroll began, not to the nearest page.
        _scrollView->setContentOffset(_scrollView->currentScrollContext().startContentOffset);
    }
}

void KSFoyerView::layoutSubviews() {
    KSAlertView::layoutSubviews();
    const Rect full = bounds();
    if (_backgroundView) {
        _backgroundView->setFrame(full);
    }
    if (_modalPresentationView) {
        _modalPresentationView->setFrame(full);
    }
    // The scroll view is sized first, since the dots and the date below are both worked out from
    // its pages and its offset.
    _scrollView->setFrame(full);
    // A page chosen before the view had its size is shown only now: the dots follow.
    _scrollView->layoutIfNeeded();
    updatePageControl();
    // Bounds and centre are set in place of the frame because this view may carry the translation
    // of the foreground offset. A frame is not reliable under a transform, while these two leave
    // the translation in force.
    _slideableContentView->setBounds(full);
    _slideableContentView->setCenter(Point{full.size.width / 2, full.size.height / 2});
    // Must come before _layoutDateView, which subtracts this view's origin from the date's y.
    _dateTimeClippingView->setFrame(Rect::make(0, 0, full.size.width, full.size.height));
    _dateTimeClippingView->setClipsToBounds(true);
    _layoutDateView();
    const Size dots = KSFoyerPageControl::sizeForNumberOfPages(_pageControl->numberOfPages());
    // In a view of 400 by 800, dots measuring 60 by 20 go to x = 170 and y = 800 - 30 - 20 = 750.
    _pageControl->setFrame(Rect::make((full.size.width - dots.width) / 2,
                                      full.size.height - kPageControlBottomMargin - dots.height, dots.width,
                                      dots.height));
    _layoutFakeStatusBar();
    if (_bottomPage) {
        _bottomPage->setFrame(Rect::make(0, full.size.height, full.size.width, full.size.height));
    }
    if (_wallpaperEffectView) {
        _wallpaperEffectView->setFrame(Rect{Point{}, _scrollView->frame().size});
    }
    if (_mainPageView) {
        // The main page sits inside the scroll view, so its bounds are converted to this view's
        // coordinates for the tint to cover the page where it stands now.
        _tintingView->setFrame(_mainPageView->convertRectToView(_mainPageView->bounds(), sharedFromThis<TKView>()));
    }
    if (_regionsDebugView) {
        bringSubviewToFront(_regionsDebugView);
        _regionsDebugView->setFrame(full);
    }
    _orderSubviews();
}

void KSFoyerView::didAddSubview(const std::shared_ptr<TKView>& subview) {
    KSAlertView::didAddSubview(subview);
    // Covers direct subviews of this view, whoever adds them. Those added to the sliding content
    // do not pass through here; their order is settled by the next layout.
    _orderSubviews();
}

void KSFoyerView::scrollViewWillBeginDragging(KSPagedScrollView& scrollView) {
    // Remembered for the whole drag. The callbacks below compare it with the main page to decide
    // whether the scroll modifier has a say, even after the current page has changed.
    _initialPageIndex = scrollView.currentPageIndex();
    if (static_cast<std::int64_t>(_initialPageIndex) == _mainPageIndex() && _scrollModifier) {
        _scrollModifier->scrollViewWillBeginDragging(scrollView);
    }
    // Switched off and on again, so that the drag cancels a press it was tracking.
    if (_shimraGestureRecognizer && _shimraGestureRecognizer->isEnabled()) {
        _shimraGestureRecognizer->setEnabled(false);
        _shimraGestureRecognizer->setEnabled(true);
    }
}

void KSFoyerView::_setSearchUserInteractionDisabled(bool disabled) {
    // Touches on the today page's search do not fight the paging.
    if (const auto search = KSShellServices::current().search().searchEtceteraIsolatedViewControllerIfExists()) {
        search->setUserInteractionDisabledForReason(disabled, kCurrentlyScrollingReason);
    }
}

void KSFoyerView::scrollViewWillBeginScrolling(KSPagedScrollView&) {
    // Undone in scrollViewDidEndScrolling. The two calls must stay paired, or search would go on
    // ignoring touches after the scroll.
    _setSearchUserInteractionDisabled(true);
    if (auto delegate = this->delegate()) {
        delegate->transitionSourceWillBeginWithType(*this, KSFoyerTransitionTypePaging);
    }
}

void KSFoyerView::scrollViewDidScrollWithContext(KSPagedScrollView& scrollView, const KSPagedScrollContext&) {
    if (scrollView.isDragging() && static_cast<std::int64_t>(_initialPageIndex) == _mainPageIndex() &&
        _scrollModifier) {
        _scrollModifier->scrollViewAdjustedOffsetForOffset(&scrollView, scrollView.contentOffset());
    }
    updatePageControl();
    // Kept before the new context replaces it, since the test for a passed page needs both.
    const KSFoyerTransitionContext previous = _transitionContext;
    _transitionContext = _currentTransitionContext();
    const auto delegate = this->delegate();
    // One scroll may run over several pages without stopping. When the interval goes from 0-1 to
    // 1-2 the starts differ, so a page was passed. Turning back from 1-2 to 1-0 keeps the start at
    // 1 and does not count. Mode 0 means nothing was scrolling, and an interval without extent has
    // no direction to compare.
    const bool passedPage = previous.mode != 0 && _transitionContext.mode != 0 &&
                            !SWFloatEqualToFloat(previous.interval.start, _transitionContext.interval.start) &&
                            SWIntervalOrder(previous.interval) != SWIntervalOrdering::Same &&
                            SWIntervalOrder(_transitionContext.interval) != SWIntervalOrdering::Same;
    if (delegate && passedPage) {
        // For 0-1 followed by 1-2 this reports a finished transition over 0-1 with the value 1,
        // then a new beginning. The delegate thus sees begin, updates and end for the first page
        // before the update for 1-2 arrives below.
        const SWInterval completed{previous.interval.start, true, _transitionContext.interval.start, true};
        delegate->transitionSourceDidEndWithContext(
            *this, KSFoyerTransitionContextMake(completed, previous.mode, previous.interval.end));
        delegate->transitionSourceWillBeginWithType(*this, KSFoyerTransitionTypePaging);
    }
    if (delegate) {
        delegate->transitionSourceDidUpdateTransitionWithContext(*this, _transitionContext);
    }
    _layoutDateView();
}

void KSFoyerView::scrollViewWillEndDraggingWithVelocityTargetContentOffset(KSPagedScrollView& scrollView,
                                                                           const Point& velocity,
                                                                           Point* targetContentOffset) {
    // For a drag that began on the main page the modifier decides where it lands: on a neighbour
    // if it recognized the gesture, otherwise back on the page where it started.
    if (static_cast<std::int64_t>(_initialPageIndex) == _mainPageIndex() && _scrollModifier) {
        _scrollModifier->scrollViewWillEndDraggingWithVelocity(scrollView, velocity);
        std::uint64_t landing = _initialPageIndex;
        if (_scrollModifier->recognized()) {
            // From right to left means forward in a left-to-right layout, and backward in a
            // right-to-left one.
            const bool forward = _scrollModifier->scrollFromRightToLeft() != scrollView.isLayoutRightToLeft();
            const std::uint64_t last = scrollView.pageViews().empty() ? 0 : scrollView.pageViews().size() - 1;
            // Held within the pages. With three pages, forward from 2 gives min(3, 2) = 2, and
            // backward from 0 stays at 0, where the unsigned subtraction would wrap around.
            landing = forward ? std::min(_initialPageIndex + 1, last)
                              : (_initialPageIndex == 0 ? 0 : _initialPageIndex - 1);
        }
        targetContentOffset->x = scrollView.contentOffsetForPageAtIndex(landing).x;
        // Cleared here so that the next drag does not inherit this one's recognition.
        _scrollModifier->reset();
    }
    // A target page set explicitly is applied last and so wins over the modifier's choice.
    if (_targetPageIndexForDraggingEnded != KSFoyerNoPage) {
        targetContentOffset->x =
            scrollView.contentOffsetForPageAtIndex(static_cast<std::uint64_t>(_targetPageIndexForDraggingEnded)).x;
    }
}

void KSFoyerView::scrollViewDidEndDraggingWillDecelerate(KSPagedScrollView&, bool) {
    // The explicit target holds for one drag and is dropped once the finger lifts.
    _targetPageIndexForDraggingEnded = KSFoyerNoPage;
}

void KSFoyerView::scrollViewDidEndScrolling(KSPagedScrollView&) {
    _setSearchUserInteractionDisabled(false);
    updatePageControl();
    // The context is taken anew, so the delegate gets the resting position with the end and not
    // that of the last update.
    _transitionContext = _currentTransitionContext();
    if (auto delegate = this->delegate()) {
        delegate->transitionSourceDidEndWithContext(*this, _transitionContext);
    }
    // The recognizer is attached just when the scroll rests on the main page. With the main page
    // at 1, an offset of 1 attaches it and 2 removes it.
    _setupShimraGestureOnScrollView(
        SWFloatIsZero(_scrollView->pageRelativeScrollOffset() - static_cast<double>(_mainPageIndex())));
}

void KSFoyerView::setShimraGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (recognizer == _shimraGestureRecognizer) {
        return;
    }
    // The helper acts on the stored recognizer, so the old one has to be detached before the
    // member is replaced; otherwise it would remain on the scroll view.
    _setupShimraGestureOnScrollView(false);
    _shimraGestureRecognizer = recognizer;
    _setupShimraGestureOnScrollView(static_cast<std::int64_t>(_scrollView->currentPageIndex()) == _mainPageIndex());
}

void KSFoyerView::_setupShimraGestureOnScrollView(bool attach) {
    if (!_shimraGestureRecognizer) {
        return;
    }
    if (attach) {
        _scrollView->addGestureRecognizer(_shimraGestureRecognizer);
        KSLogFoyerShimraRecognizer().info("FoyerView installed shimra gesture recognizer");
    } else {
        _scrollView->removeGestureRecognizer(_shimraGestureRecognizer);
        KSLogFoyerShimraRecognizer().info("FoyerView removed shimra gesture recognizer");
    }
}

void KSFoyerView::invalidate() {
    // The recognizer is detached first, then a scroll still under way is sent back to where it
    // began.
    _setupShimraGestureOnScrollView(false);
    cancelTransition();
}

std::int64_t KSFoyerView::_mainPageIndex() const {
    const auto& pages = _scrollView->pageViews();
    // Pages are matched by pointer, and the index follows the order of the page views. It is
    // looked up on each call, so it stays right when pages are added or removed.
    const auto found = std::find(pages.begin(), pages.end(), _mainPageView);
    return found == pages.end() ? KSFoyerNoPage : static_cast<std::int64_t>(found - pages.begin());
}

KSFoyerTransitionContext KSFoyerView::_currentTransitionContext() const {
    return KSFoyerTransitionContextMake(_scrollView->currentScrollInterval(), _scrollView->currentScrollContext().mode,
                                        _scrollView->pageRelativeScrollOffset());
}

Rect KSFoyerView::_dateViewFrameForPageAlignmentPageRelativeScrollOffset(std::int64_t alignment,
                                                                        double offset) const {
    const std::int64_t main = _mainPageIndex();
    // The offset is counted from the main page, or from the first page if there is no main page.
    // With the main page at 1, a scroll offset of 1.25 gives 0.25.
    const double relative = offset - static_cast<double>(main == KSFoyerNoPage ? 0 : main);
    double shift = 0;
    if (alignment != KSFoyerNoPage) {
        // Continuing that example, alignment 0 and a width of 400 give (0 - 0.25) * 400 = -100, so
        // the date slides left with the main page; a right-to-left layout turns this into 100.
        // Alignment 1 gives 0 at offset 2, which puts the date on the page after the main one.
        // Without an alignment the shift stays 0 and the date keeps still while the pages move.
        shift = (static_cast<double>(alignment) - relative) * bounds().size.width;
    }
    if (_scrollView->isLayoutRightToLeft()) {
        shift = -shift;
    }
    const Rect full = bounds();
    const double scale = TKScreen::mainScreen()->scale();
    const Rect date = KSFFoyerViewMetrics::suggestedFrameForDateViewForPageBounds(Rect{{0, 0}, full.size});
    // A positive y in the date offset raises the date. The clipping view's origin is taken off
    // because the frame is expressed in that view's coordinates.
    const double y = date.origin.y - _dateViewOffset.y - _dateTimeClippingView->frame().origin.y;
    // The shift alone sets x; the suggested frame supplies y and the size. Rounding for the
    // screen's scale keeps the date on whole pixels while it moves.
    return Rect::make(SWFloatRoundForScale(shift, scale), SWFloatRoundForScale(y, scale), date.size.width,
                      date.size.height);
}

void KSFoyerView::_layoutDateView() {
    if (_dateView) {
        _dateView->setFrame(
            _dateViewFrameForPageAlignmentPageRelativeScrollOffset(_dateViewPageAlignment,
                                                                   _scrollView->pageRelativeScrollOffset()));
    }
}

void KSFoyerView::_layoutFakeStatusBar() {
    if (!_fakeStatusBarView) {
        return;
    }
    // The translation is taken off before the frame is read and set, as a transformed view's frame
    // includes it. The bar is placed at the origin with its own size, and the offset is then put
    // back as a transform.
    _fakeStatusBarView->setTransform(AffineTransform::identity());
    const Rect frame = _fakeStatusBarView->frame();
    _fakeStatusBarView->setFrame(Rect::make(0, 0, frame.size.width, frame.size.height));
    if (_foregroundViewPositionOffset != Point{}) {
        _fakeStatusBarView->setTransform(
            AffineTransform::makeTranslation(_foregroundViewPositionOffset.x, _foregroundViewPositionOffset.y));
    }
}

void KSFoyerView::_orderSubviews() {
    // Reordering adds no subviews, but guard against re-entry from didAddSubview.
    if (_ordering || !_slideableContentView) {
        return;
    }
    _ordering = true;
    // Each move to the back goes beneath the ones before it, so the wallpaper effect ends below
    // the dots, and both lie under the date and the pages.
    _slideableContentView->sendSubviewToBack(_pageControl);
    if (_wallpaperEffectView) {
        _slideableContentView->sendSubviewToBack(_wallpaperEffectView);
    }
    // The remaining steps depend on their order too. The background is sent back after the
    // slide-up view and ends beneath it; the modal view comes forward after the tint and covers
    // it; a status bar at level 0 comes last and lies over both.
    bringSubviewToFront(_tintingView);
    if (_slideUpToAppView) {
        sendSubviewToBack(_slideUpToAppView);
    }
    if (_backgroundView) {
        sendSubviewToBack(_backgroundView);
    }
    if (_modalPresentationView) {
        bringSubviewToFront(_modalPresentationView);
    }
    if (_fakeStatusBarView) {
        if (_fakeStatusBarLevel == 0) {
            bringSubviewToFront(_fakeStatusBarView);
        } else {
            insertSubviewBelowSubview(_fakeStatusBarView, _slideableContentView);
        }
    }
    _ordering = false;
}

void KSFoyerView::_replaceSubview(std::shared_ptr<TKView>& stored, const std::shared_ptr<TKView>& view,
                                  const std::shared_ptr<TKView>& container) {
    if (stored == view) {
        return;
    }
    if (stored) {
        stored->removeFromSuperview();
    }
    // `stored` refers to the member itself and is set before the view is added. Adding to this
    // view calls didAddSubview, and through it _orderSubviews, which must already find the new
    // view in the member. A null view just removes the old one.
    stored = view;
    if (view) {
        container->addSubview(view);
    }
}
