#pragma once

#include "search/KSMultiplexingViewController.h"
#include "search/KSSearchEtceteraIsolatedViewControllerAppearanceDelegate.h"
#include "search/KSSearchEtceteraModes.h"
#include "search/KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate.h"

#include "workspace/KSReachabilityObserver.h"

#include "graphics/Geometry.h"
#include "searchui/QSUISearchViewControllerDelegate.h"
#include "toolkit/TKGestureRecognizerDelegate.h"
#include "widgets/WGWidgetGroupViewControllerDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSSearchEtceteraIsolatedViewController;
class KSSearchEtceteraNavigationController;
class TKGestureRecognizer;
class TKTapGestureRecognizer;
class TKWindow;
class WKDisplayLayoutElement;

// A host of the one shared search, today and notifications controller, in
// one host style; the home screen's today page and pull-down search, the
// cover's today page and the notification centre are subclasses. While
// active it owns the shared controller: it is its delegates and gives it its
// style, modes, sources and reasons, and passes its mode changes on to its
// own hooks and its appearance delegate. A host the tank does not let talk
// to the controller changes nothing (completions get false). It publishes a
// display-layout element while visible.
//
// With reachability enabled (and supported by the device) the host slides
// its container view down while the one-handed mode is active, as an event of
// the workspace queue, and a tap above the slid content leaves the mode.
// Main thread only.
class KSSearchEtceteraMultiplexingViewController : public KSMultiplexingViewController,
                                                   public KSSearchEtceteraIsolatedViewControllerAppearanceDelegate,
                                                   public QSUISearchViewControllerDelegate,
                                                   public WGWidgetGroupViewControllerDelegate,
                                                   public KSReachabilityObserver,
                                                   public TKGestureRecognizerDelegate {
public:
    using Completion = std::function<void(bool finished)>;
    using Animations = std::function<void()>;

    // The isolation identifier, and the permanent requester that keeps its tank for the process.
    static constexpr const char* kIsolationIdentifier = "KSSearchEtceteraMultiplexingViewController";
    static constexpr double kTotalDistanceForBlurTransition = 60;

    // The style's modes must include search.
    explicit KSSearchEtceteraMultiplexingViewController(KSSearchEtceteraStyle style);
    ~KSSearchEtceteraMultiplexingViewController() override;

    KSSearchEtceteraStyle style() const { return _style; }
    KSSearchEtceteraViewControllerModes supportedModes() const { return _supportedModes; }
    // The mode last seen, or the initial presentation mode while none is.
    KSSearchEtceteraViewControllerModes currentMode() const;
    // The mode the shared controller is given on takeover; subclasses may choose another.
    virtual KSSearchEtceteraViewControllerModes presentationMode() const { return currentMode(); }
    bool isTransitioningModes() const { return _transitioningModes; }

    std::shared_ptr<KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate> delegate() const {
        return _delegate.lock();
    }
    void setDelegate(const std::shared_ptr<KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate>& delegate) {
        _delegate = delegate;
    }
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

    // --- Subclass hooks (the first three must be answered by subclasses)
    virtual KSSearchPresentationSource defaultSearchViewPresentationSource() const;
    virtual KSSearchDismissalReason defaultSearchViewDismissalReason() const;
    virtual KSSearchEtceteraViewControllerModes initialPresentationMode() const;
    virtual void willChangeToModeAnimated(KSSearchEtceteraViewControllerModes, bool) {}
    virtual void changeToModeAnimated(KSSearchEtceteraViewControllerModes, bool) {}
    virtual void didChangeToModeAnimated(KSSearchEtceteraViewControllerModes, bool) {}
    // None: no display-layout element is published.
    virtual std::optional<std::string> displayLayoutElementIdentifier() const { return std::nullopt; }
    virtual bool _shouldWidgetsBlurContent() const { return true; }

    // --- Driving the shared controller (through the forwardable controller)
    std::shared_ptr<KSSearchEtceteraIsolatedViewController> forwardableIsolatedController() const;
    // The back gesture of the search stack the forwardable controller shows; none without one.
    std::shared_ptr<TKGestureRecognizer> forwardableInteractivePopGestureRecognizer() const;
    void setSeparatorVisibleAnimated(bool visible, bool animated);
    void setBlurProgressAnimated(double progress, bool animated);
    double _totalDistanceForBlurTransition() const { return kTotalDistanceForBlurTransition; }
    void enterQuesaAnimatedCompletion(bool animated, Completion completion);
    void _enterQuesaAnimatedPresentationSourceCompletion(bool animated, KSSearchPresentationSource source,
                                                         Completion completion);
    void enterQuesaAnimatedAnimationBeganCompletion(bool animated, Animations animationBegan,
                                                     Completion completion);
    void exitQuesaForReason(KSSearchDismissalReason reason);
    void exitQuesaForReasonAnimatedCompletion(KSSearchDismissalReason reason, bool animated, Completion completion);
    void exitQuesaForReasonAnimatedAnimationBeganCompletion(KSSearchDismissalReason reason, bool animated,
                                                             Animations animationBegan, Completion completion);
    bool isShowingQuesa() const;
    const std::shared_ptr<WKDisplayLayoutElement>& displayLayoutElement() const { return _displayLayoutElement; }

    // --- Reachability
    static constexpr const char* kReachabilityEventName = "Search Reachability";
    static constexpr const char* kDismissesByTouchMetricKey = "com.orvane.kestrine.reachability.dismissesByTouch";

    bool isReachabilityEnabled() const { return _reachabilityEnabled; }
    // Takes part in reachability only where the device supports it.
    void setReachabilityEnabled(bool enabled);
    const std::shared_ptr<TKView>& reachabilityContainerView() const { return _reachabilityContainerView; }
    void setReachabilityContainerView(std::shared_ptr<TKView> view) { _reachabilityContainerView = std::move(view); }
    // Made (disabled) once reachability is enabled on a supporting device.
    const std::shared_ptr<TKTapGestureRecognizer>& dismissReachabilityGesture() const {
        return _dismissReachabilityGesture;
    }
    bool reachabilityModeActive() const;
    static bool reachabilitySupported();
    void handleReachabilityModeActivated() override;
    void handleReachabilityModeDeactivated() override;
    // Leaves the mode on behalf of this host, and slides back.
    void handleCancelReachabilityGesture();
    // The tap's action: leaves the mode when the user's setting allows reachability.
    void dismissReachability();
    // Hooks for subclasses, called inside the slide's animation.
    virtual void reachabilityWillEnableWithOffset(const Point&) {}
    virtual void reachabilityWillDisable() {}
    void notifyTextSelectionViewWillTranslateForReachability();
    void notifyTextSelectionViewDidTranslateForReachability();
    void setTextSelectionReachabilityOffsetActivating(const Point& offset, bool activating);
    // Not while an icon's quick-action menu peeks or shows.
    static bool _shouldRespondToReachability();
    void _performReachabilityTransactionForActivateImmediately(bool activate, bool immediately);

    // --- TKGestureRecognizerDelegate: the dismiss tap only takes touches above the container.
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                             const std::shared_ptr<TKTouch>& touch) override;

    // --- KSMultiplexingViewController
    void viewDidLoad() override;
    std::shared_ptr<TKViewController> createViewControllerForIsolation() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void willActivateHosting() override;
    void willDeactivateHosting() override;
    // Shown by the tank in this host's place while another host has the
    // shared controller. In search: the whole screen. Otherwise: the host's
    // own view as it is, with the screen laid on it where the shared
    // controller's navigation bar and the status bar are, and in today where
    // each widget column's content shows (at least this view's height).
    std::shared_ptr<TKView> customSnapshotView() const override;

    // --- KSSearchEtceteraIsolatedViewControllerAppearanceDelegate
    std::optional<bool> displaysWidgets() override { return true; }
    std::optional<std::int64_t> requestedWallpaperVariantForWidgetBackgroundViews() override;
    void searchEtceteraIsolatedViewControllerWillChangeToModeAnimated(KSSearchEtceteraIsolatedViewController&,
                                                                      KSSearchEtceteraViewControllerModes mode,
                                                                      bool animated) override;
    void searchEtceteraIsolatedViewControllerChangingToModeAnimated(KSSearchEtceteraIsolatedViewController&,
                                                                    KSSearchEtceteraViewControllerModes mode,
                                                                    bool animated) override;
    void searchEtceteraIsolatedViewControllerDidChangeToModeAnimated(KSSearchEtceteraIsolatedViewController&,
                                                                     KSSearchEtceteraViewControllerModes mode,
                                                                     bool animated) override;
    bool searchEtceteraIsolatedViewControllerShouldPresentSearchFromSource(KSSearchEtceteraIsolatedViewController&,
                                                                           KSSearchPresentationSource source) override;
    bool searchEtceteraIsolatedViewControllerShouldDelaySearchWillDismissWithReason(
        KSSearchEtceteraIsolatedViewController&, KSSearchDismissalReason reason) override;

    // --- QSUISearchViewControllerDelegate
    void searchFieldDidFocus() override;
    void dismissSearchViewWithReason(std::int64_t reason) override;

    // --- WGWidgetGroupViewControllerDelegate
    EdgeInsets widgetListViewEdgeInsetsIncludingSearchHeader(bool) override { return {}; }

private:
    // Registers the shared controller's navigation controller under the
    // isolation identifier, with its permanent requester, once per process.
    static std::optional<std::string> _registeredIsolationIdentifier();
    template <class Interface> bool _isThis(const std::shared_ptr<Interface>& object) const {
        return object.get() == static_cast<const Interface*>(this);
    }

    KSSearchEtceteraStyle _style;
    KSSearchEtceteraViewControllerModes _supportedModes;
    KSSearchEtceteraViewControllerModes _currentMode = KSSearchEtceteraViewControllerModeNone;
    bool _transitioningModes = false;
    std::weak_ptr<KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate> _delegate;
    KSSearchPresentationSource _searchViewPresentationSourceForNextTransition =
        KSSearchPresentationSource::Initial;
    KSSearchDismissalReason _searchViewDismissalReasonForNextTransition = 0;
    std::shared_ptr<WKDisplayLayoutElement> _displayLayoutElement;

    // The one shared controller, whether or not this host may talk to it.
    static std::shared_ptr<KSSearchEtceteraIsolatedViewController> _sharedIsolatedController();
    // A new navigation controller with the shared controller as its root.
    static std::shared_ptr<KSSearchEtceteraNavigationController> _makeNavigationController();
    // The main screen's picture of `rect` (in its fixed coordinates), a view
    // of the rect's size: without the windows a snapshot leaves out, nor the
    // tank windows whose host window is on screen (their content shows there).
    static std::shared_ptr<TKView> _screenSnapshotViewWithRect(const Rect& rect);
    // That picture of the whole screen, a view of the screen's bounds.
    static std::shared_ptr<TKView> _screenSnapshotView();
    // A view of `rect` (in the screen's fixed coordinates) of such a picture, sharing its image.
    static std::shared_ptr<TKView> _cutOfScreenSnapshot(const TKView& screenSnapshot, const Rect& rect);
    // The main screen's visible windows, internal ones included, back to front.
    static std::vector<std::shared_ptr<TKWindow>> _visibleWindows();
    // Text-effects and status-bar windows.
    static bool _shouldExcludeWindowFromSnapshot(const TKWindow& window);

    // Registers with the reachability manager or leaves it, as enabled and
    // supported; waits for the view to load when asked during construction.
    void _updateReachabilityObservation();

    bool _reachabilityEnabled = false;
    std::shared_ptr<TKView> _reachabilityContainerView;
    std::shared_ptr<TKTapGestureRecognizer> _dismissReachabilityGesture;

    friend class KSSearchEtceteraMultiplexingViewControllerTestApi;

    void _enterQuesaAnimatedPresentationSourceAnimationBeganCompletion(bool animated,
                                                                       KSSearchPresentationSource source,
                                                                       Animations animationBegan,
                                                                       Completion completion);
    // For tests: only while disappeared, and only a single mode.
    void _setCurrentMode(KSSearchEtceteraViewControllerModes mode);
    std::shared_ptr<TKView> _effectiveReachabilityContainerView();
    std::shared_ptr<TKView> _effectiveReachabilityGestureView();
};
