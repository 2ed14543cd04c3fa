#pragma once

#include "search/KSSearchEtceteraIsolatedViewControllerAppearanceDelegate.h"
#include "search/KSSearchEtceteraLayoutViewDelegate.h"
#include "search/KSSearchEtceteraModes.h"
#include "search/KSSearchEtceteraTodayListController.h"
#include "workspace/KSViewControllerTransitionContextDelegate.h"

#include "searchui/QSUISearchViewControllerDelegate.h"
#include "toolkit/TKViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KSSearchApplicationsDataSource;
class KSSearchEtceteraDateViewController;
class KSSearchEtceteraLayoutView;
class KSSearchEtceteraNavigationController;
class KSSearchEtceteraIsolatedViewControllerAnimatedTransitioning;
class KSViewControllerTransitionContext;
class Notification;
class QSUISearchViewController;
class SystemNotificationCenter;
class WGWeatherWidgetViewController;
class WGWidgetGroupViewController;
class TKScrollView;
class WGWidgetGroupViewControllerDelegate;

// The one view controller of the process that shows search, the today
// widgets and the notification list, each child on its own page of a
// KSSearchEtceteraLayoutView. The search hosts borrow it in turn: the host
// that has it becomes its delegates and gives it a style. It changes mode as
// a view-controller transition (into and out of search) or by the user's
// paging (between today and notifications), telling its delegate will,
// changing and did, forwarding appearance to the children whose pages come
// and go, and telling the search child of its presentation and dismissal.
// The search child types into the search field of the navigation bar above
// it and finds the home screen's applications, a tap on a result opening it.
// A tap on the status bar scrolls the current page's list to its top.
// Made on first use, never destroyed. Main thread only.
class KSSearchEtceteraIsolatedViewController final : public TKViewController,
                                                     public KSViewControllerTransitionContextDelegate,
                                                     public KSSearchEtceteraLayoutViewDelegate,
                                                     public QSUISearchViewControllerDelegate,
                                                     public KSSearchEtceteraTodayListControllerHost {
public:
    using Completion = std::function<void(bool finished)>;
    using Animations = std::function<void()>;
    static std::shared_ptr<KSSearchEtceteraIsolatedViewController> create();
    KSSearchEtceteraIsolatedViewController();
    ~KSSearchEtceteraIsolatedViewController() override;

    // --- Modes and style
    KSSearchEtceteraViewControllerModes currentMode() const override { return _currentMode; }
    // Not animated, not interactive.
    void setCurrentMode(KSSearchEtceteraViewControllerModes mode);
    KSSearchEtceteraViewControllerModes supportedModes() const { return _supportedModes; }
    KSSearchEtceteraStyle currentStyle() const override { return _currentStyle; }
    void setCurrentStyle(KSSearchEtceteraStyle style);
    // The layout view (loads the view).
    std::shared_ptr<KSSearchEtceteraLayoutView> contentView();
    std::shared_ptr<TKViewController> viewControllerForMode(KSSearchEtceteraViewControllerModes mode) const;
    bool isShowingQuesa() const { return _currentMode == KSSearchEtceteraViewControllerModeSearch; }
    bool isTransitioningToQuesa() const { return _transitioningToMode == KSSearchEtceteraViewControllerModeSearch; }
    bool isTransitioningFromQuesa() const {
        return _transitioningFromMode == KSSearchEtceteraViewControllerModeSearch;
    }
    bool isTransitioning() const;

    // --- Delegates (weak)
    std::shared_ptr<KSSearchEtceteraIsolatedViewControllerAppearanceDelegate> delegate() const {
        return _delegate.lock();
    }
    void setDelegate(const std::shared_ptr<KSSearchEtceteraIsolatedViewControllerAppearanceDelegate>& delegate);
    std::shared_ptr<QSUISearchViewControllerDelegate> searchDelegate() const { return _searchDelegate.lock(); }
    void setSearchDelegate(const std::shared_ptr<QSUISearchViewControllerDelegate>& delegate) {
        _searchDelegate = delegate;
    }
    std::shared_ptr<WGWidgetGroupViewControllerDelegate> widgetGroupDelegate() const;
    void setWidgetGroupDelegate(const std::shared_ptr<WGWidgetGroupViewControllerDelegate>& delegate);

    // --- Sources and reasons (-1: the default)
    KSSearchPresentationSource searchViewPresentationSourceForNextTransition() const {
        return _searchViewPresentationSourceForNextTransition;
    }
    void setSearchViewPresentationSourceForNextTransition(KSSearchPresentationSource source) {
        _searchViewPresentationSourceForNextTransition = source;
    }
    KSSearchDismissalReason searchViewDismissalReasonForNextTransition() const {
        return _searchViewDismissalReasonForNextTransition;
    }
    void setSearchViewDismissalReasonForNextTransition(KSSearchDismissalReason reason) {
        _searchViewDismissalReasonForNextTransition = reason;
    }
    KSSearchEtceteraViewControllerModes defaultMode() const { return _defaultMode; }
    void setDefaultMode(KSSearchEtceteraViewControllerModes mode) { _defaultMode = mode; }
    KSSearchPresentationSource defaultSearchViewPresentationSource() const {
        return _defaultSearchViewPresentationSource;
    }
    void setDefaultSearchViewPresentationSource(KSSearchPresentationSource source) {
        _defaultSearchViewPresentationSource = source;
    }
    KSSearchDismissalReason defaultSearchViewDismissalReason() const { return _defaultSearchViewDismissalReason; }
    void setDefaultSearchViewDismissalReason(KSSearchDismissalReason reason) {
        _defaultSearchViewDismissalReason = reason;
    }
    KSSearchPresentationSource lastPresentationSource() const { return _lastPresentationSource; }
    bool widgetsBlurContent() const;
    void setWidgetsBlurContent(bool blur);
    bool searchControllerRequestedReset() const { return _searchControllerRequestedReset; }
    bool transitionedToSearchInteractively() const { return _transitionedToSearchInteractively; }

    // --- Search
    // Leaves search (reason 0) through the search delegate, or the next time
    // the controller is about to appear when there is none.
    void resetSearchView();
    void dismissSearchViewWithReason(std::int64_t reason) override;
    void searchFieldDidFocus() override;
    // Passes the result on to the search delegate, then opens its URL.
    void searchViewDidSelectResultWithURL(const std::string& url) override;
    void enterQuesaAnimatedCompletion(bool animated, Completion completion);
    void enterQuesaAnimatedAnimationBeganCompletion(bool animated, Animations animationBegan, Completion completion);
    void enterQuesaInteractively() override;
    void exitQuesaForReason(KSSearchDismissalReason reason);
    void exitQuesaForReasonAnimatedCompletion(KSSearchDismissalReason reason, bool animated, Completion completion);
    void exitQuesaForReasonAnimatedAnimationBeganCompletion(KSSearchDismissalReason reason, bool animated,
                                                             Animations animationBegan,
                                                             Completion completion);

    // --- Children
    std::shared_ptr<WGWidgetGroupViewController> _todayViewController() const { return _todayChild; }
    std::shared_ptr<QSUISearchViewController> _searchViewController() const { return _searchChild; }
    std::shared_ptr<TKViewController> _notificationListContainerViewController() const { return _notificationChild; }
    std::shared_ptr<KSSearchEtceteraDateViewController> _dateViewController() const { return _dateChild; }
    // On a tablet, the weather widget beside the today list.
    std::shared_ptr<WGWeatherWidgetViewController> _weatherViewController() const { return _weatherChild; }
    void _setNotificationViewController(const std::shared_ptr<TKViewController>& child);
    // Called by the host when it gives the controller up.
    void _willDeactivateHosting();
    void setUserInteractionDisabledForReason(bool disabled, const std::string& reason);
    // Sent by the navigation controller once it has disappeared.
    void containingNavigationControllerDidDisappear();
    const std::shared_ptr<KSSearchEtceteraTodayListController>& todayListController() const {
        return _todayListController;
    }

    // --- The toolkit's view controller
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    // A change of size that changes the date header's form (two lines or
    // one) cross-dissolves the header to it over the change's duration.
    void viewWillTransitionToSizeWithTransitionCoordinator(
        const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) override;
    // Follows where the tank window shows: observes its rectangle notice from the new window.
    void _viewDidMoveToWindow() override;

    // --- KSViewControllerTransitionContextDelegate
    void transitionWillBegin(const std::shared_ptr<KSViewControllerTransitionContext>& context) override;
    void transitionDidReverse(const std::shared_ptr<KSViewControllerTransitionContext>& context) override;
    void transitionWillFinish(const std::shared_ptr<KSViewControllerTransitionContext>& context) override;
    void transitionDidFinish(const std::shared_ptr<KSViewControllerTransitionContext>& context) override;

    // --- KSSearchEtceteraLayoutViewDelegate
    void searchEtceteraLayoutViewWillChangeToMode(KSSearchEtceteraLayoutView&,
                                                  KSSearchEtceteraViewControllerModes mode) override;
    void searchEtceteraLayoutViewDidChangeToMode(KSSearchEtceteraLayoutView&,
                                                 KSSearchEtceteraViewControllerModes mode) override;

    // --- KSSearchEtceteraTodayListControllerHost
    std::shared_ptr<KSViewControllerTransitionContext> currentTransition() const override { return _currentTransition; }
    void updateInteractiveTransitionToSearch(double percentComplete) override;
    void notePullToSearchCancelled() override;
    std::shared_ptr<WGWidgetGroupViewController> todayViewController() const override { return _todayChild; }
    std::shared_ptr<KSSearchEtceteraTodayLayoutContentView> todayPage() const override;
    std::shared_ptr<TKView> layoutView() const override;
    std::shared_ptr<KSSearchEtceteraNavigationController> navigationController() const override;
    bool runningOnPad() const override { return _runningOnPad; }
    bool isWeatherTodayViewVisible() const override;

private:
    void _installChild(std::shared_ptr<TKViewController> previous, const std::shared_ptr<TKViewController>& child,
                       const std::function<void()>& detachPrevious, const std::function<void()>& attachChild);
    void _createMultiplexedChildViewControllers();
    // What the navigation controller is doing to the search child while it
    // appears or disappears: popping back to it or pushing over it, which
    // presents or dismisses nothing. Kept from a child's will-appear or
    // will-disappear until its did-appear or did-disappear.
    void _captureStateForNavigationControllerTransitionTo(const std::shared_ptr<TKViewController>& child);
    void _resetStateForNavigationControllerTransitionTo(const std::shared_ptr<TKViewController>& child);
    // The weather widget lives on tablets, in the styles that show it.
    bool _deviceSupportsWeatherDisplay() const { return _runningOnPad; }
    bool _shouldNotifyWeatherWidgetForAppearanceChanges() const;
    // The widget came on screen or left it: the today list looks again at what it shows.
    void _weatherWidgetVisibilityChanged();
    void _updateTodayViewAppearanceForCurrentStyle();
    void _updateAccessoryLegibility();
    void updateTodayViewContentInsets();
    void _updateAlternateDateLabel();
    void _cleanupTransitionStateTracking();
    // Whether the running transition goes from the today child to the search child.
    bool _isTransitionFromTodayToSearch() const;
    void _trackChangeToMode(KSSearchEtceteraViewControllerModes mode);
    std::shared_ptr<KSSearchEtceteraIsolatedViewControllerAnimatedTransitioning> _animatorForChange(bool interactive);

    void _willChangeToModeAnimated(KSSearchEtceteraViewControllerModes mode, bool animated);
    void _setModeAnimated(KSSearchEtceteraViewControllerModes mode, bool animated);
    void _didChangeToModeAnimated(KSSearchEtceteraViewControllerModes mode, bool animated);
    void _propagateLifecycleMethodsOnWillChangeToModeAnimated(bool animated);
    void _propagateLifecycleMethodsOnDidChangeToModeAnimated(bool animated);
    void _propagateLifecycleMethodsOnWillChangeToModeAnimatedReverse(bool animated, bool reverse);
    void _propagateLifecycleMethodsOnDidChangeToModeAnimatedReverse(bool animated, bool reverse);
    std::vector<std::shared_ptr<TKViewController>> _eligibleContainedViewControllers() const;
    void _containedViewControllerWillAppear(const std::shared_ptr<TKViewController>& child, bool animated);
    void _containedViewControllerDidAppear(const std::shared_ptr<TKViewController>& child, bool animated);
    void _containedViewControllerWillDisappear(const std::shared_ptr<TKViewController>& child, bool animated);
    void _containedViewControllerDidDisappear(const std::shared_ptr<TKViewController>& child, bool animated);
    KSSearchPresentationSource _presentationSourceForThisTransition() const;
    KSSearchDismissalReason _dismissalReasonForThisTransition() const;
    bool _delegateAgreesToPresentFromSource(KSSearchPresentationSource source);
    void _returnToRootViewControllerForSearchIfNeeded(bool animated);
    void _postVisibilityDidChange();
    void setOrientationLockOverrideForSearch(bool enabled);
    bool _isSearchChild(const std::shared_ptr<TKViewController>& child) const;

    KSSearchEtceteraViewControllerModes _currentMode = KSSearchEtceteraViewControllerModeNone;
    KSSearchEtceteraViewControllerModes _supportedModes = KSSearchEtceteraViewControllerModesAll;
    KSSearchEtceteraStyle _currentStyle = KSSearchEtceteraStyleNone;
    std::shared_ptr<KSSearchEtceteraLayoutView> _layoutView;
    std::shared_ptr<QSUISearchViewController> _searchChild;
    std::shared_ptr<WGWidgetGroupViewController> _todayChild;
    std::shared_ptr<TKViewController> _notificationChild;
    std::shared_ptr<KSSearchEtceteraDateViewController> _dateChild;
    std::shared_ptr<WGWeatherWidgetViewController> _weatherChild;
    std::shared_ptr<KSSearchEtceteraTodayListController> _todayListController;
    // What the search child searches: the home screen's applications.
    std::shared_ptr<KSSearchApplicationsDataSource> _searchDataSource;

    KSSearchEtceteraViewControllerModes _transitioningFromMode = KSSearchEtceteraViewControllerModeNone;
    KSSearchEtceteraViewControllerModes _transitioningToMode = KSSearchEtceteraViewControllerModeNone;
    std::shared_ptr<TKViewController> _transitioningFromChildViewController;
    std::shared_ptr<TKViewController> _transitioningToChildViewController;
    KSSearchDismissalReason _searchDismissalReasonForThisTransition = KSSearchEtceteraUnset;
    KSSearchPresentationSource _searchViewPresentationSourceForNextTransition =
        KSSearchPresentationSource::Unset;
    KSSearchDismissalReason _searchViewDismissalReasonForNextTransition = KSSearchEtceteraUnset;
    KSSearchEtceteraViewControllerModes _defaultMode = KSSearchEtceteraViewControllerModeNone;
    KSSearchPresentationSource _defaultSearchViewPresentationSource = KSSearchPresentationSource::Unset;
    KSSearchDismissalReason _defaultSearchViewDismissalReason = KSSearchEtceteraUnset;
    KSSearchPresentationSource _lastPresentationSource = KSSearchPresentationSource::Unset;
    std::shared_ptr<KSViewControllerTransitionContext> _currentTransition;
    bool _transitionedToSearchInteractively = false;
    bool _searchControllerRequestedReset = false;
    bool _runningOnPad = false;
    // The system-wide watch over the overlay calendar (its changes update the
    // alternate date): the centre it is registered with, and its token.
    std::shared_ptr<SystemNotificationCenter> _systemNotifications;
    int _overlayCalendarToken = 0;
    // The watch over the application's text size, on the default centre.
    std::shared_ptr<Object> _contentSizeCategoryToken;
    bool _didDelaySearchWillDismiss = false;
    // Unset outside a search child's appearance change.
    std::optional<bool> _interactivePopToSearch;
    std::optional<bool> _poppingToSearch;
    std::optional<bool> _pushingOverSearch;

    std::weak_ptr<KSSearchEtceteraIsolatedViewControllerAppearanceDelegate> _delegate;
    std::weak_ptr<QSUISearchViewControllerDelegate> _searchDelegate;

    friend class KSSearchEtceteraIsolatedViewControllerTestApi;

    // The one entry of every mode change.
    void _setCurrentModeAnimatedInteractiveAnimationsCompletion(KSSearchEtceteraViewControllerModes mode,
                                                                bool animated, bool interactive,
                                                                Animations animations, Completion completion);
    KSSearchEtceteraViewControllerModes _nextModeIfResigningCurrentMode() const;
    void _setSearchViewController(const std::shared_ptr<QSUISearchViewController>& child);
    void _setTodayViewController(const std::shared_ptr<WGWidgetGroupViewController>& child);
    void _setDateViewController(const std::shared_ptr<KSSearchEtceteraDateViewController>& child);
    void _setWeatherViewController(const std::shared_ptr<WGWeatherWidgetViewController>& child);
    // The lists the status-bar tap scrolls up: the today list's columns, or the current page's list.
    std::vector<std::shared_ptr<TKScrollView>> _scrollViewsForStatusBarTap() const;
    void _handleStatusBarTap();
    // The navigation bar keeps to the screen as the tank window moves sideways.
    void _isolationTankRectDidChange(const Notification& notification);
    // What the navigation controller is doing to `child` while it appears or
    // disappears; each answers yes only for the search child.
    bool _isInteractivePopToSearch(const std::shared_ptr<TKViewController>& child) const;
    bool _isPoppingToSearch(const std::shared_ptr<TKViewController>& child) const;
    bool _isPushingOverSearch(const std::shared_ptr<TKViewController>& child) const;
};

// Queries of the shared controller for the rest of the shell.
bool KSSearchEtceteraIsSearchVisible();
bool KSSearchEtceteraIsTodayViewVisible();
// Answers whether search was visible, then asks it to leave with the reason.
bool KSSearchEtceteraDismissSearch(KSSearchDismissalReason reason);
// The last presentation's source while search is the mode, else -1.
KSSearchPresentationSource KSSearchEtceteraLastPresentationSource();
KSSearchPresentationSource KSSearchEtceteraCurrentPresentationSource();
KSSearchEtceteraStyle KSSearchEtceteraCurrentStyle();
// How far the home screen's icon pages move down with search fully pulled
// down, so that the first icon row meets search's application icons.
double KSSearchPullDownIconOffset();
