#pragma once

#include "multitasking/KSSideSwitcherTransitionState.h"

#include "toolkit/TKScrollViewDelegate.h"
#include "toolkit/TKViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class KSAppSwitcherScrollView;
class KSUIChevronView;
class KSDisplayItem;
class KSSideSwitcherPageView;
class KSSideSwitcherScrollingItemViewController;

// Gives the list its cards, their size and spacing.
class KSSideSwitcherScrollingItemViewDelegate {
public:
    using Item = std::shared_ptr<const KSDisplayItem>;

    virtual ~KSSideSwitcherScrollingItemViewDelegate() = default;
    // nullptr skips the item for this pass.
    virtual std::shared_ptr<KSSideSwitcherPageView>
    sideSwitcherScrollerViewForDisplayItem(KSSideSwitcherScrollingItemViewController& scroller, const Item& item) = 0;
    // The card is out of the view hierarchy by now.
    virtual void sideSwitcherScrollerPurgeView(KSSideSwitcherScrollingItemViewController& scroller,
                                               const std::shared_ptr<KSSideSwitcherPageView>& pageView) = 0;
    virtual Size sideSwitcherScrollerItemSize(KSSideSwitcherScrollingItemViewController& scroller) = 0;
    virtual double sideSwitcherScrollerDistanceBetweenItems(KSSideSwitcherScrollingItemViewController& scroller) = 0;
    virtual bool
    sideSwitcherScrollerDisplayItemWantsToBeKeptInViewHierarchy(KSSideSwitcherScrollingItemViewController& scroller,
                                                               const Item& item) = 0;
    // Cards stand a little left of the middle while the side application is pinned.
    virtual bool sideSwitcherScrollerSideAppIsPinned(KSSideSwitcherScrollingItemViewController& scroller) = 0;
};

// The side switcher's vertical, scrolling list of cards, item 0 lowest, and
// the chevron grabber above the card that moves during a presentation or
// dismissal. A single progress drives the geometry of all cards: 0 is the
// moving card at the list's full size, 1 the list at rest, above 1 an
// overshoot that shrinks every card further. Knows nothing of applications.
// Main thread only.
class KSSideSwitcherScrollingItemViewController final : public TKViewController, public TKScrollViewDelegate {
public:
    using Item = std::shared_ptr<const KSDisplayItem>;

    // Cards this near the visible content stay in the view hierarchy.
    static constexpr double kVisibilityMargin = 20;
    static constexpr double kDefaultCornerRadius = 14;
    static constexpr double kDefaultContentAlpha = 0.3;
    static constexpr double kContentCrossfadeDuration = 0.25;

    KSSideSwitcherScrollingItemViewController();
    ~KSSideSwitcherScrollingItemViewController() override;

    std::shared_ptr<KSSideSwitcherScrollingItemViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSSideSwitcherScrollingItemViewDelegate>& delegate) { _delegate = delegate; }

    const std::vector<Item>& displayItems() const { return _displayItems; }
    // An empty list drops every card at once.
    void setDisplayItems(const std::vector<Item>& items);
    std::int64_t sideSwitcherGrabberStyle() const { return _sideSwitcherGrabberStyle; }
    void setSideSwitcherGrabberStyle(std::int64_t style) { _sideSwitcherGrabberStyle = style; }
    bool isScrollEnabled() const;
    void setScrollEnabled(bool enabled);

    const std::shared_ptr<KSAppSwitcherScrollView>& scrollView() const { return _scrollView; }
    const std::shared_ptr<KSUIChevronView>& grabberView() const { return _grabberView; }
    // The card of a listed item while it is in the scroll view.
    std::shared_ptr<KSSideSwitcherPageView> visiblePageViewForDisplayItem(const Item& item) const;

    // --- Transitions
    KSSideSwitcherTransitionState transitionState() const { return _transitionState; }
    void setTransitionState(KSSideSwitcherTransitionState state);
    double transitionProgress() const { return _transitionProgress; }
    double displayItemContentTransitionProgress() const { return _displayItemContentTransitionProgress; }
    void startTransitionWithDisplayItemPresenting(const Item& item, bool presenting);
    void setTransitionProgress(double progress);
    void prepareToEndTransitionAnimated(bool animated);
    void endTransitionWithSuccess(bool success);

    // The list's height less the spacing and the card height at rest.
    double heightFromTopForFinalItemSize();
    // In points per millisecond.
    double contentOffsetSpeedInScrollingDirection() const;

    // --- View controller
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewWillTransitionToSizeWithTransitionCoordinator(
        const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) override;

    // --- Scroll view
    void scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<TKScrollView>& scrollView,
                                                                 const Point& velocity,
                                                                 Point* targetContentOffset) override;

private:
    // The progress the geometry follows: the transition's, 1 when idle.
    double _currentProgress() const;
    std::size_t _indexOfDisplayItem(const Item& item) const;
    bool _isListed(const Item& item) const;
    Size _listSize();
    double _distanceBetweenItems();
    Size _delegateItemSize();
    double _screenScale() const;
    void _startPresentationOrDismissalLayout();
    void _layoutForProgress(double progress);
    void _updateVisiblePageViews();
    void _removePageView(const std::shared_ptr<KSSideSwitcherPageView>& pageView);
    void _frameVisiblePageViews();
    void _applyStyleToVisiblePageViews();
    void _applyStyleToPageView(KSSideSwitcherPageView& pageView);
    void _updateContentProgressForFinishing();
    void _layoutGrabber();

    std::shared_ptr<KSAppSwitcherScrollView> _scrollView;
    std::vector<Item> _displayItems;
    std::unordered_map<std::string, std::shared_ptr<KSSideSwitcherPageView>> _visiblePageViews;
    Item _transitioningDisplayItem;
    double _transitionProgress = 1;
    double _interactiveTransitionProgress = 1;
    double _displayItemContentTransitionProgress = 1;
    bool _isAnimatingDisplayItemContentTransition = false;
    bool _transitionPresenting = false;
    KSSideSwitcherTransitionState _transitionState = KSSideSwitcherTransitionState::Idle;
    std::shared_ptr<KSUIChevronView> _grabberView;
    std::int64_t _sideSwitcherGrabberStyle = 2;
    bool _sideSwitcherGrabberPressed = false;
    Point _beginningOfDismissalContentOffset;
    bool _shouldResetContentOffset = false;
    std::weak_ptr<KSSideSwitcherScrollingItemViewDelegate> _delegate;

    friend class KSSideSwitcherScrollingItemViewControllerTestApi;

    // --- Geometry for a progress
    Size _itemSizeForProgress(double progress);
    Point _centerOfIndexForProgress(std::size_t index, double progress);
    Rect _frameForItemProgressPresented(std::size_t index, double progress);
    Size _contentSizeForProgress(double progress);
    Point _contentOffsetForProgress(double progress);
};
