#pragma once

#include "search/KSMultiplexingViewController.h"
#include "search/KSSearchEtceteraIsolatedViewControllerAppearanceDelegate.h"
#include "search/KSSearchEtceteraModes.h"
#include "search/KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate.h"

#include "searchui/QSUISearchViewControllerDelegate.h"
#include "widgets/WGWidgetGroupViewControllerDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class KSSearchEtceteraIsolatedViewController;
class WKDisplayLayoutElement;

// A host of the one shared search, today and notifications controller, in
// one host style; the home screen's today page and pull-down search, the
// cover's today page and the notification centre are subclasses. While
// active it owns the shared controller: it is its delegates and gives it its
// style, modes, sources and reasons, and passes its mode changes on to its
// own hooks and its appearance delegate. A host the tank does not let talk
// to the controller changes nothing (completions get NO). It publishes a
// display-layout element while visible. Main thread only.
class KSSearchEtceteraMultiplexingViewController : public KSMultiplexingViewController,
                                                   public KSSearchEtceteraIsolatedViewControllerAppearanceDelegate,
                                                   public QSUISearchViewControllerDelegate,
                                                   public WGWidgetGroupViewControllerDelegate {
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
    std::shared_ptr<KSSearchEtceteraIsolatedViewController> _forwardableIsolatedController() const;
    void setSeparatorVisibleAnimated(bool visible, bool animated);
    void setBlurProgressAnimated(double progress, bool animated);
    double _totalDistanceForBlurTransition() const { return kTotalDistanceForBlurTransition; }
    void _enterQuesaAnimatedCompletion(bool animated, Completion completion);
    void _enterQuesaAnimatedPresentationSourceCompletion(bool animated, KSSearchPresentationSource source,
                                                         Completion completion);
    void _enterQuesaAnimatedAnimationBeganCompletion(bool animated, Animations animationBegan, Completion completion);
    void _enterQuesaAnimatedPresentationSourceAnimationBeganCompletion(bool animated,
                                                                       KSSearchPresentationSource source,
                                                                       Animations animationBegan,
                                                                       Completion completion);
    void _exitQuesaForReason(KSSearchDismissalReason reason);
    void _exitQuesaForReasonAnimatedCompletion(KSSearchDismissalReason reason, bool animated, Completion completion);
    void _exitQuesaForReasonAnimatedAnimationBeganCompletion(KSSearchDismissalReason reason, bool animated,
                                                             Animations animationBegan, Completion completion);
    bool isShowingQuesa() const;
    // For tests: only while disappeared, and only a single mode.
    void _setCurrentMode(KSSearchEtceteraViewControllerModes mode);
    const std::shared_ptr<WKDisplayLayoutElement>& displayLayoutElement() const { return _displayLayoutElement; }

    // --- KSMultiplexingViewController
    std::shared_ptr<TKViewController> createViewControllerForIsolation() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void willActivateHosting() override;
    void willDeactivateHosting() override;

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
    KSSearchPresentationSource _searchViewPresentationSourceForNextTransition = 0;
    KSSearchDismissalReason _searchViewDismissalReasonForNextTransition = 0;
    std::shared_ptr<WKDisplayLayoutElement> _displayLayoutElement;
};
