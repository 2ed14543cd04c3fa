#pragma once

#include "notifications/KSNotificationCenterViewControllerDelegate.h"
#include "notifications/KSNotificationCenterWithSearchViewControllerPresentationDelegate.h"

#include "search/KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate.h"
#include "workspace/KSFoyerExternalBehaviorProviding.h"
#include "workspace/KSReachabilityObserver.h"

#include "graphics/Geometry.h"
#include "toolkit/TKGestureRecognizerDelegate.h"
#include "toolkit/TKViewController.h"

#include <functional>
#include <memory>

class KSNotificationCenterWithSearchViewController;
class KSNotificationCenterScrollToTopView;
class KSNotificationSeparatorView;
class KSSearchBackdropView;
class KSUIChevronView;
class TDBulletin;
class TKBackdropView;
class TKColor;
class TKPageControl;
class TKStatusBarView;
class TKTapGestureRecognizer;
class TKView;

// The pull-down sheet of the notification centre. A clipping view holds the
// sheet (the container), which carries its background (a blurred backdrop
// with a dark tint, or a plain dark view), the content (its own status bar
// at the top, and the notification centre's search host, which shows the
// shared search, today and notifications pages, above a 30-point strip at
// the bottom, with a hairline over the strip; behind them the blur that
// search shows on) and, in that strip, the page control (while the host
// pages between today and notifications) or the grabber tab. During a pull
// the sheet's bottom edge follows the finger; a pull from inside an
// application may stop at the search field (the partial pull-down), with a
// rubber band before the notifications come: the status bar and the search
// header then ride down with the sheet and rest at the top of the screen,
// and when search opens from there they stay in place while the sheet goes
// fully down beneath them. Another screen may lend it its chevron: the tab
// then waits over that chevron until the sheet's edge reaches it. While on
// screen it takes part in the cover's behaviour, and it posts
// "KSNotificationCenterWillAppearNotification" and
// "KSNotificationCenterDidDisappearNotification". While reachability is
// active the sheet's content slides down, its hairline staying where it is
// on screen and the tab widening into a strip over the bottom, and a tap
// above the lowered content ends the mode. Main thread only.
class KSNotificationCenterViewController final : public TKViewController,
                                                 public KSReachabilityObserver,
                                                 public TKGestureRecognizerDelegate,
                                                 public KSFoyerExternalBehaviorProviding,
                                                 public KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate,
                                                 public KSNotificationCenterWithSearchViewControllerPresentationDelegate {
public:
    static constexpr double kBottomStripHeight = 30;
    // The style the sheet's status bar asks for.
    static constexpr long kStatusBarStyle = 303;
    static constexpr Size kGrabberTabSize{62, 36};
    // Elements whose colour banners borrow.
    static constexpr long kElementGrabber = 0;
    static constexpr long kElementRelevanceDate = 1;
    // The sheet's blur and the banners' backdrops blur as one group.
    static constexpr const char* kBackdropGroupName = "KSNotificationCenterBackdropGroupName";

    // Below this a pull that ends goes back up, unless it may stop at the search field.
    static constexpr double kMinimumTranslationToEndGesture = 64;
    // Faster than this (points a second, either way) a pull never stops at the search field.
    static constexpr double kVelocityToRevealNotificationCenter = 800;

    KSNotificationCenterViewController();
    ~KSNotificationCenterViewController() override;

    std::shared_ptr<KSNotificationCenterViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<KSNotificationCenterViewControllerDelegate> delegate) {
        _delegate = std::move(delegate);
    }

    bool blursBackground() const { return _blursBackground; }
    // The background is rebuilt at the next appearance.
    void setBlursBackground(bool blurs);
    bool tintsBackground() const { return _blursBackground; }
    bool showsBackground() const { return _showsBackground; }
    void setShowsBackground(bool shows);
    // The background when it is a blurred backdrop.
    std::shared_ptr<TKBackdropView> backdropView() const;

    // 0 phone portrait, 1 phone landscape, 2 tablet portrait, 3 tablet landscape.
    long layoutMode() const;
    Rect grabberContentRect() const;
    // The tab's frame while the grabber lock is engaged, else the sheet's, in the root view.
    Rect contentFrame() const;

    // --- The pull
    // Lays the sheet (or, while the grabber lock is engaged, only the tab)
    // out for a finger at this height and answers the frame it gave it.
    Rect positionContentForTouchAtLocation(const Point& location);
    // A position animation stops where it is on screen.
    void abortAnimatedPositionChange();
    // Bracket each show or hide.
    void prepareForTransition();
    void cleanUpAfterTransition();
    // true unless the finger moves up.
    bool shouldEndGestureWithPresentationWithVelocity(const Point& velocity) const;
    // Whether a pull that ends now stops at the search field.
    bool shouldPresentQuesaFromCurrentPositionWithVelocity(const Point& velocity) const;
    double minimumTranslationToEndGestureWithReveal() const;
    // A tick is due when a pull down carries the sheet's edge across the search field's reveal.
    bool shouldPlayFeedbackForNewTouchLocationVelocity(const Point& location, const Point& velocity);
    void presentPartialPulldownQuesaAnimatedCompletion(bool animated, std::function<void()> completion);
    // Nothing (the completion included) unless search came from a partial pull-down.
    void dismissPartialPulldownQuesaAnimatedCompletion(bool animated, std::function<void()> completion);
    void presentSearchForHardwareKeyboardWithCompletion(std::function<void()> completion);
    bool searchIsPresentedFromPartialPulldown() const { return _searchIsPresentedForPartialPulldown; }
    bool searchIsDismissingFromPartialPulldown() const { return _searchIsDismissingFromPartialPulldown; }
    bool allowPartialPulldownForCurrentTransition() const { return _allowPartialPulldownForCurrentTransition; }
    const std::shared_ptr<KSNotificationSeparatorView>& bottomSeparator() const { return _bottomSeparator; }
    // The tap target over the sheet's status-bar strip.
    const std::shared_ptr<KSNotificationCenterScrollToTopView>& scrollToTopView() const { return _scrollToTopView; }
    const std::shared_ptr<TKStatusBarView>& statusBar() const { return _statusBar; }
    // The blur behind search.
    const std::shared_ptr<KSSearchBackdropView>& searchBackdropView() const { return _searchBackdropView; }
    // While search comes in from a partial pull-down: the background over
    // the sheet's former place, and the one below it that blurs with the
    // mode change.
    const std::shared_ptr<TKView>& quesaTopBackgroundView() const { return _quesaTopBackgroundView; }
    const std::shared_ptr<TKView>& quesaTransitioningBackgroundView() const {
        return _quesaTransitioningBackgroundView;
    }
    // Whether touches outside the sheet's own views stay with it.
    bool viewHitTestsAsOpaque() const { return _viewHitTestsAsOpaque; }

    // The sheet's bottom edge.
    double _currentDragPosition() const { return _containerFrame().maxY(); }
    const std::shared_ptr<TKView>& containerView() const { return _containerView; }
    const std::shared_ptr<TKView>& contentClippingView() const { return _contentClippingView; }
    const std::shared_ptr<TKView>& contentView() const { return _contentView; }
    const std::shared_ptr<TKView>& backgroundView() const { return _backgroundView; }
    const std::shared_ptr<TKView>& tintView() const { return _tintView; }
    const std::shared_ptr<TKView>& grabberContentView() const { return _grabberContentView; }
    const std::shared_ptr<TKPageControl>& pageControl() const { return _pageControl; }
    const std::shared_ptr<KSUIChevronView>& grabberView() const { return _grabberView; }
    const std::shared_ptr<KSNotificationCenterWithSearchViewController>&
    notificationCenterWithSearchViewController() const {
        return _notificationCenterWithSearchViewController;
    }

    // An enabled grabber engages its lock: a pull then moves only the tab.
    void setGrabberViewEnabled(bool enabled);
    bool isGrabberViewEnabled() const { return _grabberEnabled; }
    bool isGrabberLocked() const { return _grabberEnabled && _grabberLockEngaged; }
    void disableGrabberLock() { _grabberLockEngaged = false; }
    // A chevron lent by another screen enables the grabber, without its lock.
    // The hide block is kept with it.
    void registerSharedGrabberViewWithHideBlock(const std::shared_ptr<KSUIChevronView>& chevron,
                                                std::function<void()> hideBlock);
    // Answers the chevron that was lent.
    std::shared_ptr<KSUIChevronView> unregisterSharedGrabberView();
    const std::shared_ptr<KSUIChevronView>& registeredGrabberView() const { return _registeredGrabberView; }
    const std::shared_ptr<TKView>& grabberBackgroundView() const { return _grabberBackgroundView; }

    // false while the list or the shared search content presents something of its own.
    bool shouldAllowInteractiveDismissal() const;
    // Lays the notification list out now, ahead of a presentation.
    void prepareLayoutForDefaultPresentation();

    // --- Reachability: the content lowered within reach of the thumb
    static constexpr const char* kReachabilityEventName = "NC Reachability";
    static constexpr const char* kDismissesByTouchMetricKey = "com.orvane.kestrine.reachability.dismissesByTouch";
    // Forwarded by the notification-centre controller while the sheet is up
    // and not moving; ignored while an icon's quick actions are up.
    void handleReachabilityModeActivated() override;
    void handleReachabilityModeDeactivated() override;
    // The tap above the lowered content: leaves the mode for every observer.
    void handleCancelReachabilityGesture();
    // The tap begins only above the top of the lowered content.
    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    // Queues the shift (or its end) as one workspace event that holds the
    // queue until the animation ends; `immediately` puts it in front.
    void _performReachabilityTransactionForActivateImmediately(bool activate, bool immediately);
    bool showingForReachability() const { return _showingForReachability; }
    // None where the device offers no reachability.
    const std::shared_ptr<TKTapGestureRecognizer>& tapToCancelReachabilityGestureRecognizer() const {
        return _tapToCancelReachabilityGestureRecognizer;
    }

    // The sheet's clipping, as insets of the root view; new insets keep the
    // sheet where it is on screen.
    EdgeInsets clippingInsets() const;
    void setClippingInsets(const EdgeInsets& insets);
    std::shared_ptr<const TKColor> colorForElement(long element) const;
    // The sheet has no rows of its own: an empty rectangle.
    Rect revealRectForBulletin(const std::shared_ptr<TDBulletin>&) const { return {}; }
    // Accepted; the sheet's list updates as it always does.
    void setSuppressesNotificationUpdates(bool) {}
    void setContentViewAlpha(double) {}
    void updateForChangeInLockedState() {}
    void prepareLayoutForPresentationFromBanner() {}

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    bool shouldAutorotate() const override { return false; }
    TKInterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

    // The cover's behaviour while the sheet is on screen.
    std::string foyerIdentifier() const override { return "KSNotificationCenterViewController"; }
    KSFoyerParticipantState participantState() const override { return KSFoyerParticipantState::Active; }
    // Shorter while search shows.
    KSFoyerIdleTimerDuration idleTimerDuration() const override;
    KSFoyerIdleTimerMode idleTimerMode() const override { return KSFoyerIdleTimerMode::Automatic; }
    KSFoyerIdleWarnMode idleWarnMode() const override { return KSFoyerIdleWarnMode::Warn; }
    KSFoyerScrollingStrategy scrollingStrategy() const override { return KSFoyerScrollingStrategy::Default; }
    KSFoyerNotificationBehavior notificationBehavior() const override { return KSFoyerNotificationBehavior::Inherit; }
    KSFoyerCapability restrictedCapabilities() const override { return 0; }
    KSFoyerProximityDetectionMode proximityDetectionMode() const override {
        return KSFoyerProximityDetectionMode::Inherit;
    }

    // The search host's mode changes.
    void searchEtceteraViewControllerWillChangeToModeAnimated(KSSearchEtceteraMultiplexingViewController& host,
                                                              KSSearchEtceteraViewControllerModes mode,
                                                              bool animated) override;
    void searchEtceteraViewControllerChangingToModeAnimated(KSSearchEtceteraMultiplexingViewController& host,
                                                            KSSearchEtceteraViewControllerModes mode,
                                                            bool animated) override;
    void searchEtceteraViewControllerDidChangeToModeAnimated(KSSearchEtceteraMultiplexingViewController& host,
                                                             KSSearchEtceteraViewControllerModes mode,
                                                             bool animated) override;

    void searchEtceteraViewControllerWillDismissSearchWithReason(KSSearchEtceteraMultiplexingViewController& host,
                                                                 KSSearchDismissalReason reason) override;

    // The search host's questions. The sheet keeps its hairline and the
    // bottom strip free under the content; a modal presentation of the
    // shared content changes the content's clipping.
    bool searchIsPresentingOrDismissingForPartialPulldown() const override {
        return _searchIsPresentedForPartialPulldown || _searchIsDismissingFromPartialPulldown;
    }
    double contentBottomInset() const override;
    void didPresentOrDismissModalViewController() override { _updateContentClippingView(); }

private:
    std::shared_ptr<TKView> _newBackgroundView() const;
    std::shared_ptr<TKView> _newNonBlurredBackgroundViewWithAutoresizing(bool autoresizing) const;
    std::shared_ptr<TKView> _newTintView() const;
    void _validateBackgroundViewIfNecessary();
    void _insertBackgroundViews();
    void _loadGrabberContentView();
    void _loadNotificationCenterWithSearchViewControllerView();
    void _loadStatusBar();
    void _loadSearchBackdropView();
    void _configureGrabberForSoloMode(bool solo);
    // At the lowest graphics quality the chevron darkens what lies behind it.
    void _darkenGrabberAtLowestGraphicsQuality() const;
    std::shared_ptr<KSUIChevronView> _newGrabberView() const;
    void _updateContrastSettingsForGrabberView();
    void _backgroundContrastDidChange();
    void authenticationStateChanged();
    void _registerGrabberViewWithHideBlock(const std::shared_ptr<KSUIChevronView>& chevron,
                                           std::function<void()> hideBlock);
    void _updateContentClippingView();
    void _rootViewDidChangeWidth();
    std::shared_ptr<TKView> _newQuesaBackgroundView() const;
    void _addQuesaBackgroundForPresentation(bool presenting);
    void _transitionQuesaBackgroundForPresentation(bool presenting);
    void _removeQuesaBackgrounds();
    // The search header's bar and its bottom edge; none before the host has one.
    std::shared_ptr<TKView> _navigationBar() const;
    void _updateGrabberAndPageControlForMode(KSSearchEtceteraViewControllerModes mode);
    void _setFoyerRegistration(bool registered);
    void _setViewHitTestAsOpaque(bool opaque);
    Rect _grabberContentViewFrameForDefaultGrabberPresentation() const;
    void _positionSearchRelatedViewsWithTouchLocation(double position);
    void _resetAdjustedViewPositions();
    void _placeGrabberInContainer(const Rect& tab, bool hangAtBottom);
    // The chevron centred in the tab below its 6-point inset, then 2 points up.
    void _placeGrabberChevronInTab();
    // Only where the device offers reachability.
    void _makeTapToCancelReachabilityGestureRecognizer();
    static bool _shouldRespondToReachability();
    void _animateForReachabilityActivatedWithHandler(std::function<void()> handler);
    void _animateForReachabilityDeactivatedWithHandler(std::function<void()> handler);
    // The content and its hairline slide to their lowered places, or back.
    void _slideForReachability(bool activating, std::function<void()> completion);

    std::shared_ptr<TKView> _clippingView;
    std::shared_ptr<TKView> _containerView;
    std::shared_ptr<TKView> _contentClippingView;
    std::shared_ptr<TKView> _contentView;
    std::shared_ptr<TKView> _backgroundView;
    std::shared_ptr<TKView> _tintView;
    std::shared_ptr<TKPageControl> _pageControl;
    std::shared_ptr<TKView> _grabberContentView;
    std::shared_ptr<KSUIChevronView> _grabberView;
    std::shared_ptr<TKView> _grabberBackgroundView;
    std::shared_ptr<TKView> _grabberTintView;
    std::shared_ptr<KSUIChevronView> _registeredGrabberView;
    std::function<void()> _registeredGrabberHideBlock;
    Rect _cachedGrabberContentViewFrameForRegisteredGrabber;
    std::shared_ptr<KSNotificationSeparatorView> _bottomSeparator;
    std::shared_ptr<TKStatusBarView> _statusBar;
    std::shared_ptr<KSSearchBackdropView> _searchBackdropView;
    std::shared_ptr<TKView> _quesaTopBackgroundView;
    std::shared_ptr<TKView> _quesaTransitioningBackgroundView;
    std::shared_ptr<KSNotificationCenterScrollToTopView> _scrollToTopView;
    std::weak_ptr<KSNotificationCenterViewControllerDelegate> _delegate;
    std::shared_ptr<KSNotificationCenterWithSearchViewController> _notificationCenterWithSearchViewController;
    bool _blursBackground = true;
    bool _showsBackground = true;
    bool _backgroundValid = false;
    bool _grabberEnabled = false;
    bool _grabberLockEngaged = false;
    bool _viewHitTestsAsOpaque = false;
    bool _allowPartialPulldownForCurrentTransition = false;
    bool _searchIsPresentedForPartialPulldown = false;
    bool _searchIsDismissingFromPartialPulldown = false;
    bool _searchFieldNeedsEntryAcceleration = false;
    bool _gestureNeedsRubberbandSpeedup = false;
    double _maxStatusBarOffsetForPartialPulldown = 0;
    double _lastHapticFeedbackPlayedPosition = 0;
    bool _showingForReachability = false;
    Point _preReachabilityOrigin;
    Point _reachabilityOrigin;
    bool _preReachabilityGrabberHidden = false;
    Rect _preReachabilityGrabberFrame;
    Point _preReachabilitySeparatorOrigin;
    Point _reachabilitySeparatorOrigin;
    std::shared_ptr<TKTapGestureRecognizer> _tapToCancelReachabilityGestureRecognizer;

    friend class KSNotificationCenterViewControllerTestApi;

    // The sheet's frame in the root view; with presentation, where it is on screen.
    Rect _containerFrame(bool usePresentation = false) const;
    void _setContainerFrame(const Rect& frame);
    // From the search field's bottom to the hairline at the sheet's bottom.
    double _initialStatusBarSearchFieldOffset() const;
    double _speedupOffsetForNotificationPulldown() const;
    static bool _velocityIsSufficientToRevealNotificationCenter(const Point& velocity);
    // The tab's frame over the lent chevron, in the root view: worked out
    // once, until the registration or the root view's width changes.
    Rect _grabberContentViewFrameForRegisteredGrabber();
};
