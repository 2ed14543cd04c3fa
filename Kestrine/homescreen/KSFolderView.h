#pragma once

#include "homescreen/KSFolderViewDelegate.h"
#include "homescreen/KSIconListPageControl.h"
#include "homescreen/KSIconScrollView.h"

#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKGestureRecognizerDelegate.h"
#include "toolkit/TKTextFieldDelegate.h"
#include "toolkit/TKView.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class KSFolder;
class KSFolderTitleTextField;
class KSIconLayoutOverrideStrategy;
class KSIconListView;
class KSIconPageIndicatorImageSetCache;
class KSIconViewMap;
class SWUIAnimationFactory;
class TKLegibilitySettings;
class TKScrollView;

// The view of one folder: a horizontally paged scroll view with one icon list
// view per list of the folder, a page control and a scaling view (the
// container zoom animations may borrow). Pages are numbered from 0 for the
// first list; subclasses may put minus pages before it. The view keeps its
// current page through drags, animated moves and rotation, shows icon images
// only on the pages next to the current one and reports page changes and
// scrolling to its delegate. Subclasses place the scroll view and the page
// control. The title, in views that show one, renames the folder while
// editing. Main thread only.
class KSFolderView : public TKView,
                     public TKGestureRecognizerDelegate,
                     public KSIconScrollViewDelegate,
                     public KSIconListPageControlDelegate,
                     public TKTextFieldDelegate {
public:
    static constexpr std::int64_t kNoPage = std::numeric_limits<std::int64_t>::max();
    static constexpr const char* kSignificantAnimationReason = "KSFolderSignificantAnimationReason";
    static constexpr const char* kIconGrabbedReason = "KSFolderIconGrabbedReason";
    static constexpr const char* kScrollingReason = "KSFolderScrollingReason";
    static constexpr const char* kWillBeginScrollingNotification = "KSFolderViewWillBeginScrollingNotification";
    static constexpr const char* kDidEndScrollingNotification = "KSFolderViewDidEndScrollingNotification";
    // The performance test that pages a folder view back and forth: the
    // harness starts it and drags once; each end of scrolling steps it on.
    static constexpr const char* kScrollIconListTestName = "scrollIconList";

    using Completion = std::function<void()>;

    KSFolderView(std::shared_ptr<KSFolder> folder, TKInterfaceOrientation orientation,
                 std::shared_ptr<KSIconViewMap> viewMap);
    ~KSFolderView() override;
    // Makes the scroll view and the page control (two-phase: they point back at the view).
    void _setUp();

    std::shared_ptr<KSFolderViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSFolderViewDelegate>& delegate) { _delegate = delegate; }
    const std::shared_ptr<KSFolder>& folder() const { return _folder; }
    const std::shared_ptr<KSIconViewMap>& viewMap() const { return _viewMap; }
    const std::shared_ptr<TKScrollView>& scrollView() const { return _scrollView; }
    const std::shared_ptr<KSIconListPageControl>& pageControl() const { return _pageControl; }
    const std::shared_ptr<TKView>& scalingView() const { return _scalingView; }
    // The scaling view's place in this view while it is not lent out.
    Rect scalingViewFrame() const { return _frameForScalingView(); }
    // The folder's name, in views that show one.
    const std::shared_ptr<KSFolderTitleTextField>& titleTextField() const { return _titleTextField; }
    // The override of the lists' layout during an animation; a change lays out at once.
    const std::shared_ptr<const KSIconLayoutOverrideStrategy>& iconLayoutOverrideStrategy() const {
        return _iconLayoutOverrideStrategy;
    }
    void setIconLayoutOverrideStrategy(std::shared_ptr<const KSIconLayoutOverrideStrategy> strategy) {
        if (strategy == _iconLayoutOverrideStrategy) return;
        _iconLayoutOverrideStrategy = std::move(strategy);
        setNeedsLayout();
        layoutIfNeeded();
    }

    // --- Pages
    std::vector<std::shared_ptr<KSIconListView>> iconListViews() const { return _iconListViews; }
    std::size_t iconListViewCount() const { return _iconListViews.size(); }
    virtual std::shared_ptr<KSIconListView> iconListViewAtIndex(std::size_t index) const;
    std::shared_ptr<KSIconListView> currentIconListView() const;
    // The current page's list when the point (in this view) lies in it.
    virtual std::shared_ptr<KSIconListView> iconListViewAtPoint(const Point& point) const;
    std::int64_t currentPageIndex() const { return _currentPageIndex; }
    bool doesPageContainIconListView(std::int64_t pageIndex) const;
    virtual void resetIconListViews();
    virtual void updateIconListViews();
    virtual void tearDownListViews();
    // true when a scroll was started or queued; false when the page was set at
    // once or the index is invalid (the completion then runs at once).
    bool setCurrentPageIndexAnimated(std::int64_t index, bool animated) {
        return setCurrentPageIndexAnimatedCompletion(index, animated, nullptr);
    }
    virtual bool setCurrentPageIndexAnimatedCompletion(std::int64_t index, bool animated, Completion completion);
    void resetContentOffsetToCurrentPage();
    virtual void layoutIconListsDominoForceRelayout(double duration, bool domino, bool force);
    void updateIconListIndexAndVisibility() { updateIconListIndexAndVisibility(false); }
    // Shows the icon images of the pages next to the current one and hides
    // the others; with the folder settings' one column at a time, only the
    // columns on screen show as the pages scroll.
    virtual void updateIconListIndexAndVisibility(bool force);
    // Whether the visible pages hand the focus on to each other through their
    // icon focus guides (on the car display).
    virtual bool shouldInstallFocusGuides() const { return false; }
    // The leftmost list on screen, with the first of its columns on screen
    // and how many columns the screen shows (either may be nullptr).
    std::int64_t lowestVisibleIconListIndexAndColumnColumnsOnScreenTotalListsColumnsPerList(
        std::int64_t* column, std::int64_t* columnsOnScreen, std::size_t totalLists, std::size_t columnsPerList) const;
    std::int64_t firstDisplayedColumnOnCurrentList() const { return _firstDisplayedColumnOnCurrentList; }

    // --- Scrolling
    bool isScrolling();
    virtual void setScrolling(bool scrolling);
    void noteUserHasGrabbedIcon(bool grabbed) { _setScrollingDisabledForReason(grabbed, kIconGrabbedReason); }
    // Ends the title's editing.
    void noteUserIsInteractingWithIcons();
    void _setScrollingDisabledForReason(bool disabled, const std::string& reason);
    void setPageControlHidden(bool hidden);
    void setPageControlAlpha(double alpha);
    void setIconPageIndicatorImageSetCache(std::shared_ptr<KSIconPageIndicatorImageSetCache> cache);
    virtual void setContentAlpha(double alpha);

    // --- State
    bool isEditing() const { return _isEditing; }
    void setEditingAnimated(bool editing, bool animated);
    TKInterfaceOrientation orientation() const { return _orientation; }
    virtual void setOrientation(TKInterfaceOrientation orientation);
    double statusBarHeight() const { return _statusBarHeight; }
    virtual void setStatusBarHeight(double height);
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    virtual void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    // Kept for subclasses, which choose where they show.
    const std::shared_ptr<const TKLegibilitySettings>& accessibilityLegibilitySettings() const {
        return _accessibilityLegibilitySettings;
    }
    virtual void setAccessibilityLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
        _accessibilityLegibilitySettings = std::move(settings);
    }

    // Kept here for the folder controller while the interface turns.
    TKInterfaceOrientation animatingToOrientation() const { return _animatingToOrientation; }
    void setAnimatingToOrientation(TKInterfaceOrientation orientation) { _animatingToOrientation = orientation; }
    const EdgeInsets& reachabilityStatusBarEdgeInsets() const { return _reachabilityStatusBarEdgeInsets; }
    void setReachabilityStatusBarEdgeInsets(const EdgeInsets& insets) { _reachabilityStatusBarEdgeInsets = insets; }

    // --- Reachability: how far the content moved down, and the move itself
    // (the base view does not move and only runs the completion).
    virtual double reachabilityYOffset() const { return 0; }
    virtual void handleReachabilityActivatedAnimatedCompletion(bool activated, bool animated,
                                                               std::function<void()> completion) {
        (void)activated;
        (void)animated;
        if (completion) completion();
    }
    // Runs `actions` in the reachability animation (at once without
    // animation), then `completion`. While the content is moved down, a tap
    // or a swipe down above it and a swipe up over it are watched for:
    // the first and last end reachability, the swipe down opens the
    // notification centre.
    void repositionForReachabilityActivatedAnimatedActionsCompletion(bool activated, bool animated,
                                                                      const std::function<void()>& actions,
                                                                      const std::function<void()>& completion);
    virtual void handleCancelReachabilityGesture();
    void handleRevealNotificationCenterGesture();
    const std::shared_ptr<TKGestureRecognizer>& _tapToCancelReachabilityGestureRecognizer() const {
        return _tapToCancelReachability;
    }
    const std::shared_ptr<TKGestureRecognizer>& _swipeToCancelReachabilityGestureRecognizer() const {
        return _swipeToCancelReachability;
    }
    const std::shared_ptr<TKGestureRecognizer>& _swipeToRevealNotificationCenterGestureRecognizer() const {
        return _swipeToRevealNotificationCenter;
    }
    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;

    // --- Transitions and rotation
    void prepareToOpen();
    virtual void prepareForTransition() { _setScrollingDisabledForReason(true, kSignificantAnimationReason); }
    virtual void cleanUpAfterTransition() { _setScrollingDisabledForReason(false, kSignificantAnimationReason); }
    // A zoom or a rotation: scrolling is held off until it has ended.
    virtual void willTransitionAnimated(bool /*animated*/, const std::shared_ptr<SWUIAnimationFactory>& /*settings*/) {
        prepareForTransition();
    }
    virtual void didTransitionAnimated(bool /*animated*/) { cleanUpAfterTransition(); }
    bool isRotating() const { return _rotating; }
    void willRotateToInterfaceOrientation(TKInterfaceOrientation orientation);
    virtual void willAnimateRotationToInterfaceOrientation(TKInterfaceOrientation orientation, double duration);
    virtual void didRotateFromInterfaceOrientation(TKInterfaceOrientation orientation);
    virtual std::shared_ptr<TKView> borrowScalingView();
    virtual void returnScalingView();
    bool isScalingViewBorrowed() const { return _isScalingViewBorrowed; }
    // The zooms fade a folder's decorations as it grows past the screen or
    // shrinks into its icon; a plain folder view has none.
    virtual void fadeContentForMagnificationFraction(double /*fraction*/) {}
    virtual void fadeContentForMinificationFraction(double /*fraction*/) {}
    // Whether a dragged icon at the point (this view's coordinates) is still over the folder.
    virtual bool locationCountsAsInsideFolder(const Point& point) const { return bounds().containsPoint(point); }

    // --- TKView
    void setNeedsLayout() override;
    void layoutSubviews() override;
    void willMoveToWindow(const std::shared_ptr<TKWindow>& window) override;
    std::shared_ptr<TKView> hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;

    // --- TKScrollViewDelegate
    void scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<TKScrollView>& scrollView,
                                                bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<TKScrollView>& scrollView) override;
    // Zooming never changes the pages' content size.
    Size scrollViewContentSizeForZoomScaleWithProposedSize(const std::shared_ptr<TKScrollView>& scrollView,
                                                           double scale, const Size& proposedSize) override;
    // While the scroll view stops tracking a touch taken from it, the page
    // and the visible pages stay; then the pages go back to the current one.
    void iconScrollViewWillCancelTouchTracking(KSIconScrollView& scrollView) override;
    void iconScrollViewDidCancelTouchTracking(KSIconScrollView& scrollView) override;

    // --- TKTextFieldDelegate: the title edits only in editing mode, for a
    // folder that can be renamed; the return key ends it.
    bool textFieldShouldBeginEditing(TKTextField& textField) override;
    bool textFieldShouldReturn(TKTextField& textField) override;
    void textFieldDidEndEditing(TKTextField& textField) override;

    // --- KSIconListPageControlDelegate
    void pageControlDidRecieveTouchInDirection(KSIconListPageControl& pageControl, std::int64_t direction) override;

    // --- Page geometry, for subclasses and tests
    virtual std::int64_t _minusPageCount() const { return 0; }
    virtual double _pageWidth() const;
    double _scrollOffsetForFirstListView() const;
    virtual double _scrollOffsetForPageAtIndex(std::int64_t index) const;
    std::int64_t _pageIndexForOffset(double offset) const;
    bool _isValidPageIndex(std::int64_t index) const;

protected:
    virtual std::shared_ptr<TKScrollView> _newScrollView() const;
    virtual std::shared_ptr<KSIconListPageControl> _newPageControl() const;
    // Pages either side of the current one whose icons show, and whose icons animate.
    virtual std::int64_t _countOfAdditionalPagesToKeepVisibleInOneDirection() const { return 1; }
    virtual std::int64_t _countOfAdditionalPagesToKeepAnimatingInOneDirection() const { return 0; }
    virtual bool _showsTitle() const { return false; }
    // Whether laying the lists out also places them over the wallpaper.
    virtual bool _updatesWallpaperRelativeCenter() const { return true; }
    void _placeIconListOverWallpaper(KSIconListView& listView);
    virtual double _titleFontSize() const { return 0; }
    // Centres the page control in the 16 points below the pages.
    virtual double _offsetToCenterPageControlInSpaceForPageControl() const;
    // After a new orientation is stored.
    virtual void _orientationDidChange(TKInterfaceOrientation oldOrientation);
    virtual void _layoutSubviews() {}
    // Between the shell's notices that a significant animation begins and ends.
    virtual void _disableUserInteractionBeforeSignificantAnimation() {
        _setScrollingDisabledForReason(true, kSignificantAnimationReason);
    }
    virtual void _enableUserInteractionAfterSignificantAnimation() {
        _setScrollingDisabledForReason(false, kSignificantAnimationReason);
    }
    virtual Rect _frameForScalingView() const { return bounds(); }
    void _updateScalingViewFrame();
    virtual Rect _iconListFrameForPageRectAtIndex(const Rect& pageRect, std::size_t index) const;
    virtual void _updateIconListContainmentAtIndex(const std::shared_ptr<KSIconListView>& listView, std::size_t index);
    virtual void _updateIconListFrames();
    virtual void _updatePageControlToIndex(std::int64_t index);
    virtual void _currentPageIndexDidChange() {}
    virtual void _updateEditingStateAnimated(bool animated);
    virtual void _addIconListView(const std::shared_ptr<KSIconListView>& listView);
    virtual void _removeIconListView(const std::shared_ptr<KSIconListView>& listView);
    std::shared_ptr<KSIconListView> _createIconListViewForList(const std::shared_ptr<KSIconListModel>& list);
    void _setCurrentPageIndexDeferringPageControlUpdate(std::int64_t index, bool defer);

private:
    void _showIconImagesOfListView(KSIconListView& listView, std::size_t fromColumn, std::size_t toColumn,
                                   std::size_t totalColumns, bool allowAnimations);
    void _showVisibleColumnsOfPage(std::int64_t page, std::size_t columns, bool force);
    void _moveCurrentPageIntoRange();
    // Points each visible page's focus guides at the last icon of the page
    // before and the first of the page after; the outer ones lead nowhere.
    void _installFocusGuidesOnVisiblePages();
    void _addIconListViewsForModels(const std::vector<std::shared_ptr<KSIconListModel>>& lists);
    std::shared_ptr<KSIconListView> _iconListViewForList(const KSIconListModel* list) const;
    void _setScrollViewContentOffsetAnimated(const Point& offset, bool animated);
    void _runScrollCompletions();
    // At each end of scrolling while a scroll test runs: times the page
    // moves and scrolls to the next page, or finishes the test.
    void _endScrollingTest();
    bool _scrollViewThinksItsScrolling() const;
    void _purgeListViews();
    void _updateTitleLegibilitySettings();

    std::vector<std::shared_ptr<KSIconListView>> _iconListViews;
    std::set<std::string> _scrollingDisabledReasons;
    std::set<std::string> _pageControlDisabledReasons;
    std::shared_ptr<KSIconListView> _rotatingIconList;
    std::int64_t _minVisibleListViewIndex = 0;
    std::int64_t _maxVisibleListViewIndex = -1;
    std::int64_t _minAnimatingListViewIndex = 0;
    std::int64_t _maxAnimatingListViewIndex = -1;
    std::int64_t _disableUpdatingCurrentIconListCount = 0;
    // The first column of the current page on screen, in one-column-at-a-time mode.
    std::int64_t _firstDisplayedColumnOnCurrentList = 0;
    bool _isScalingViewBorrowed = false;
    std::shared_ptr<KSIconViewMap> _viewMap;
    std::shared_ptr<const KSIconLayoutOverrideStrategy> _iconLayoutOverrideStrategy;
    // The current scroll's frames, timed while debug logging is on, logged when it ends.
    std::vector<std::string> _scrollFrames;
    std::uint32_t _scrollFrameCount = 0;
    std::uint64_t _ignoreScrollingDidEndNotificationsCount = 0;
    std::vector<Completion> _scrollCompletionBlocks;
    std::vector<std::function<void()>> _rotationCompletionBlocks;
    std::shared_ptr<KSIconListPageControl> _pageControl;
    std::shared_ptr<TKScrollView> _scrollView;
    std::shared_ptr<TKView> _scalingView;
    std::shared_ptr<KSFolderTitleTextField> _titleTextField;
    std::shared_ptr<TKGestureRecognizer> _swipeToCancelReachability;
    std::shared_ptr<TKGestureRecognizer> _swipeToRevealNotificationCenter;
    std::shared_ptr<TKGestureRecognizer> _tapToCancelReachability;
    bool _isEditing = false;
    bool _isScrolling = false;
    bool _rotating = false;
    std::int64_t _currentPageIndex = kNoPage;
    double _statusBarHeight = 0;
    std::weak_ptr<KSFolderViewDelegate> _delegate;
    std::shared_ptr<KSFolder> _folder;
    TKInterfaceOrientation _orientation;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::shared_ptr<const TKLegibilitySettings> _accessibilityLegibilitySettings;
    TKInterfaceOrientation _animatingToOrientation = TKInterfaceOrientation::Unknown;
    EdgeInsets _reachabilityStatusBarEdgeInsets;

    friend class KSFolderViewTestApi;
    void _setPageControlDisabledForReason(bool disabled, const std::string& reason);
    // Trimmed of spaces: a name left empty keeps the folder's current one.
    void _setFolderName(const std::string& name);
    Size _scrollViewContentSize() const;
};
