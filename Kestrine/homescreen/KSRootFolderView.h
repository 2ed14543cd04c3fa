#pragma once

#include "homescreen/KSFolderView.h"
#include "homescreen/KSFramewiseInteractiveTransitionAnimator.h"
#include "search/KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate.h"
#include "search/KSSearchGestureObserver.h"
#include "workspace/KSViewControllerTransitionContextDelegate.h"

#include "toolkit/TKSettingsKeyObserver.h"

#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>

class TKLabel;

class KSDockIconListView;
class KSFParallaxSettings;
class KSDockView;
class KSHomeScreenPullDownSearchViewController;
class KSHomeScreenSearchableTodayViewController;
class KSMinusPageStepper;
class KSPercentPassthroughInteractiveTransition;
class KSRootFolder;
class KSRootFolderLayoutWrapperView;
class KSSearchBackdropView;
class KSSearchBlurEffectView;
class KSViewControllerTransitionContext;

// The view of the home screen's root folder: the pages with their page
// control over the dock, all inside the scaling view. It also shows the
// shared search and today controller twice: as pull-down search, which the
// shared search gesture pulls down over the pages, and as the today page,
// page -1 left of the first page, reached by scrolling. Each comes and goes
// as an interactive transition that follows the finger. The pages slide a
// little with the device's tilt, by the tunable icon-list parallax settings.
// Main thread only.
class KSRootFolderView final : public KSFolderView,
                               public TKSettingsKeyObserver,
                               public KSSearchGestureObserver,
                               public KSViewControllerTransitionContextDelegate,
                               public KSFramewiseInteractiveTransitionAnimatorDelegate,
                               public KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate {
public:
    static constexpr const char* kShowingSearchableTodayViewReason = "KSRootFolderShowingSearchableTodayViewReason";
    static constexpr const char* kIsCurrentlyScrollingReason = "KSRootFolderIsCurrentlyScrollingReason";
    static constexpr const char* kQuesaWillAppearNotification = "KSQuesaWillAppearInHomeScreenViewNotification";
    static constexpr const char* kQuesaWillDismissNotification = "KSQuesaWillDismissInHomeScreenViewNotification";
    static constexpr const char* kQuesaDidAppearNotification = "KSQuesaDidAppearInHomeScreenViewNotification";
    static constexpr const char* kQuesaDidDismissNotification = "KSQuesaDidDismissInHomeScreenViewNotification";
    // The performance tests of the today page: scrolling to it, and back.
    static constexpr const char* kSwipeLeftToTodayViewTestName = "HomeScreenSwipeLeftToTodayView";
    static constexpr const char* kSwipeRightFromTodayViewTestName = "HomeScreenSwipeRightFromTodayView";

    KSRootFolderView(std::shared_ptr<KSRootFolder> folder, TKInterfaceOrientation orientation,
                     std::shared_ptr<KSIconViewMap> viewMap);
    ~KSRootFolderView() override;
    // Builds the pages and the dock. A view for a snapshot (the wallpaper
    // settings' still picture of the home screen) has no search or today
    // pieces: it neither observes nor aims the shared search gesture, which
    // stays the live home screen's, and its dock draws a still background.
    void _setUpRootFolderView(bool forSnapshot);

    const std::shared_ptr<KSDockView>& dockView() const { return _dockView; }
    // Lends the dock out (a rotation carries it in a window of its own); while
    // it is borrowed, layout and orientation changes leave it alone.
    std::shared_ptr<KSDockView> borrowDockView();
    // Takes the dock back into the pages' view, turned and placed for now.
    void returnDockView();
    bool isDockViewBorrowed() const { return _dockViewBorrowed; }
    std::shared_ptr<KSDockIconListView> dockListView() const;
    // The edge the dock sits on (the rectangle-edge bits: 1 top, 2 left, 4 bottom, 8 right); bottom at first.
    std::uint64_t dockEdge() const { return _dockEdge; }
    void setDockEdge(std::uint64_t edge);
    // Where the dock goes: a strip of its height along its edge.
    Rect effectiveDockFrame() const;
    // The page control, centred in the room below the pages; it keeps its
    // place as search pulls the pages down and clears a side dock.
    Rect effectivePageControlFrame() const;
    // The status-bar insets a dock on `edge` takes at how far the today page has pushed it off screen.
    EdgeInsets statusBarInsetsForDockEdge(std::uint64_t edge) const {
        return _statusBarInsetsForDockEdgeDockOffscreenPercentage(edge, _searchableTodayViewDockOffscreenProgress());
    }
    void layoutDockView();

    // The dock's list turns with the pages.
    void setOrientation(TKInterfaceOrientation orientation) override;
    // The dock's list takes this view's orientation and lays out its icons now.
    void updateDockViewOrientation();
    // The dock's icons are laid out again with the pages, once the dock has its new frame.
    void setNeedsLayout() override;

    // The dock's list where the dock is, else the current page's.
    std::shared_ptr<KSIconListView> iconListViewAtPoint(const Point& point) const override;
    void resetIconListViews() override;
    void tearDownListViews() override;
    void layoutIconListsDominoForceRelayout(double duration, bool domino, bool force) override;
    // The dock's list answers the dock's list index.
    std::shared_ptr<KSIconListView> iconListViewAtIndex(std::size_t index) const override;
    // Pull-down search stays in front of the returned pages.
    void returnScalingView() override;
    // The dock fades with the pages.
    void setContentAlpha(double alpha) override;
    // The idle text hides while a transition runs.
    void prepareForTransition() override;
    void cleanUpAfterTransition() override;
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) override;
    // The pages never shrink into an icon.
    void fadeContentForMinificationFraction(double fraction) override;
    std::shared_ptr<TKView> hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;

    // While a reason is held the dock follows the fraction set from outside
    // (0 shown, 1 off screen); without one the fraction is ignored.
    void beginAnimatingDockOffscreenFractionForReason(const std::string& reason);
    void setDockOffscreenFraction(double fraction);
    void endAnimatingDockOffscreenFractionForReason(const std::string& reason);

    // --- Pull-down search and the today page
    const std::shared_ptr<KSHomeScreenPullDownSearchViewController>& pullDownSearchViewController() const {
        return _pullDownSearchViewController;
    }
    const std::shared_ptr<KSHomeScreenSearchableTodayViewController>& searchableTodayViewController() const {
        return _searchableTodayViewController;
    }
    bool isPullDownSearchVisible() const;
    bool isPullDownSearchVisibleOrTransitioning() const;
    bool isSearchableTodayViewVisible() const;
    // Also moves the search and today pages down by what a taller bar adds.
    void setStatusBarHeight(double height) override;
    // The status bar's height, and 20 points more while the idle text shows.
    double effectiveStatusBarHeight() const;
    // A line above the pages (a carrier's message); text of only white space
    // counts as none. It fades in and out, and the pages move with it.
    void setIdleText(const std::optional<std::string>& text);
    const std::shared_ptr<TKLabel>& _idleTextLabel() const { return _idleTextView; }
    // Reachability moves the pages down by a share of the window's height.
    double reachabilityYOffset() const override { return _layingOutForReachability ? _reachabilityYOffset : 0; }
    void handleReachabilityActivatedAnimatedCompletion(bool activated, bool animated,
                                                       std::function<void()> completion) override;
    // Only while search is not being pulled.
    void handleCancelReachabilityGesture() override;
    // Reachability's start reaches pull-down search while it shows; its end always does.
    void handleReachabilityModeActivated();
    void handleReachabilityModeDeactivated();
    // The status-bar insets a dock along the left or right edge takes, at how far it is off screen.
    static EdgeInsets _statusBarInsetsForDockEdgeDockOffscreenPercentage(std::uint64_t edge, double percentage);
    void layoutSearchableViews();
    bool isQuesaTransitioningFromBreadcrumb() const { return _quesaTransitioningFromBreadcrumb; }
    void setQuesaTransitioningFromBreadcrumb(bool fromBreadcrumb) { _quesaTransitioningFromBreadcrumb = fromBreadcrumb; }
    const std::shared_ptr<KSViewControllerTransitionContext>& _currentPullDownTransition() const {
        return _pullDownTransition;
    }
    const std::shared_ptr<KSViewControllerTransitionContext>& _currentSlideOverTransition() const {
        return _slideOverTransition;
    }
    const std::shared_ptr<KSSearchBlurEffectView>& searchBlurEffectView() const { return _searchBlurEffectView; }
    const std::shared_ptr<KSRootFolderLayoutWrapperView>& _searchPulldownWrapper() const {
        return _searchPulldownWrapperView;
    }
    const std::shared_ptr<KSRootFolderLayoutWrapperView>& _searchableTodayWrapper() const {
        return _searchableTodayWrapperView;
    }

    // --- KSFolderView: the today page is page -1
    std::int64_t _minusPageCount() const override;
    // Not while search is pulled down over the pages.
    bool _updatesWallpaperRelativeCenter() const override {
        return KSFolderView::_updatesWallpaperRelativeCenter() && !_currentPullDownTransition();
    }
    double _scrollOffsetForPageAtIndex(std::int64_t index) const override;
    // While a side-dock device turns right to left, the width the pages will have when it has turned.
    double _pageWidth() const override;
    bool setCurrentPageIndexAnimatedCompletion(std::int64_t index, bool animated, Completion completion) override;
    void setScrolling(bool scrolling) override;
    using KSFolderView::updateIconListIndexAndVisibility;
    void updateIconListIndexAndVisibility(bool force) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<TKScrollView>& scrollView,
                                                bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<TKScrollView>& scrollView) override;
    // After the base: a current page left on the today page that does not show goes back to page 0.
    void iconScrollViewDidCancelTouchTracking(KSIconScrollView& scrollView) override;

    // --- KSSearchGestureObserver
    void searchGestureStartedShowing(KSSearchGesture& gesture, bool showing) override;
    void searchGestureChangedPercentComplete(KSSearchGesture& gesture, double percentComplete) override;
    void searchGestureCompletedShowing(KSSearchGesture& gesture, bool showing) override;
    void searchGestureResetAnimated(KSSearchGesture& gesture, bool animated) override;

    // --- KSViewControllerTransitionContextDelegate
    void transitionWillBegin(const std::shared_ptr<KSViewControllerTransitionContext>& context) override;
    void transitionDidBegin(const std::shared_ptr<KSViewControllerTransitionContext>& context) override;
    void transitionWillReverse(const std::shared_ptr<KSViewControllerTransitionContext>& context) override;
    void transitionDidReverse(const std::shared_ptr<KSViewControllerTransitionContext>& context) override;
    void transitionWillFinish(const std::shared_ptr<KSViewControllerTransitionContext>& context) override;
    void transitionDidFinish(const std::shared_ptr<KSViewControllerTransitionContext>& context) override;

    // --- KSFramewiseInteractiveTransitionAnimatorDelegate
    void transitionContextUpdateTransitionProgress(const std::shared_ptr<TKViewControllerContextTransitioning>& context,
                                                   double percentComplete) override;

    // --- KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate (the today host's)
    void searchEtceteraViewControllerWillChangeToModeAnimated(KSSearchEtceteraMultiplexingViewController& host,
                                                              KSSearchEtceteraViewControllerModes mode,
                                                              bool animated) override;
    void searchEtceteraViewControllerDidChangeToModeAnimated(KSSearchEtceteraMultiplexingViewController& host,
                                                             KSSearchEtceteraViewControllerModes mode,
                                                             bool animated) override;
    bool searchEtceteraViewControllerShouldPresentSearchFromSource(KSSearchEtceteraMultiplexingViewController& host,
                                                                   KSSearchPresentationSource source) override;
    bool searchEtceteraViewControllerShouldDelaySearchWillDismissWithReason(
        KSSearchEtceteraMultiplexingViewController& host, KSSearchDismissalReason reason) override;

    // --- Parallax of the pages
    // The icon-list parallax settings the pages slide by; the quick-action
    // menu borrows them.
    const std::shared_ptr<KSFParallaxSettings>& parallaxSettings() const { return _parallaxSettings; }
    // The pages stand still while any reason holds their parallax off, and
    // slide again when the last reason goes.
    void _setParallaxDisabledForReason(bool disabled, const std::string& reason);
    bool isParallaxDisabled() const { return !_parallaxDisabledReasons.empty(); }
    // --- TKSettingsKeyObserver: a change of the parallax settings reaches the pages at once.
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) override;

protected:
    void _layoutSubviews() override;
    // Search is not pulled during a significant animation either.
    void _disableUserInteractionBeforeSignificantAnimation() override;
    void _enableUserInteractionAfterSignificantAnimation() override;
    void _updateEditingStateAnimated(bool animated) override;
    void _currentPageIndexDidChange() override;

private:
    static constexpr double kIdleTextHeight = 20;
    // The room between the pages and the dock where the page control stands.
    static constexpr double kPageControlSpace = 16;
    static constexpr double kIdleTextFadeDuration = 0.3;
    std::shared_ptr<TKLabel> _idleTextView;
    bool _layingOutForReachability = false;
    double _reachabilityYOffset = 0;
    static constexpr double kNotTracked = std::numeric_limits<double>::max();

    void _setDockOffscreenFraction(double fraction);
    void _setUpParallax();
    void _configureParallax();
    // The parallax settings applied with no slide at all.
    void _removeParallax();
    // Reachability waits while the pages scroll.
    static void _setReachabilityTemporarilyDisabled(bool disabled);
    void _setUpSearchableViews();
    Rect _baseScrollViewFrame() const { return _scrollViewFrameForDockEdge(_dockEdge); }
    // The today page's performance test a transition of the today controller acts out.
    static const char* _todayTestNameForPresenting(bool presenting);
    void _kickoffTransition(const std::shared_ptr<TKViewController>& viewController, bool presenting, bool animated);
    void _animateViewsForPullingToSearchWithPercent(double percent);
    // Hands the insets of the dock's edge at `percentage` to the status bar (the home screen's layout layer).
    void _updateStatusBarInsetsToPercent(double percentage);
    void _animateViewsForScrollingToSearchableTodayViewWithPercent(double percent);
    void _captureInitialSearchScrollTrackingState();
    // The distance over which a drag from the tracked start brings the today page fully in.
    double _searchableTodaySlideLength() const;
    void _resetSearchScrollTrackingState();
    void _cleanUpAfterScrolling();
    void _startSearchableTodayTransitionIfNeeded(bool animated);
    // The today host enters or leaves search while the today page shows: the blur behind it and who scrolls first follow.
    void _updateSearchableTodayViewForSearching(KSSearchEtceteraMultiplexingViewController& host, bool searching);

    std::shared_ptr<KSDockView> _dockView;
    bool _dockViewBorrowed = false;
    std::uint64_t _dockEdge = 4;
    std::set<std::string> _dockOffscreenProgressSettingReasons;
    // Read only through _searchableTodayViewDockOffscreenProgress.
    double _doNotUseThisDirectlyPlease_dockOffscreenProgress = 0;
    std::shared_ptr<KSFParallaxSettings> _parallaxSettings;
    std::set<std::string> _parallaxDisabledReasons;

    std::shared_ptr<KSRootFolderLayoutWrapperView> _searchPulldownWrapperView;
    std::shared_ptr<KSRootFolderLayoutWrapperView> _searchableTodayWrapperView;
    std::shared_ptr<KSSearchBlurEffectView> _searchBlurEffectView;
    std::shared_ptr<KSSearchBackdropView> _searchBackdropView;
    std::shared_ptr<KSMinusPageStepper> _minusPageAnimationStepper;
    // Tracking of a scroll towards or away from the today page.
    double _baseOffsetForDeterminingScrollToSearchThreshold = kNotTracked;
    Point _contentOffsetWhenScrollToSearchBeganDragging{kNotTracked, kNotTracked};
    std::int64_t _currentPageIndexWhenScrollToSearchBeganDragging = kNoPage;
    double _dockListHeightWhenScrollToSearchBeganDragging = kNotTracked;
    double _pageWidthWhenScrollToSearchBeganDragging = kNotTracked;
    bool _retryingAutoScrollToSearchDueToUnexpectedContentOffset = false;
    bool _scrollToSearchIsDraggingOrAnimating = false;
    bool _scrollToSearchIsBeingPresentedOrDismissedAutomatically = false;
    bool _searchWasVisibleWhenScrollToSearchBeganDragging = false;
    std::int64_t _targetPageIndexForAutoScrollToSearch = kNoPage;
    std::shared_ptr<KSHomeScreenPullDownSearchViewController> _pullDownSearchViewController;
    std::shared_ptr<KSHomeScreenSearchableTodayViewController> _searchableTodayViewController;
    std::shared_ptr<KSViewControllerTransitionContext> _pullDownTransition;
    std::shared_ptr<KSFramewiseInteractiveTransitionAnimator> _pullDownAnimator;
    std::shared_ptr<KSPercentPassthroughInteractiveTransition> _pullDownInteractor;
    std::shared_ptr<KSViewControllerTransitionContext> _slideOverTransition;
    std::shared_ptr<KSFramewiseInteractiveTransitionAnimator> _slideOverAnimator;
    std::shared_ptr<KSPercentPassthroughInteractiveTransition> _slideOverInteractor;
    bool _quesaTransitioningFromBreadcrumb = false;

    friend class KSRootFolderViewTestApi;
    // Where the pages go with the dock on `edge`: the room the status bar
    // and the dock leave, less the 16 points below them where the page
    // control stands; lower by the reachability offset while it is active.
    Rect _scrollViewFrameForDockEdge(std::uint64_t edge) const;
    // A dock on the right is always in front of the pages; on the left or at
    // the bottom it is too, except while the today page slides; otherwise
    // the pages are in front.
    void _updateDockViewZOrdering();
    // 0 hidden, 1 shown, in between while its transition runs.
    double _pullDownSearchVisibilityProgress() const;
    double _searchableTodayViewVisibilityProgress() const;
    // How far a side dock is off screen as the today page comes: 1 while
    // it shows, the dragged share of the dock's width while it comes or
    // goes, else 0. A bottom dock stays (0).
    double _searchableTodayViewDockOffscreenProgress() const;
    double _offsetForSearchableTodayViewPage() const;
};
