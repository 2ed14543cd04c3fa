#pragma once

#include "cover/KSFoyerAppearanceProviding.h"
#include "workspace/KSFoyerBehaviorProviding.h"
#include "workspace/KSFoyerEventHandling.h"

#include "search/KSSearchEtceteraMultiplexingViewController.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class KSFoyerComponent;
class KSFoyerPageViewController;
class KSFoyerTodayViewController;
class TKScrollView;
class WGWidgetGroupViewController;

// The page that shows the cover's today host hears of its widget lists.
class KSFoyerTodayViewControllerDelegate {
public:
    virtual ~KSFoyerTodayViewControllerDelegate() = default;
    virtual void foyerTodayViewControllerContentViewsDidChange(
        KSFoyerTodayViewController& controller,
        const std::vector<std::shared_ptr<TKScrollView>>& contentViews) = 0;
};

// The cover's host of the shared search and today controller, in the lock
// screen's today style. It publishes the cover's date view, which moves
// with the widget list and hides once there are widgets or search shows;
// while search shows the cover behaves as for passcode entry, and the home
// button, the lock button and the idle timer leave search. While it changes
// modes or has presented something the cover cannot be paged sideways.
// Main thread only.
class KSFoyerTodayViewController : public KSSearchEtceteraMultiplexingViewController,
                                   public KSFoyerAppearanceProviding,
                                   public KSFoyerBehaviorProviding,
                                   public KSFoyerEventHandling {
public:
    using ContentViews = std::vector<std::shared_ptr<TKScrollView>>;
    using TestCompletion = std::function<void()>;

    static constexpr const char* kPresentedSomethingReason =
        "KSFoyerIsolatedViewControllerPresentedSomethingReason";
    static constexpr const char* kChangingModesReason = "KSFoyerIsolatedViewControllerChangingModesReason";
    static constexpr const char* kTextSelectionInteractionReason =
        "KSFoyerIsolatedViewControllerTextSelectionInteractionReason";

    KSFoyerTodayViewController();
    ~KSFoyerTodayViewController() override;

    const std::shared_ptr<KSFoyerComponent>& dateViewComponent() const { return _dateViewComponent; }
    // The widget lists shown now: the major one, and the minor one in the two-column layout.
    const ContentViews& contentViews() const { return _contentViews; }
    const std::set<std::string>& scrollingDisabledReasons() const { return _scrollingDisabledReasons; }
    std::shared_ptr<KSFoyerTodayViewControllerDelegate> todayViewControllerDelegate() const {
        return _todayViewControllerDelegate.lock();
    }
    void setTodayViewControllerDelegate(const std::shared_ptr<KSFoyerTodayViewControllerDelegate>& delegate) {
        _todayViewControllerDelegate = delegate;
    }
    std::shared_ptr<KSFoyerPageViewController> pageController() const { return _pageController.lock(); }
    void setPageController(const std::shared_ptr<KSFoyerPageViewController>& page) { _pageController = page; }

    // Whether the widget list shows the widget.
    bool isWidgetVisible(const std::string& bundleIdentifier) const;

    // --- KSSearchEtceteraMultiplexingViewController
    KSSearchPresentationSource defaultSearchViewPresentationSource() const override;
    KSSearchDismissalReason defaultSearchViewDismissalReason() const override;
    KSSearchEtceteraViewControllerModes initialPresentationMode() const override;
    void willChangeToModeAnimated(KSSearchEtceteraViewControllerModes mode, bool animated) override;
    void didChangeToModeAnimated(KSSearchEtceteraViewControllerModes mode, bool animated) override;
    bool shouldDisableClipping() const override { return true; }
    void willActivateHosting() override;
    std::optional<std::int64_t> requestedWallpaperVariantForWidgetBackgroundViews() override;
    std::shared_ptr<const TKLegibilitySettings> requestedLegibilitySettings() override;
    void searchFieldDidFocus() override;
    void dismissSearchViewWithReason(std::int64_t reason) override;
    void presentationControllerDidEndPresenting(const std::shared_ptr<TKViewController>& controller) override;
    void presentationControllerDidEndDismissing(const std::shared_ptr<TKViewController>& controller) override;
    // Paging waits while text is being selected in the today view.
    void textSelectionInteractionWillBegin() override;
    void textSelectionInteractionDidEnd() override;

    // --- The widget lists' scroll views
    void scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>& scrollView) override;
    void
    scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<TKScrollView>& scrollView,
                                                             const Point& velocity,
                                                             Point* targetContentOffset) override;
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<TKScrollView>& scrollView,
                                                bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<TKScrollView>& scrollView) override;

    // --- TKViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillTransitionToSizeWithTransitionCoordinator(
        const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) override;

    // --- KSFoyerAppearanceProviding: the date view only; lighter while search shows.
    std::string appearanceIdentifier() const override { return description(); }
    KSFoyerBackgroundStyle backgroundStyle() const override;
    std::vector<std::shared_ptr<KSFoyerComponent>> components() const override {
        return {_dateViewComponent};
    }
    std::shared_ptr<const TKLegibilitySettings> legibilitySettings() const override { return nullptr; }
    std::shared_ptr<const TKColor> backgroundColor() const override { return nullptr; }

    // --- KSFoyerBehaviorProviding
    KSFoyerIdleTimerDuration idleTimerDuration() const override;
    KSFoyerIdleTimerMode idleTimerMode() const override { return KSFoyerIdleTimerMode::Automatic; }
    KSFoyerIdleWarnMode idleWarnMode() const override { return KSFoyerIdleWarnMode::Warn; }
    KSFoyerScrollingStrategy scrollingStrategy() const override;
    KSFoyerNotificationBehavior notificationBehavior() const override {
        return KSFoyerNotificationBehavior::Inherit;
    }
    KSFoyerCapability restrictedCapabilities() const override { return 0; }
    KSFoyerProximityDetectionMode proximityDetectionMode() const override {
        return KSFoyerProximityDetectionMode::Inherit;
    }

    // --- KSFoyerEventHandling: the buttons and the idle timer leave search.
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;
    bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>& event) const override;

private:
    std::shared_ptr<WGWidgetGroupViewController> _widgetGroupController() const;
    void _evaluateContentViews();
    void _updateAppearanceForScrollView(const std::shared_ptr<TKScrollView>& scrollView) {
        _updateAppearanceForScrollViewAnimated(scrollView, true);
    }
    void _updateAppearanceForScrollViewAnimated(const std::shared_ptr<TKScrollView>& scrollView,
                                                bool animated);
    void _layOutContentViewsAnimated(bool animated);
    Point _dateViewOffsetForScrollView(const TKScrollView& scrollView) const;
    void _updateBehavior();
    void _updateAppearance();

    std::shared_ptr<KSFoyerComponent> _dateViewComponent;
    std::weak_ptr<KSFoyerTodayViewControllerDelegate> _todayViewControllerDelegate;
    ContentViews _contentViews;
    std::set<std::string> _scrollingDisabledReasons;
    std::weak_ptr<KSFoyerPageViewController> _pageController;

    friend class KSFoyerTodayViewControllerTestApi;

    // The list whose scrolling moves the date view: the minor one in the
    // two-column layout, else the major one.
    std::shared_ptr<TKScrollView> _dateMovingScrollView() const;
    // How far the content has been pulled up under the search bar, for the blur.
    double _maxClippingOffset() const;
    void _setFoyerScrollingDisabledForReason(bool disabled, const std::string& reason);
    // For the performance tests: search shown or hidden (leaving it as the
    // cancel button does).
    void _changeQuesaVisibleCompletion(bool visible, TestCompletion completion);
    void _changeQuesaVisibleAnimationBeganCompletion(bool visible, Animations animationBegan,
                                                     TestCompletion completion);
};
