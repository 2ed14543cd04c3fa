#pragma once

#include "search/KSSearchEtceteraModes.h"

#include "widgets/WGWidgetGroupViewControllerDelegate.h"

#include "graphics/Geometry.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class KSSearchEtceteraNavigationController;
class KSSearchEtceteraTodayLayoutContentView;
class KSViewControllerTransitionContext;
class TKScrollView;
class TKView;
class WGWidgetGroupViewController;

// What the today list's half of the shared search and today controller needs
// of the controller itself.
class KSSearchEtceteraTodayListControllerHost {
public:
    virtual ~KSSearchEtceteraTodayListControllerHost() = default;

    virtual KSSearchEtceteraStyle currentStyle() const = 0;
    virtual KSSearchEtceteraViewControllerModes currentMode() const = 0;
    // The mode change under way, nullptr when none.
    virtual std::shared_ptr<KSViewControllerTransitionContext> currentTransition() const = 0;
    // Moves the interactive transition into search to `percentComplete`.
    virtual void updateInteractiveTransitionToSearch(double percentComplete) = 0;
    // Starts the interactive transition into search.
    virtual void enterQuesaInteractively() = 0;
    // The pull was pushed back: the dismissal reason becomes "swipe up", the
    // transition no longer counts as interactive into search, and the current
    // transition is cancelled (cancelInteractiveTransition).
    virtual void notePullToSearchCancelled() = 0;

    virtual std::shared_ptr<WGWidgetGroupViewController> todayViewController() const = 0;
    virtual std::shared_ptr<KSSearchEtceteraTodayLayoutContentView> todayPage() const = 0;
    // The view the pages are laid out in.
    virtual std::shared_ptr<TKView> layoutView() const = 0;
    virtual std::shared_ptr<KSSearchEtceteraNavigationController> navigationController() const = 0;
    // The interface idiom is the tablet's.
    virtual bool runningOnPad() const = 0;
    // The weather widget's today view shows.
    virtual bool isWeatherTodayViewVisible() const = 0;
};

// The shared controller's half that answers the today list: the list's scroll
// views pull down into search (past a threshold, driving the interactive
// transition, which finishes when scrolling ends in the search header and is
// cancelled when the list is pushed back to its top), keep their insets and
// resting offsets, and move the weather widget and date header along. Each
// scroll-view call is then passed to the host's own widget-group delegate.
// Not on a tablet and not under the notification-centre style. Main thread.
class KSSearchEtceteraTodayListController final : public WGWidgetGroupViewControllerDelegate {
public:
    // Added to the list's top inset while the pull into search runs.
    static constexpr double kSearchHeaderHeight = 188;
    // How far past its top the list is pulled before the transition starts.
    static constexpr double kPullThreshold = 47;
    static constexpr double kFullPullDistance = kSearchHeaderHeight - kPullThreshold;
    // The dismissal reason of a pull pushed back up ("swipe up").
    static constexpr KSSearchDismissalReason kSwipeUpDismissalReason = 3;
    static constexpr const char* kOrientationLockReason = "KSLockOrientationForQuesa";

    explicit KSSearchEtceteraTodayListController(std::weak_ptr<KSSearchEtceteraTodayListControllerHost> host);

    // Held weakly; hears the list's scroll-view calls after this controller.
    std::shared_ptr<WGWidgetGroupViewControllerDelegate> widgetGroupDelegate() const {
        return _widgetGroupDelegate.lock();
    }
    void setWidgetGroupDelegate(const std::shared_ptr<WGWidgetGroupViewControllerDelegate>& delegate) {
        _widgetGroupDelegate = delegate;
    }

    bool pullToSearchPossible() const { return _pullToSearchPossible; }
    bool pullToSearchRecognizing() const { return _pullToSearchRecognizing; }

    // The major list's top inset plus its offset: under 141 as the pull starts.
    double pullDownSearchGestureYOffset() const;
    // 0 as the pull into search starts, 1 at the full pull distance.
    double pullDownSearchGesturePercentComplete() const;
    bool pullDownSearchGestureDraggingFromTopOfScrollView(const TKScrollView& scrollView);

    bool widgetsBlurContent() const { return _widgetsBlurContent; }
    void setWidgetsBlurContent(bool blur);

    // Interaction with the navigation controller's view stays off while any
    // reason holds it off.
    void setUserInteractionDisabledForReason(bool disabled, const std::string& reason);
    const std::set<std::string>& userInteractionDisabledReasons() const { return _userInteractionDisabledReasons; }

    // Puts the list back after a pull that left for a mode other than search.
    void restoreTodayListAfterPullAnimated(bool animated);
    // The today page's insets, then the weather and date offsets of both lists.
    void updateTodayViewContentInsets();
    // The tank window moved by `offsetX` from its place: the navigation bar
    // follows, and shows its rounded corner once the window is past its place.
    void updateSearchViewControllerForIsolationTankOffsetX(double offsetX, bool rightToLeft);

    // Rotation stays locked while search is presented; turning the lock on is
    // refused (and logged) unless the navigation controller is appearing or
    // appeared and the screen is on.
    void setOrientationLockOverrideForSearch(bool enabled);

    // WGWidgetGroupViewControllerDelegate
    EdgeInsets widgetListViewEdgeInsetsIncludingSearchHeader(bool includingSearchHeader) override;
    std::shared_ptr<Object>
    materialSettingsForWidgetGroupViewController(const std::shared_ptr<WGWidgetGroupViewController>& controller) override;
    std::vector<std::string>
    additionalBundleIdentifiersForAttribution(const std::shared_ptr<WGWidgetGroupViewController>& controller) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<TKScrollView>& scrollView,
                                                                  const Point& velocity,
                                                                  Point* targetContentOffset) override;
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<TKScrollView>& scrollView,
                                                bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<TKScrollView>& scrollView) override;

private:
    bool _pullToSearchAllowed(const KSSearchEtceteraTodayListControllerHost& host) const;
    std::shared_ptr<TKScrollView> _majorScrollView() const;
    void _setSeparatorAllowed(bool allowed) const;
    void handleDraggingWillEndWithTargetContentOffsetForScrollView(Point* targetContentOffset,
                                                                   const std::shared_ptr<TKScrollView>& scrollView);
    void handleScrollingEnded(const std::shared_ptr<TKScrollView>& scrollView);

    std::weak_ptr<KSSearchEtceteraTodayListControllerHost> _host;
    std::weak_ptr<WGWidgetGroupViewControllerDelegate> _widgetGroupDelegate;
    bool _pullToSearchPossible = false;
    bool _pullToSearchRecognizing = false;
    bool _scrollViewContentOffsetDirty = false;
    bool _enteringSearchInteractively = false;
    Point _scrollViewLastContentOffset;
    std::set<std::string> _userInteractionDisabledReasons;
    bool _widgetsBlurContent = false;

    void _updateWeatherAndDateViewOffsetsForScrollView(const std::shared_ptr<TKScrollView>& scrollView);
};
