#pragma once

#include "switcher/KSAppSwitcherPageView.h"
#include "switcher/KSSwitcherAppSuggestionBottomBannerView.h"

#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKViewController.h"

#include <deque>
#include <memory>

class KSBestAppSuggestion;
class KSDeckSwitcherPageView;
class KSSwitcherAppSuggestionViewController;
class TKPanGestureRecognizer;
class TKTapGestureRecognizer;

class KSSwitcherAppSuggestionViewControllerDelegate {
public:
    virtual ~KSSwitcherAppSuggestionViewControllerDelegate() = default;
    // The suggested application's page has fully arrived.
    virtual void suggestionViewControllerActivatedSuggestion(KSSwitcherAppSuggestionViewController& controller,
                                                             const std::shared_ptr<const KSBestAppSuggestion>& suggestion) = 0;
    virtual TKInterfaceOrientation orientationForSuggestionViewController(KSSwitcherAppSuggestionViewController& controller) = 0;
};

// Lets touches through everywhere but on its subviews.
class KSSwitcherAppSuggestionContentView final : public TKView {
public:
    using TKView::TKView;
    bool pointInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;
};

// The suggestion banner at the foot of the deck: a tap, or a drag up, slides
// the suggested application's page up over the switcher, and once it is up
// the delegate opens the application. Suggestion changes are applied in
// order and held back while the page moves; one that arrives once the page
// is up is dropped. Main thread only.
class KSSwitcherAppSuggestionViewController final : public TKViewController,
                                                    public KSSwitcherAppSuggestionBottomBannerViewDelegate,
                                                    public KSAppSwitcherPageViewDelegate {
public:
    static constexpr const char* kSetSuggestionQueueLabel = "setBestAppSuggestionQueue";

    KSSwitcherAppSuggestionViewController();
    ~KSSwitcherAppSuggestionViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    const std::shared_ptr<const KSBestAppSuggestion>& bestAppSuggestion() const { return _bestAppSuggestion; }
    void setBestAppSuggestion(std::shared_ptr<const KSBestAppSuggestion> suggestion);
    bool showSuggestions() const { return _showSuggestions; }
    void setShowSuggestions(bool show);
    void setDelegate(const std::shared_ptr<KSSwitcherAppSuggestionViewControllerDelegate>& delegate) {
        _delegate = delegate;
    }

    const std::shared_ptr<KSSwitcherAppSuggestionBottomBannerView>& currentBottomBanner() const {
        return _currentBottomBanner;
    }
    const std::shared_ptr<KSDeckSwitcherPageView>& slideUpPageView() const { return _slideUpPageView; }
    // The page brought up, once it is fully up.
    std::shared_ptr<KSDeckSwitcherPageView> dismissingSuggestionPageView() const;
    double progressPresented() const { return _progressPresented; }
    bool isFullyPresented() const { return _fullyPresented; }
    bool isInInteractivePresentationOrAnimation() const { return _inInteractivePresentationOrAnimation; }

    // The banner's style for the main display's orientation now.
    KSSwitcherAppSuggestionBottomBannerView::Style currentBannerStyle() const;

    void touchesBeganInBottomBannerView(KSSwitcherAppSuggestionBottomBannerView& banner) override;
    std::int64_t resizingPolicyForPageView(const KSAppSwitcherPageView&) override { return 1; }
    AffineTransform contentViewTransformForPageView(const KSAppSwitcherPageView&) override {
        return AffineTransform::identity();
    }

private:
    void _applySuggestionChanges();
    void _updateBottomBanner();
    void _insertAndAnimateInBottomBannerForSuggestion(const std::shared_ptr<const KSBestAppSuggestion>& suggestion);
    void _animateOutAndRemoveCurrentBottomBanner();
    void _insertContainerForSlideUp();
    void _removeContainerForSlideUp();
    void _beginInteractivePresentation();
    void _endInteractivePresentation();
    TKInterfaceOrientation _layoutOrientation() const;

    std::shared_ptr<const KSBestAppSuggestion> _bestAppSuggestion;
    bool _showSuggestions = false;
    std::shared_ptr<KSSwitcherAppSuggestionBottomBannerView> _currentBottomBanner;
    std::shared_ptr<KSDeckSwitcherPageView> _slideUpPageView;
    std::shared_ptr<TKTapGestureRecognizer> _tapRecognizer;
    std::shared_ptr<TKPanGestureRecognizer> _panRecognizer;
    bool _inInteractivePresentationOrAnimation = false;
    int _bannerAnimations = 0;
    double _progressPresented = 0;
    bool _fullyPresented = false;
    // The suggestion changes not applied yet, oldest first; held while the page moves.
    std::deque<std::shared_ptr<const KSBestAppSuggestion>> _pendingSuggestions;
    bool _suggestionQueueSuspended = false;
    std::weak_ptr<KSSwitcherAppSuggestionViewControllerDelegate> _delegate;

    friend class KSSwitcherAppSuggestionViewControllerTestApi;

    Rect _idleBannerRect();
    Rect _offscreenBannerRect();
    Rect _presentedBannerRect();
    Rect _presentedContentRect();
    Rect _offscreenContentRect();
    void _handleBannerTap();
    // A drag of the banner by `translationY` points (negative upward) moving at `velocityY`.
    void _handleBannerPan(TKGestureRecognizerState state, double translationY, double velocityY);
    // Presents or goes back from `progress`, `velocity` in points a second (upward positive).
    void _finishPresentationOrDismissalForProgressVelocity(double progress, double velocity);
};
