#pragma once

#include "notifications/KSNotificationCenterWithSearchViewControllerPresentationDelegate.h"

#include "search/KSSearchEtceteraMultiplexingViewController.h"

#include <memory>

class KSSearchEtceteraLayoutView;
class KSSearchEtceteraNavigationController;
class NCNotificationListViewController;
class TKScrollView;
class TKView;

// The notification centre's host of the shared search, today and
// notifications controller, in the notification-centre style: the sheet
// embeds it. It gives the shared controller the notification centre's list
// the first time it takes it over, opens on the page last shown
// (notifications or today) when both exist, shows the hairline under the
// search header while content has scrolled under it, and tells its
// presentation delegate of modal presentations of the shared content.
// Main thread only.
class KSNotificationCenterWithSearchViewController final : public KSSearchEtceteraMultiplexingViewController {
public:
    KSNotificationCenterWithSearchViewController();

    std::shared_ptr<KSNotificationCenterWithSearchViewControllerPresentationDelegate> presentationDelegate() const {
        return _presentationDelegate.lock();
    }
    void setPresentationDelegate(
        const std::shared_ptr<KSNotificationCenterWithSearchViewControllerPresentationDelegate>& delegate) {
        _presentationDelegate = delegate;
    }
    // The last page shown other than search: today or notifications.
    KSSearchEtceteraViewControllerModes lastValidPresentationMode() const { return _lastValidPresentationMode; }

    // Parts of the shared controller, while this host may talk to it; else none.
    std::shared_ptr<KSSearchEtceteraNavigationController> navigationController() const;
    std::shared_ptr<NCNotificationListViewController> notificationListViewController() const;
    std::shared_ptr<TKView> notificationAndTodayContainerView() const;
    std::shared_ptr<KSSearchEtceteraLayoutView> contentContainerView() const;
    // Whether both the today and the notifications page are offered.
    bool showPageControl() const;

    void enterQuesaAnimatedFromPartialPulldownCompletion(bool animated, bool fromPartialPulldown,
                                                         Completion completion);
    void exitQuesaAnimatedCompletion(bool animated, Completion completion);
    void updateClippingLineVisibility();

    // --- KSSearchEtceteraMultiplexingViewController
    KSSearchPresentationSource defaultSearchViewPresentationSource() const override {
        return KSSearchPresentationSource::NotificationCenter;
    }
    KSSearchDismissalReason defaultSearchViewDismissalReason() const override { return 3; }
    KSSearchEtceteraViewControllerModes initialPresentationMode() const override {
        return KSSearchEtceteraViewControllerModeNotifications;
    }
    KSSearchEtceteraViewControllerModes presentationMode() const override;
    bool _shouldWidgetsBlurContent() const override { return false; }
    void willChangeToModeAnimated(KSSearchEtceteraViewControllerModes mode, bool animated) override;
    void didChangeToModeAnimated(KSSearchEtceteraViewControllerModes mode, bool animated) override;
    void viewWillAppear(bool animated) override;
    void willActivateHosting() override;

    // --- KSSearchEtceteraIsolatedViewControllerAppearanceDelegate
    std::shared_ptr<const TKLegibilitySettings> requestedLegibilitySettings() override;
    std::shared_ptr<KSSearchEtceteraIsolatedViewControllerAnimatedTransitioning> customAnimator() override;

    // --- The shared content's scroll views, as its widget-group delegate
    void scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<TKScrollView>& scrollView,
                                                bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<TKScrollView>& scrollView) override;

    // --- KSMultiplexedHostingObserver: modal presentations of the shared content
    void presentationControllerWillBeginPresenting(const std::shared_ptr<TKViewController>&) override;
    void presentationControllerDidEndPresenting(const std::shared_ptr<TKViewController>&) override;
    void presentationControllerWillBeginDismissing(const std::shared_ptr<TKViewController>&) override;
    void presentationControllerDidEndDismissing(const std::shared_ptr<TKViewController>&) override;

private:
    void _updateClippingLineVisibilityForVisibleModes(KSSearchEtceteraViewControllerModes modes);
    bool _todayViewWantsClippingLine() const;
    static bool _wantsSeparatorForScrollView(const std::shared_ptr<TKScrollView>& scrollView);
    void _sendDidPresentOrDismissModalViewControllerCallback();

    KSSearchEtceteraViewControllerModes _lastValidPresentationMode = KSSearchEtceteraViewControllerModeNotifications;
    std::weak_ptr<KSNotificationCenterWithSearchViewControllerPresentationDelegate> _presentationDelegate;
};
