#pragma once

#include "backlight/KSMotionGestureController.h"
#include "cover/KSFoyerNotificationDestination.h"
#include "cover/KSFoyerViewControllerBase.h"

#include "usernotifications/NCNotificationPriorityListViewController.h"

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

class KSFoyerClippingLine;
class KSFoyerNotificationListViewController;
class NCNotificationHiddenPreviewContentProvider;
class NCNotificationStaticContentProvider;
class SWTimer;
class TKScrollView;

// Told when the list gains or loses content.
class KSFoyerNotificationListViewControllerDelegate {
public:
    virtual ~KSFoyerNotificationListViewControllerDelegate() = default;
    virtual void notificationListViewControllerHasContent(KSFoyerNotificationListViewController& list,
                                                          bool hasContent) = 0;
};

// The notification list of the cover's main page. It hosts the notification
// library's priority list and adapts it to the cover: it takes the requests
// that the cover's dispatcher routes to the list, lays the list out below the
// header that the presentation leaves free and clips it there (fading a thin
// line in at the top edge as content scrolls under it), tells its delegate
// when it gains or loses content (correcting the platform list where its own
// announcements do not come), darkens the background while content shows,
// and reacts to the cover's screen, button and life-cycle events. Main
// thread only.
class KSFoyerNotificationListViewController : public KSFoyerViewControllerBase,
                                             public KSFoyerNotificationDestination,
                                             public NCNotificationPriorityListViewControllerUserInteractionDelegate,
                                             public NCNotificationPriorityListViewControllerDestinationDelegate,
                                             public KSMotionGestureObserver {
public:
    // How long interactions gather into one significant interaction.
    static constexpr double kSignificantUserInteractionDelay = 1;

    KSFoyerNotificationListViewController();
    ~KSFoyerNotificationListViewController() override;

    const std::shared_ptr<NCNotificationPriorityListViewController>& listViewController() const {
        return _listViewController;
    }
    const std::shared_ptr<KSFoyerClippingLine>& clippingLine() const { return _clippingLine; }
    const std::shared_ptr<TKView>& clippingView() const { return _clippingView; }
    std::shared_ptr<TKScrollView> notificationListScrollView() const;
    bool hasContent() const { return _listPresentingContent; }
    // A permission for an action is being asked: the long look stays when the view goes.
    bool listSuppressLongLookDismissal() const { return _listSuppressLongLookDismissal; }
    double headerOffset() const { return _headerOffset; }
    double footerOffset() const { return _footerOffset; }

    std::shared_ptr<KSFoyerNotificationListViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSFoyerNotificationListViewControllerDelegate>& delegate) {
        _delegate = delegate;
    }

    // --- KSFoyerNotificationDestination
    void postNotificationRequest(const NCNotificationRequestRef& request) override;
    void updateNotificationRequest(const NCNotificationRequestRef& request) override;
    void withdrawNotificationRequest(const NCNotificationRequestRef& request) override;
    bool isNotificationContentExtensionVisible(const NCNotificationRequestRef& request) const override;
    // The section and then each of its sub-sections, each by its own settings.
    void updateNotificationSectionSettings(const NCNotificationSectionSettings& settings) override;

    // --- Participant answers
    std::int64_t presentationType() const override { return 1; }
    std::int64_t presentationPriority() const override { return 4; }
    std::int64_t presentationTransition() const override { return 1; }
    void aggregateAppearance(KSFoyerAppearance& appearance) override;
    void aggregateBehavior(KSFoyerBehavior& behavior) override;
    void updateForPresentation(const std::shared_ptr<const KSFoyerPresentation>& presentation) override;
    void rebuildEverythingForReason(const std::string& reason) override;
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;

    // --- The platform list's delegates
    void notificationListViewControllerDidSignificantUserInteraction(NCNotificationPriorityListViewController&) override;
    void notificationListViewControllerDidScroll(NCNotificationPriorityListViewController&) override;
    void notificationListViewControllerDidEndScrolling(NCNotificationPriorityListViewController&) override;
    void notificationListViewControllerWillPresentInitialContent(
        NCNotificationPriorityListViewController& list,
        const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) override;
    void notificationListViewControllerIsUpdatingContent(NCNotificationPriorityListViewController& list) override;
    void notificationListViewControllerWillDismissRemainingContent(
        NCNotificationPriorityListViewController& list,
        const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) override;
    void notificationListViewControllerShouldFinishLongLookTransitionForNotificationRequest(
        NCNotificationPriorityListViewController& list, const NCNotificationRequestRef& request,
        std::function<void(bool)> completion) override;
    // A request whose content is suppressed shows as its thread's hidden
    // preview in a short look, one that coalesces while locked as its
    // contact's cell, and a snoozed alarm of the clock as its countdown in a
    // short look (its long look shows the alarm's own content).
    std::shared_ptr<NCNotificationStaticContentProvider>
    notificationListViewControllerStaticContentProviderForNotificationRequestViewController(
        NCNotificationPriorityListViewController& list, const NCNotificationRequestRef& request,
        const std::shared_ptr<NCNotificationViewController>& viewController) override;
    // A snoozed alarm's countdown stops with its cell.
    void notificationListViewControllerDidEndDisplayingCellForNotificationRequest(
        NCNotificationPriorityListViewController& list, const NCNotificationRequestRef& request) override;
    // The user may act on a request once the device has been unlocked since
    // it started, outside setup; the long look offers a request's actions
    // only when, besides, its content is not hidden.
    bool notificationListViewControllerShouldAllowInteractionsForNotificationRequest(
        NCNotificationPriorityListViewController& list, const NCNotificationRequestRef& request) override;
    bool notificationListViewControllerShowSupplementaryActionsForNotificationRequest(
        NCNotificationPriorityListViewController& list, const NCNotificationRequestRef& request) override;
    // Asked through the dispatcher; the long look stays while the answer is awaited.
    void notificationListViewControllerRequestPermissionToExecuteAction(NCNotificationPriorityListViewController& list,
                                                                       const NCNotificationActionRef& action,
                                                                       const NCNotificationRequestRef& request,
                                                                       const Value& parameters,
                                                                       const std::function<void(bool)>& completion) override;
    void notificationListViewControllerRequestsClearingNotificationRequests(
        NCNotificationPriorityListViewController& list, const std::set<NCNotificationRequestRef>& requests) override;
    // A tapped cell's action runs through the dispatcher (after the passcode when it asks for it).
    void notificationListViewControllerRequestsExecuteAction(NCNotificationPriorityListViewController& list,
                                                            const NCNotificationActionRef& action,
                                                            const NCNotificationRequestRef& request,
                                                            const Value& parameters,
                                                            const std::function<void(bool)>& completion) override;

    // The topmost controller that `viewController`'s chain of presentations shows.
    std::shared_ptr<TKViewController> notificationListViewControllerPreferredViewControllerForPresenting(
        NCNotificationPriorityListViewController& list, const std::shared_ptr<TKViewController>& viewController) override;
    Rect notificationListViewControllerConvertRectToLocalWindowSpace(NCNotificationPriorityListViewController& list,
                                                                     const Rect& rect,
                                                                     const std::shared_ptr<TKView>& view) override;
    // The notification and control-centre materials of the shell's tunables.
    std::shared_ptr<Object> notificationListViewControllerMaterialSettings(NCNotificationPriorityListViewController& list) override;
    // While the view shows, an armed request hears the raise gesture.
    void notificationListViewControllerRaiseGestureDetectionEnabledForNotificationRequest(
        NCNotificationPriorityListViewController& list, bool enabled, const NCNotificationRequestRef& request) override;

    // --- KSMotionGestureObserver
    // The armed request comes up as a modal banner, expanded at once.
    void didReceiveRaiseGesture() override;
    const NCNotificationRequestRef& activeRaiseToListenNotificationRequest() const {
        return _activeRaiseToListenNotificationRequest;
    }

    // --- Hidden previews
    // A request's content is hidden when its content-preview setting is 2,
    // or is 1 while the device is not authenticated.
    bool isContentSuppressedForNotificationRequest(const NCNotificationRequestRef& request) const;
    // The hidden-preview providers by thread key.
    const std::map<std::string, std::shared_ptr<NCNotificationHiddenPreviewContentProvider>>&
    hiddenPreviewContentProviders() const {
        return _hiddenPreviewContentProviders;
    }

    // --- Requests of one contact, and snoozed alarms
    // The clock's category of a snoozed alarm's countdown.
    static constexpr const char* kAlarmSnoozeCountdownCategory = "AlarmSnoozeCountdown";
    const std::vector<std::shared_ptr<NCNotificationPhoneCoalescingContentProvider>>&
    phoneCoalescingContentProviders() const {
        return _phoneCoalescingContentProviders;
    }
    // The countdown providers by request key.
    const std::map<std::string, std::shared_ptr<NCNotificationStaticContentProvider>>& staticContentProviders() const {
        return _staticContentProviders;
    }

    // --- TKViewController
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void _setListHasContent(bool hasContent);
    void _performSelfCorrectingListViewAction(const std::function<void()>& action);
    void _updatePresentation();
    void _layoutListView();
    EdgeInsets _listViewContentInset() const;
    void _clearContentIncludingPersistent(bool includePersistent);
    void _didPresentNotificationCenter();
    void _startListeningToRaiseGesture();
    void _stopListeningToRaiseGesture();
    static bool _isDeviceAuthenticated();
    // Hidden unless notifications are on, shown in the notification centre and on the lock screen.
    static bool _notificationSectionSettingsHidesSection(const NCNotificationSectionSettings& settings);
    void _hideOrShowRequestsForNotificationSectionSettings(const NCNotificationSectionSettings& settings);
    // A suppressed request joins its thread's provider, whose shown request
    // leaves the list first, or gets a provider of its own.
    void _coalesceHiddenPreviewNotificationRequestIfPossible(const NCNotificationRequestRef& request);
    // A later request of a contact already shown takes the place of the
    // shown one; otherwise nothing happens until its cell asks.
    void _coalesceNotificationRequestIfPossible(const NCNotificationRequestRef& request);
    // A countdown made for the list's sizing view controller stops at once
    // and is not kept: only a cell's countdown runs.
    std::shared_ptr<NCNotificationStaticContentProvider>
    _snoozeAlarmNotificationStaticContentProviderForNotificationRequestViewController(
        const NCNotificationRequestRef& request, const std::shared_ptr<NCNotificationViewController>& viewController);
    static void _invalidateTimerIfSnoozeAlarmNotificationStaticContentProvider(
        const std::shared_ptr<NCNotificationStaticContentProvider>& provider);
    void _updateHiddenPreviewContentProvidersForAuthenticationStateChange();
    // Authenticated: threads whose shown request may now show come apart
    // into cells of their own again.
    void _expandHiddenPreviewNotifications();
    // Locked: the requests that hide their previews while locked are posted
    // again, so that they gather by thread.
    void _coalesceHiddenPreviewNotifications();
    std::weak_ptr<KSFoyerNotificationListViewController> _weakSelf();

    std::shared_ptr<NCNotificationPriorityListViewController> _listViewController;
    std::shared_ptr<KSFoyerClippingLine> _clippingLine;
    std::shared_ptr<TKView> _clippingView;
    double _headerOffset = 0;
    double _footerOffset = 0;
    bool _listPresentingContent = false;
    bool _listDismissingContent = false;
    bool _listBeingLaidOut = false;
    bool _listSuppressLongLookDismissal = false;
    std::shared_ptr<SWTimer> _significantUserInteractionTimer;
    std::weak_ptr<KSFoyerNotificationListViewControllerDelegate> _delegate;
    std::map<std::string, std::shared_ptr<NCNotificationHiddenPreviewContentProvider>> _hiddenPreviewContentProviders;
    std::vector<std::shared_ptr<NCNotificationPhoneCoalescingContentProvider>> _phoneCoalescingContentProviders;
    std::map<std::string, std::shared_ptr<NCNotificationStaticContentProvider>> _staticContentProviders;
    NCNotificationRequestRef _activeRaiseToListenNotificationRequest;

    friend class KSFoyerNotificationListViewControllerTestApi;

    // "section:thread".
    static std::string _threadIdentifierForNotificationRequest(const NCNotificationRequestRef& request);
    // "section:notification".
    static std::string _identifierForNotificationRequest(const NCNotificationRequestRef& request);
    // None when no provider shows a request of the same contact (a request
    // that names no contact never matches).
    std::shared_ptr<NCNotificationPhoneCoalescingContentProvider>
    _phoneCoalescingContentProviderWithSameContactAsNotificationRequest(
        const NCNotificationRequestRef& request) const;
    // The list's frame for the current header (in this controller's view).
    Rect _suggestedListViewFrame() const;
};
