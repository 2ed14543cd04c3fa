#pragma once

#include "notifications/KSNotificationExtensionVisibilityProviding.h"

#include "banners/KSBulletinWindowClient.h"
#include "hardware/KSNotificationDestinationHomeButtonPressHandler.h"

#include "foundation/Object.h"
#include "usernotifications/NCNotificationAction.h"
#include "usernotifications/NCNotificationDestination.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class DispatchTimer;
class KSLockScreenManager;
class KSNotificationCenterController;
class KSQuietModeStateAggregator;
class KSSetupManager;
class NCNotificationShortLookViewController;

// Notification requests as banners at the top of the main screen, in the
// bulletin window. It takes a request when nothing holds the banner place
// (no sticky or dragged banner, no setup, no presentation pending; while
// locked only requests that also go to the lock screen), drops requests that
// must not alert (suppressed by the front application, already in an open
// notification centre, quiet mode), and shows the others. An ordinary banner
// may be replaced 2 s after it came up and goes away after 6 s; 1 s after a
// banner has gone the destination is ready again. Each readiness is reported
// to the dispatcher, which then offers what it held: readiness, not the
// arrival of requests, paces the banners. Locking, the home screen
// appearing, an application coming to the front and the switcher take
// banners away. Timers fire on a global queue and act on the main queue;
// everything else runs on the main thread. Make it with make().
class KSNotificationBannerDestination final : public Object,
                                              public NCNotificationDestination,
                                              public KSNotificationExtensionVisibilityProviding,
                                              public KSNotificationDestinationHomeButtonPressHandler,
                                              public KSBulletinWindowClient {
public:
    static constexpr TimeInterval kPresentDelay = 1;
    static constexpr TimeInterval kReplaceDelay = 2;
    static constexpr TimeInterval kDismissDelay = 6;

    // Observes the shell's events and sets up the present timer.
    static std::shared_ptr<KSNotificationBannerDestination> make();
    ~KSNotificationBannerDestination() override;

    std::string identifier() const override { return NCNotificationDestinationBanner; }
    bool canReceiveNotificationRequest(const NCNotificationRequestRef& request) const override;
    // From taking a request until the next readiness report.
    bool isReadyToReceive() const override { return _readyForNotificationRequests; }
    void postNotificationRequest(const NCNotificationRequestRef& request) override;
    void modifyNotificationRequest(const NCNotificationRequestRef& request) override;
    void withdrawNotificationRequest(const NCNotificationRequestRef& request) override;
    // Clears the way for a critical request: a sticky banner goes.
    void prepareDestinationToReceiveCriticalNotificationRequest(const NCNotificationRequestRef& request);

    bool isPresentingBanner() const { return _isPresentingBanner(); }
    // Banners here have no expanded form.
    bool isPresentingBannerInLongLook() const { return false; }
    bool isDismissingBanner() const;
    // The backlight never locks automatically while this is YES.
    bool isPreventingAutomaticLock() const;
    // The banner on screen, none when there is none.
    std::shared_ptr<NCNotificationShortLookViewController> presentedBanner() const { return _presentedBanner.load(); }

    bool isNotificationContentExtensionVisible(const NCNotificationRequestRef& request) const override;
    // Shows the request at once, over any banner, without the suppression
    // checks; a modal banner stays until something dismisses it.
    void presentModalBannerForNotificationRequest(const NCNotificationRequestRef& request) {
        presentModalBannerForNotificationRequest(request, nullptr);
    }
    void presentModalBannerForNotificationRequest(const NCNotificationRequestRef& request,
                                                  const NCNotificationActionRef& sourceAction);
    // Dismisses whatever banner is up (the dispatcher hears it first, also
    // when nothing is up).
    void _dismissPresentedBannerAnimated(bool animated);
    // A sticky banner is dismissed and the press used; an ordinary one is
    // left to its timers.
    bool handleHomeButtonPress() override;

    const std::shared_ptr<KSSetupManager>& setupManager() const { return _setupManager; }
    void setSetupManager(std::shared_ptr<KSSetupManager> manager) { _setupManager = std::move(manager); }
    const std::shared_ptr<KSLockScreenManager>& lockScreenManager() const { return _lockScreenManager; }
    void setLockScreenManager(std::shared_ptr<KSLockScreenManager> manager) {
        _lockScreenManager = std::move(manager);
    }
    const std::shared_ptr<KSNotificationCenterController>& notificationCenterController() const {
        return _notificationCenterController;
    }
    void setNotificationCenterController(std::shared_ptr<KSNotificationCenterController> controller) {
        _notificationCenterController = std::move(controller);
    }
    const std::shared_ptr<KSQuietModeStateAggregator>& quietModeStateAggregator() const {
        return _quietModeStateAggregator;
    }
    void setQuietModeStateAggregator(std::shared_ptr<KSQuietModeStateAggregator> aggregator) {
        _quietModeStateAggregator = std::move(aggregator);
    }

    KSNotificationBannerDestination() = default;

private:
    using Completion = std::function<void()>;

    void _postNotificationRequest(const NCNotificationRequestRef& request, bool modal,
                                  const NCNotificationActionRef& sourceAction, Completion completion);
    void _presentNotificationViewController(const std::shared_ptr<NCNotificationShortLookViewController>& banner,
                                            bool modal, const NCNotificationRequestRef& request,
                                            Completion completion);
    void _setReadyForNotificationRequests();
    void _setupTimers();
    void _resetPresentTimer();
    std::shared_ptr<DispatchTimer> _startTimerWithDelay(TimeInterval delay, std::function<void()> handler);
    void _startTimer(std::shared_ptr<DispatchTimer>& timer, TimeInterval delay, std::function<void()> handler,
                     const char* name);
    void _cancelTimer(std::shared_ptr<DispatchTimer>& timer, const char* name);
    void _startReplaceAndDismissTimersForRequest(const NCNotificationRequestRef& request);
    void _cancelReplaceAndDismissTimers();
    void _dismissPresentedBannerAndClearNotification(bool clear, bool animated);
    void _dismissBannerCompleted();
    void _dismissNonStickyBanner();
    void _dismissBannerForUILocking();
    void _lockStateChanged();
    void _setupModeChanged();
    void _observeSystemEvents();

    bool _isPresentingBanner() const { return presentedBanner() != nullptr; }
    bool _isPresentingStickyBanner() const;
    bool _isPresentedBannerBeingDragged() const;
    bool _isShowingShortLookAtRest() const;
    // A banner's content is ready when it is made, so no presentation waits.
    bool _isPendingBannerPresentation() const { return false; }
    bool _isInSetupMode() const;
    bool _isNotificationCenterVisible() const;
    bool _isQuietModeEnabledAndActive() const;
    bool _isUILocked() const;
    bool _presentedBannerMatchesNotificationRequest(const NCNotificationRequestRef& request) const;
    bool _canReceiveNotificationRequestIfLocked(const NCNotificationRequestRef& request) const;

    std::shared_ptr<KSSetupManager> _setupManager;
    std::shared_ptr<KSLockScreenManager> _lockScreenManager;
    std::shared_ptr<KSNotificationCenterController> _notificationCenterController;
    std::shared_ptr<KSQuietModeStateAggregator> _quietModeStateAggregator;
    // Read by the present timer's handler on its own queue.
    std::atomic<std::shared_ptr<NCNotificationShortLookViewController>> _presentedBanner;
    std::shared_ptr<DispatchTimer> _presentTimer;
    std::shared_ptr<DispatchTimer> _replaceTimer;
    std::shared_ptr<DispatchTimer> _dismissTimer;
    bool _readyForNotificationRequests = true;
    bool _isBulletinWindowClient = false;
};
