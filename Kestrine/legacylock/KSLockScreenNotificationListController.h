#pragma once

#include "base/KSFeatureNotifications.h"
#include "legacylock/KSLockScreenNotificationBannerItem.h"
#include "legacylock/KSLockScreenNotificationListDelegate.h"
#include "legacylock/KSLockScreenNotificationViewDelegate.h"
#include "legacylock/KSPresentingDelegate.h"

#include "alerts/KSAlertItemPresenter.h"
#include "backlight/KSMotionGestureController.h"
#include "hardware/KSCoordinatedPresenting.h"
#include "kestrineui/KSUIBannerTargetManager.h"
#include "lock/KSLockScreenActionProvider.h"

#include "tidings/TDObserver.h"
#include "toolkit/TKViewController.h"
#include "usernotifications/UserNotificationCenter.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class KSAwayCardListItem;
class KSSCardItem;
class KSAwayBulletinListItem;
class KSAwayListItem;
class KSLockOverlayStylePropertiesFactory;
class KSLockScreenNotificationListView;
class KSLockScreenBounceAnimator;
class KSLockScreenNotificationCell;

// The model and controller of the legacy lock screen's notification list.
// It keeps one sorted list of items (bulletins, system alerts shown on the
// lock screen, snoozed alarms) from their feeds and drives its view through a
// deferred model update, so that the table and the model change in one
// step. Bulletin work runs one request at a time, in order, on the main
// queue, so a removal never overtakes an addition still being prepared. It
// tells the lock screen when the list becomes visible or empty, and runs the
// actions the user chooses: at once, after the passcode, or after unlock.
// While the active plug-in asks for banners instead of the list, it feeds the
// device's own banner target with its new items. Main thread, except the
// bulletin entry points.
class KSLockScreenPlugin;

class KSLockScreenNotificationListController final : public TKViewController,
                                                     public KSLockScreenNotificationViewDelegate,
                                                     public KSLockScreenNotificationModel,
                                                     public KSLockScreenActionProvider,
                                                     public TDObserverDelegate,
                                                     public KSAlertItemPresenter,
                                                     public KSUIBannerSource,
                                                     public KSUIBannerTargetManagerObserver,
                                                     public KSLockScreenNotificationBannerItemDelegate,
                                                     public KSCoordinatedPresenting,
                                                     public KSPresentingDelegate,
                                                     public KSMotionGestureObserver {
public:
    // Where the user acted: the lock screen.
    static constexpr std::int64_t kLockScreenOrigin = 4;

    // Observes the clock's pending requests and becomes the alert-item
    // controller's lock-screen presenter.
    static std::shared_ptr<KSLockScreenNotificationListController> make();
    KSLockScreenNotificationListController();
    ~KSLockScreenNotificationListController() override;

    // The underlay look of the list.
    static std::shared_ptr<KSLockOverlayStylePropertiesFactory> underlayPropertiesFactory();

    std::shared_ptr<KSLockScreenNotificationListDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSLockScreenNotificationListDelegate>& delegate) {
        _delegate = delegate;
    }
    const std::shared_ptr<KSLockScreenNotificationListView>& notificationView() const {
        return _notificationView;
    }
    const std::vector<std::shared_ptr<KSAwayListItem>>& listItems() const { return _listItems; }

    void loadView() override;
    void prepareForTeardown();

    // --- State for the lock screen
    bool hasAnyContent() const;
    // While the list is on screen and its first bulletin has a raise action,
    // lifting the device performs that action.
    void didReceiveRaiseGesture() override;
    // The lock screen's active plug-in, whose notification behaviour may hide
    // the list (any behaviour but 0 and 3).
    const std::shared_ptr<KSLockScreenPlugin>& activePlugin() const { return _activePlugin; }
    void setActivePlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin);
    // The active plug-in asks for banners (notification behaviour 2).
    bool isUsingBanners() const;
    const std::shared_ptr<KSUIBannerTargetBase>& bannerTarget() const { return _bannerTarget; }
    const std::deque<std::shared_ptr<KSAwayListItem>>& bannerQueue() const { return _bannerQueue; }
    bool hasMissedUnreadNotifications() const { return _missedUnread; }
    void setIsOnscreen(bool onscreen);
    void setInScreenOffMode(bool screenOff);
    void lockScreenViewDidEndScrollingOnPage(std::int64_t page);
    bool removeItemsForUnlock();
    bool removeItemsForNotificationCenterPresentation();
    bool removeLockScreenNotificationsPassingTest(const std::function<bool(const KSAwayListItem&)>& test);
    bool quietModeEnabled() const { return _quietModeEnabled; }
    // The visible row at a point in window coordinates, or nullptr.
    std::shared_ptr<KSLockScreenNotificationCell> cellAtTouchLocation(const Point& location) const;

    // --- Message privacy: coalesced runs split while messages show, joined again when hidden
    void revealForChangeInMessagePrivacy();
    void concealForChangeInMessagePrivacy();

    // --- Actions
    void
    handleLockScreenActionWithContext(const std::shared_ptr<KSLockScreenActionContext>& context) override;
    std::shared_ptr<KSLockScreenActionContext> lockScreenActionContext() const override {
        return _actionContext;
    }
    void invalidateLockScreenActionContext() override { setLockScreenActionContext(nullptr); }
    // No context is kept while a cover case is closed and latched.
    void setLockScreenActionContext(std::shared_ptr<KSLockScreenActionContext> context);

    // --- KSLockScreenNotificationModel
    long count() const override { return static_cast<long>(_listItems.size()); }
    std::shared_ptr<KSAwayListItem> listItemAtIndexPath(const TKIndexPath& indexPath) const override;

    // --- KSLockScreenNotificationViewDelegate
    void noteUnlockActionChanged(const std::shared_ptr<KSLockScreenActionContext>& context) override {
        setLockScreenActionContext(context);
    }
    std::shared_ptr<TKScrollView> lockScreenScrollView() override;
    // While the list scrolls its rows give no hints; a row swiped is the one hinting.
    void listViewDidBeginScrolling(KSLockScreenNotificationListView&) override;
    void listViewDidEndScrolling(KSLockScreenNotificationListView&) override;
    void listViewCellDidBeginScrolling(KSLockScreenNotificationListView&,
                                       const std::shared_ptr<KSLockScreenNotificationCell>& cell) override;
    void listViewCellDidEndScrolling(KSLockScreenNotificationListView&,
                                     const std::shared_ptr<KSLockScreenNotificationCell>&) override;

    // --- Hints (KSCoordinatedPresenting): the hint manager nudges the row
    // under the finger sideways, towards its actions, and lets it settle.
    static constexpr std::int64_t kCoordinatedPresentingIdentifier = 4;
    std::int64_t coordinatedPresentingControllerIdentifier() const override {
        return kCoordinatedPresentingIdentifier;
    }
    // 30 points on a tablet, 24 elsewhere.
    double hintDisplacement() const override;
    // The left edge.
    std::uint64_t hintEdge() const override { return 2; }
    bool isPresentingControllerTransitioning() const override { return _hintingCell != nullptr; }
    void beginPresentationWithTouchLocationPresentationBegunHandler(const Point& location,
                                                                    std::function<void()> begun) override;
    // `location.x` is the distance the finger moved.
    void updateTransitionWithTouchLocationVelocity(const Point& location, const Point& velocity) override;
    // A row moved less than half the list's width goes back.
    void endTransitionWithVelocityWasCancelledCompletion(const Point& velocity, bool cancelled,
                                                         std::function<void(bool)> completion) override;
    void abortAnimatedTransition() override {}
    bool respondsToCoordinatedPresentingOperation(KSCoordinatedPresentingOperation operation) const override;
    void cancelGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    void reenableGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    bool shouldBeginHintForGesture(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    std::shared_ptr<KSPresentingDelegate> presentingDelegate() const override { return _presentingDelegate; }
    // Also makes this controller its bounce animator's presenting delegate again.
    void setPresentingDelegate(const std::shared_ptr<KSPresentingDelegate>& delegate) override;
    // The bounce animator's tap and the swipe recognizers of the rows on screen.
    std::vector<std::shared_ptr<TKGestureRecognizer>> gestures() const override;
    std::vector<std::shared_ptr<TKView>> tapExcludedViews() const override;
    // A tap on a row that has an action bounces the row sideways; made with the list's view.
    const std::shared_ptr<KSLockScreenBounceAnimator>& bounceAnimator() const { return _bounceAnimator; }
    // KSPresentingDelegate: the bounce animator's questions, passed on naming this controller.
    bool presentingControllerGestureRecognizerShouldReceiveTouch(
        KSCoordinatedPresenting* controller, const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKTouch>& touch) override;
    bool presentingControllerGestureRecognizerShouldBegin(
        KSCoordinatedPresenting* controller, const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    void presentingControllerWillHandleGesture(KSCoordinatedPresenting* controller,
                                               const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    void presentingControllerDidFinishPresentation(KSCoordinatedPresenting* controller) override;
    // The list's own scrolling.
    std::vector<std::shared_ptr<TKGestureRecognizer>> conflictingGestures() const override;
    const std::shared_ptr<KSLockScreenNotificationCell>& hintingCell() const { return _hintingCell; }
    void noteListViewReadyForModelUpdate() override;

    // --- Bulletins (TDObserverDelegate); any thread
    void observerAddBulletinForFeed(TDObserver& observer, const TDBulletinRef& bulletin,
                                    std::uint64_t feed) override;
    void observerAddBulletinForFeedPlayLightsAndSirensWithReply(
        TDObserver& observer, const TDBulletinRef& bulletin, std::uint64_t feed, bool playLightsAndSirens,
        const std::function<void(bool)>& reply) override;
    void observerModifyBulletin(TDObserver& observer, const TDBulletinRef& bulletin) override;
    void observerRemoveBulletin(TDObserver& observer, const TDBulletinRef& bulletin) override;
    void observerNoteAlertBehaviorOverridesChanged(TDObserver& observer, std::uint64_t overrides) override;
    void observerNoteServerConnectionStateChanged(TDObserver& observer, bool connected) override;

    // --- Alert items (KSAlertItemPresenter)
    bool canPresentMultipleAlertItemsSimultaneously() const override { return true; }
    void presentAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem, bool animated) override;
    void dismissAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem, bool animated) override;

    // --- Card items (passes), as the card-items service sends them through
    // the lock screen. Activating or updating a card already listed changes
    // its row; otherwise a row is added. The animation flag is not used.
    void activateCardItemAnimated(const std::shared_ptr<KSSCardItem>& cardItem, bool animated);
    void updateCardItem(const std::shared_ptr<KSSCardItem>& cardItem);
    void deactivateCardItem(const std::shared_ptr<KSSCardItem>& cardItem);

    // --- Banners (KSUIBannerSource, the target manager's observer, the items' delegate)
    std::shared_ptr<KSUIBannerItem> peekNextBannerItemForTarget(const KSUIBannerTargetBase& target) override;
    std::shared_ptr<KSUIBannerItem> dequeueNextBannerItemForTarget(const KSUIBannerTargetBase& target) override;
    std::shared_ptr<KSUIBannerView> newBannerViewForContext(const std::shared_ptr<KSUIBannerContext>& context) override;
    void bannerTargetManagerDidAddTarget(KSUIBannerTargetManager& manager,
                                         const std::shared_ptr<KSUIBannerTargetBase>& target) override;
    void bannerTargetManagerDidRemoveTarget(KSUIBannerTargetManager& manager,
                                            const std::shared_ptr<KSUIBannerTargetBase>& target) override;
    void bannerItemWasTapped(KSLockScreenNotificationBannerItem& item) override;

    // --- Snoozed alarms: the clock's pending requests
    void scheduledClockPendingNotificationRequestsDidChange(
        const std::vector<UserNotificationRequestRef>& requests);

private:
    // Tells the lock screen that a full-screen bulletin's item changed.
    void _modifyFullscreenBulletinAlertIfWanted(const TDBulletin& bulletin,
                                                const std::shared_ptr<KSAwayBulletinListItem>& item);
    using RequestDone = std::function<void()>;
    using Request = std::function<void(RequestDone done)>;

    // The bulletin request queue: one request at a time, in order, on the main queue.
    void _enqueueRequest(Request request);
    void _runNextRequest();
    void _placeBulletin(const TDBulletinRef& bulletin,
                        const std::shared_ptr<KSAwayBulletinListItem>& prepared);
    std::shared_ptr<KSAwayBulletinListItem>
    _bulletinItemHoldingBulletinID(const std::string& bulletinID) const;
    TDBulletinRef _firstBulletinWithRaiseAction() const;
    void _updateRaiseGestureObservation();

    long _sortedIndexForItem(const std::shared_ptr<KSAwayListItem>& item) const;
    void _sortListItems();
    std::shared_ptr<KSAwayCardListItem> _cardListItemForCardItem(const KSSCardItem& cardItem) const;
    void _addItem(const std::shared_ptr<KSAwayListItem>& item);
    void _modifyItem(const std::shared_ptr<KSAwayListItem>& item);
    void _removeItem(const std::shared_ptr<KSAwayListItem>& item, bool updateView);
    // Runs the model update through the view's table update, or at once without a view.
    void _performModelUpdate(std::function<void()> update, const std::function<void()>& viewUpdate);
    void _dismissBulletinsForContext(const KSLockScreenActionContext& context);
    void _clearActionContextIfItBelongsToBulletinID(const std::string& bulletinID);
    void _setUsingBanners(bool usingBanners);
    std::shared_ptr<KSUIBannerItem> _bannerItemForFirstQueuedItem() const;

    std::shared_ptr<KSCoordinatedPresenting> _asPresenting();
    void _addBounceAnimator();

    std::weak_ptr<KSLockScreenNotificationListDelegate> _delegate;
    std::shared_ptr<KSLockScreenPlugin> _activePlugin;
    std::shared_ptr<KSPresentingDelegate> _presentingDelegate;
    std::shared_ptr<KSLockScreenNotificationCell> _hintingCell;
    std::shared_ptr<KSLockScreenBounceAnimator> _bounceAnimator;
    Point _hintingCellStartingOffset;
    std::shared_ptr<KSLockScreenNotificationListView> _notificationView;
    std::shared_ptr<TDObserver> _observer;
    std::vector<std::shared_ptr<KSAwayListItem>> _listItems;
    bool _quietModeEnabled = false;
    std::function<void()> _deferredModelUpdate;
    bool _hasDeferredUpdateToClear = false;
    std::shared_ptr<KSLockScreenActionContext> _actionContext;
    std::shared_ptr<KSUIBannerTargetBase> _bannerTarget;
    std::deque<std::shared_ptr<KSAwayListItem>> _bannerQueue;
    bool _onscreen = false;
    // Whether the list takes the raise gesture for its first bulletin.
    bool _listensForRaiseGesture = false;
    bool _missedUnread = false;
    int _messagePrivacyRevealState = 0;
    std::shared_ptr<Object> _clockToken;

    std::mutex _requestLock;
    std::deque<Request> _requests;
    bool _requestRunning = false;
};
