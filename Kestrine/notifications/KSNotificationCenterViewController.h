#pragma once

#include "notifications/KSNotificationCenterWithSearchViewControllerPresentationDelegate.h"

#include "cover/KSFoyerExternalBehaviorProviding.h"
#include "search/KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate.h"

#include "graphics/Geometry.h"
#include "toolkit/TKViewController.h"

#include <memory>

class KSNotificationCenterWithSearchViewController;
class TKColor;
class TKPageControl;
class TKView;

// The pull-down sheet of the notification centre. A clipping view holds the
// sheet (the container), which carries its background (a blurred backdrop
// with a dark tint, or a plain dark view), the content (the notification
// centre's search host, which shows the shared search, today and
// notifications pages, above a 30-point strip at the bottom) and, in that
// strip, the page control (while the host pages between today and
// notifications) or the grabber tab. While on screen it takes part in the
// cover's behaviour, and it posts "KSNotificationCenterWillAppearNotification"
// and "KSNotificationCenterDidDisappearNotification". Main thread only.
class KSNotificationCenterViewController final : public TKViewController,
                                                 public KSFoyerExternalBehaviorProviding,
                                                 public KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate,
                                                 public KSNotificationCenterWithSearchViewControllerPresentationDelegate {
public:
    static constexpr double kBottomStripHeight = 30;
    static constexpr Size kGrabberTabSize{62, 36};
    // Elements whose colour banners borrow.
    static constexpr long kElementGrabber = 0;
    static constexpr long kElementRelevanceDate = 1;

    KSNotificationCenterViewController();
    ~KSNotificationCenterViewController() override;

    bool blursBackground() const { return _blursBackground; }
    // The background is rebuilt at the next appearance.
    void setBlursBackground(bool blurs);
    bool tintsBackground() const { return _blursBackground; }
    bool showsBackground() const { return _showsBackground; }
    void setShowsBackground(bool shows);

    // 0 phone portrait, 1 phone landscape, 2 tablet portrait, 3 tablet landscape.
    long layoutMode() const;
    Rect grabberContentRect() const;
    // The tab's frame while the grabber lock is engaged, else the sheet's.
    Rect contentFrame() const;
    const std::shared_ptr<TKView>& containerView() const { return _containerView; }
    const std::shared_ptr<TKView>& contentView() const { return _contentView; }
    const std::shared_ptr<TKView>& backgroundView() const { return _backgroundView; }
    const std::shared_ptr<TKView>& tintView() const { return _tintView; }
    const std::shared_ptr<TKView>& grabberContentView() const { return _grabberContentView; }
    const std::shared_ptr<TKPageControl>& pageControl() const { return _pageControl; }
    const std::shared_ptr<TKView>& grabberView() const { return _grabberView; }
    const std::shared_ptr<KSNotificationCenterWithSearchViewController>&
    notificationCenterWithSearchViewController() const {
        return _notificationCenterWithSearchViewController;
    }

    // An enabled grabber engages its lock: a pull then moves only the tab.
    void setGrabberViewEnabled(bool enabled);
    bool isGrabberViewEnabled() const { return _grabberEnabled; }
    bool isGrabberLocked() const { return _grabberEnabled && _grabberLockEngaged; }
    void disableGrabberLock() { _grabberLockEngaged = false; }

    // NO while the list or the shared search content presents something of its own.
    bool shouldAllowInteractiveDismissal() const;
    // Lays the notification list out now, ahead of a presentation.
    void prepareLayoutForDefaultPresentation();

    // The sheet's clipping, as insets of the root view; new insets keep the
    // sheet where it is on screen.
    EdgeInsets clippingInsets() const;
    void setClippingInsets(const EdgeInsets& insets);
    std::shared_ptr<const TKColor> colorForElement(long element) const;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }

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
    void searchEtceteraViewControllerDidChangeToModeAnimated(KSSearchEtceteraMultiplexingViewController& host,
                                                             KSSearchEtceteraViewControllerModes mode,
                                                             bool animated) override;

    // The search host's questions. The sheet pulls down whole (no partial
    // pull-down into search), keeps the bottom strip free under the content
    // and always clips the content, also while the shared content presents.
    bool searchIsPresentingOrDismissingForPartialPulldown() const override { return false; }
    double contentBottomInset() const override { return kBottomStripHeight; }
    void didPresentOrDismissModalViewController() override {}

private:
    std::shared_ptr<TKView> _newBackgroundView() const;
    std::shared_ptr<TKView> _newTintView() const;
    void _validateBackgroundViewIfNecessary();
    void _insertBackgroundViews();
    void _loadGrabberContentView();
    void _loadNotificationCenterWithSearchViewControllerView();
    void _updateGrabberAndPageControlForMode(KSSearchEtceteraViewControllerModes mode);
    void _setFoyerRegistration(bool registered);

    std::shared_ptr<TKView> _clippingView;
    std::shared_ptr<TKView> _containerView;
    std::shared_ptr<TKView> _contentClippingView;
    std::shared_ptr<TKView> _contentView;
    std::shared_ptr<TKView> _backgroundView;
    std::shared_ptr<TKView> _tintView;
    std::shared_ptr<TKPageControl> _pageControl;
    std::shared_ptr<TKView> _grabberContentView;
    std::shared_ptr<TKView> _grabberView;
    std::shared_ptr<KSNotificationCenterWithSearchViewController> _notificationCenterWithSearchViewController;
    bool _blursBackground = true;
    bool _showsBackground = true;
    bool _backgroundValid = false;
    bool _grabberEnabled = false;
    bool _grabberLockEngaged = false;
};
