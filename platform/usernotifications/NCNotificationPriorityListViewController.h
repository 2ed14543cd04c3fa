#pragma once

#include "usernotifications/NCNotificationContentProviders.h"
#include "usernotifications/NCNotificationRequest.h"
#include "usernotifications/NCNotificationSectionSettings.h"
#include "usernotifications/NCNotificationViewController.h"

#include "toolkit/TKScrollViewDelegate.h"
#include "toolkit/TKViewController.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

class NCNotificationPriorityListViewController;
class TKGestureRecognizer;
class TKLongPressGestureRecognizer;
class TKScrollView;
class TKViewControllerTransitionCoordinator;

// What the list tells about the user's hands on it.
class NCNotificationPriorityListViewControllerUserInteractionDelegate {
public:
    virtual ~NCNotificationPriorityListViewControllerUserInteractionDelegate() = default;
    virtual void notificationListViewControllerDidSignificantUserInteraction(NCNotificationPriorityListViewController& list) = 0;
    virtual void notificationListViewControllerDidScroll(NCNotificationPriorityListViewController& list) = 0;
    virtual void notificationListViewControllerDidEndScrolling(NCNotificationPriorityListViewController& list) = 0;
};

// What the list asks of, and tells to, the destination that fills it.
class NCNotificationPriorityListViewControllerDestinationDelegate {
public:
    virtual ~NCNotificationPriorityListViewControllerDestinationDelegate() = default;
    // The first request is about to show in an empty list; the coordinator runs the change.
    virtual void notificationListViewControllerWillPresentInitialContent(
        NCNotificationPriorityListViewController& list,
        const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) = 0;
    virtual void notificationListViewControllerIsUpdatingContent(NCNotificationPriorityListViewController& list) = 0;
    // The last request is about to leave.
    virtual void notificationListViewControllerWillDismissRemainingContent(
        NCNotificationPriorityListViewController& list,
        const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) = 0;
    // A long look of the request may finish once the completion answers YES.
    virtual void notificationListViewControllerShouldFinishLongLookTransitionForNotificationRequest(
        NCNotificationPriorityListViewController& list, const NCNotificationRequestRef& request,
        std::function<void(bool)> completion) = 0;
    // What the view controller shows of the request in place of its own
    // content (none: its content). The list asks for each cell's short look,
    // for the long look, and for the short look it measures cells with
    // (sizingViewController), which is never on screen.
    virtual std::shared_ptr<NCNotificationStaticContentProvider>
    notificationListViewControllerStaticContentProviderForNotificationRequestViewController(
        NCNotificationPriorityListViewController&, const NCNotificationRequestRef&,
        const std::shared_ptr<NCNotificationViewController>&) {
        return nullptr;
    }
    // The request's cell has left the list for good (removed or cleared).
    virtual void notificationListViewControllerDidEndDisplayingCellForNotificationRequest(
        NCNotificationPriorityListViewController&, const NCNotificationRequestRef&) {}
    // Whether the user may act on the request at all (tap it, choose its actions).
    virtual bool notificationListViewControllerShouldAllowInteractionsForNotificationRequest(
        NCNotificationPriorityListViewController&, const NCNotificationRequestRef&) {
        return true;
    }
    // Whether the request's long look offers its supplementary actions.
    virtual bool notificationListViewControllerShowSupplementaryActionsForNotificationRequest(
        NCNotificationPriorityListViewController&, const NCNotificationRequestRef&) {
        return true;
    }
    // The user chose an action of the long look: may it run? The completion hears the answer.
    virtual void notificationListViewControllerRequestPermissionToExecuteAction(
        NCNotificationPriorityListViewController&, const NCNotificationActionRef&, const NCNotificationRequestRef&,
        const Value&, const std::function<void(bool)>& completion) {
        completion(true);
    }
    // A tap on the request's cell asks for its default action; a permitted
    // action of the long look asks for itself.
    virtual void notificationListViewControllerRequestsExecuteAction(NCNotificationPriorityListViewController&,
                                                                    const NCNotificationActionRef&,
                                                                    const NCNotificationRequestRef&, const Value&,
                                                                    const std::function<void(bool)>&) {}
    // The user cleared the requests; the list keeps them until they are removed.
    virtual void notificationListViewControllerRequestsClearingNotificationRequests(
        NCNotificationPriorityListViewController&, const std::set<NCNotificationRequestRef>&) {}
    // The controller the long look is presented from, for the list itself.
    virtual std::shared_ptr<TKViewController> notificationListViewControllerPreferredViewControllerForPresenting(
        NCNotificationPriorityListViewController&, const std::shared_ptr<TKViewController>& viewController) {
        return viewController;
    }
    // A rect of `view` in the coordinates of its window: the long look grows out of its cell's.
    virtual Rect notificationListViewControllerConvertRectToLocalWindowSpace(NCNotificationPriorityListViewController&,
                                                                             const Rect& rect,
                                                                             const std::shared_ptr<TKView>& view);
    // The tunables of the materials the long look is drawn with; none: the defaults.
    virtual std::shared_ptr<Object> notificationListViewControllerMaterialSettings(NCNotificationPriorityListViewController&) {
        return nullptr;
    }
    // The first shown request is an audio message (raise the device to hear
    // it): detection of the raise gesture is enabled for it, and disabled
    // once it is no longer first.
    virtual void notificationListViewControllerRaiseGestureDetectionEnabledForNotificationRequest(
        NCNotificationPriorityListViewController&, bool /*enabled*/, const NCNotificationRequestRef&) {}
};

// The notification library's list of notification requests: one short-look
// cell per request, newest first, in a scrolling collection; one request can
// be expanded into a long look over it. It announces to its destination
// delegate when it gains its first and loses its last request. A request
// that does not dismiss automatically is persistent: clearing all that are
// not persistent keeps it. Each cell is the short look of a notification
// view controller. Only the requests in sight have cells: a cell that
// scrolls out of sight waits to be taken up by the next request that comes
// into it, and a change of the list measures, inserts or removes only the
// cell of the request it concerns, so a change costs the same however many
// requests are listed. Main thread only.
class NCNotificationPriorityListViewController : public TKViewController, public TKScrollViewDelegate {
public:
    static constexpr double kCellHeight = NCNotificationViewController::kShortLookHeight;
    static constexpr double kCellSpacing = 8;
    // The list's content margins on both sides; its cells sit a further kCellMargin in.
    static constexpr double kInsetMargin = 8;
    static constexpr double kCellMargin = 8;
    static constexpr double kContentTransitionDuration = 0.25;

    NCNotificationPriorityListViewController();

    void setUserInteractionDelegate(const std::shared_ptr<NCNotificationPriorityListViewControllerUserInteractionDelegate>& d) {
        _userInteractionDelegate = d;
    }
    // A new delegate hears which request the raise gesture is detected for.
    void setDestinationDelegate(const std::shared_ptr<NCNotificationPriorityListViewControllerDestinationDelegate>& d);

    void insertNotificationRequest(const NCNotificationRequestRef& request);
    void modifyNotificationRequest(const NCNotificationRequestRef& request);
    void removeNotificationRequest(const NCNotificationRequestRef& request);
    // Draws the request's cell again, asking anew what it shows.
    void reloadNotificationRequest(const NCNotificationRequestRef& request);
    void clearAll();
    void clearAllNonPersistent();
    // Every listed request, those of hidden sections too.
    const std::vector<NCNotificationRequestRef>& requests() const { return _requests; }
    bool hasVisibleContent() const;
    // The request whose cell carries the list's hint text: that of its first
    // shown cell; none while it shows none.
    NCNotificationRequestRef notificationRequestShowingHintText() const;
    // The requests of a section or sub-section stay listed but show no cell until shown again.
    void hideRequestsForNotificationSectionIdentifier(const std::string& section, const std::string& subSection);
    void showRequestsForNotificationSectionIdentifier(const std::string& section, const std::string& subSection);

    // The long look: once the destination delegate lets it finish, a listed
    // request's taller plate is presented (from the controller the delegate
    // prefers, when that one is in a window), growing out of the request's
    // cell to the middle of the window; a long press on a cell asks for it.
    void presentLongLookForNotificationRequest(const NCNotificationRequestRef& request);
    const NCNotificationRequestRef& longLookRequest() const { return _longLookRequest; }
    const std::shared_ptr<NCNotificationViewController>& longLookViewController() const {
        return _longLookViewController;
    }
    // The short look the list measures its cells with.
    const std::shared_ptr<NCNotificationViewController>& sizingViewController() const { return _sizingViewController; }
    // The short look of the request's cell; none while it shows no cell
    // (hidden, or out of sight).
    std::shared_ptr<NCNotificationViewController>
    cellViewControllerForNotificationRequest(const NCNotificationRequestRef& request) const;
    // The frame the long look is presented at, in its window.
    Rect longLookFrameInWindow(const Rect& windowBounds) const;
    // Answers whether a long look was showing; a presented one goes off screen.
    bool dismissModalFullScreenAnimated(bool animated);
    // The request the raise gesture is detected for; none when the first shown request is no audio message.
    const NCNotificationRequestRef& raiseGestureRequest() const { return _raiseGestureRequest; }
    // The actions the long look offers: its request's supplementary actions,
    // while the destination delegate shows them; none without a long look.
    std::vector<NCNotificationActionRef> longLookActions();
    // The user chose one of the long look's actions: it runs once the
    // destination delegate permits it and the user may act on the request;
    // the completion (may be empty) hears whether it ran.
    void performLongLookAction(const NCNotificationActionRef& action, const Value& parameters,
                               const std::function<void(bool)>& completion);
    // The user's clear gesture on a listed request: the destination delegate is asked to clear it.
    void clearNotificationRequest(const NCNotificationRequestRef& request);
    bool isContentExtensionVisible(const NCNotificationRequestRef& request) const;

    // The view fades in from transparent.
    void fadeIn();

    const std::shared_ptr<TKScrollView>& collectionView();
    // The frames of the cells in sight, in the collection view's content.
    std::vector<Rect> visibleCellFrames() const;
    double leftInsetMargin() const { return kInsetMargin; }
    double rightInsetMargin() const { return kInsetMargin; }

    // The user touched a cell in a way that counts (for the idle timer, for instance).
    void noteSignificantUserInteraction();

    // A touch that goes down and up on the same cell taps it: the destination
    // delegate is asked to run its request's default action (a request
    // without one, or one the user may not act on, does nothing). A scroll
    // takes the touch away.
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;

    void loadView() override;
    void viewDidLayoutSubviews() override;
    void scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>& scrollView) override;

private:
    // A shown request (of no hidden section) and the height of its cell,
    // measured when it came or last changed.
    struct Row {
        NCNotificationRequestRef request;
        double height = 0;
    };

    NCNotificationRequestRef _firstShownRequest() const;
    void _didEndDisplaying(const std::vector<NCNotificationRequestRef>& requests);
    Row _measuredRow(const NCNotificationRequestRef& request);
    // The rows anew from the requests, each measured again.
    void _rebuildRows();
    std::vector<Row>::iterator _findRow(const NCNotificationRequestRef& request);
    void _rowsDidChange() { _rowTops.clear(); }
    void _updateRowTops();
    // In the collection view's content.
    Rect _frameForRowAtIndex(std::size_t index);
    // The cells of the rows in sight, each told again what its request shows.
    void _layoutCells();
    std::shared_ptr<NCNotificationViewController> _dequeueReusableCell();
    void _enqueueReusableCell(const std::shared_ptr<NCNotificationViewController>& cell);
    std::shared_ptr<NCNotificationStaticContentProvider>
    _staticContentProviderFor(const NCNotificationRequestRef& request,
                              const std::shared_ptr<NCNotificationViewController>& viewController);
    double _cellHeightForNotificationRequest(const NCNotificationRequestRef& request);
    void _setLongLookRequest(const NCNotificationRequestRef& request, bool animated = false);
    void _presentLongLookViewController();
    void _hideLongLookCell();
    void _handleLongPress(TKGestureRecognizer& recognizer);
    void _updateRaiseGestureRequest();
    void _noteContentChangeFrom(bool hadContent);
    std::vector<NCNotificationRequestRef>::iterator _find(const NCNotificationRequestRef& request);
    NCNotificationRequestRef _requestAtTouch(const TKTouchSet& touches) const;
    bool _allowsInteractionsFor(const NCNotificationRequestRef& request);

    std::weak_ptr<NCNotificationPriorityListViewControllerUserInteractionDelegate> _userInteractionDelegate;
    std::weak_ptr<NCNotificationPriorityListViewControllerDestinationDelegate> _destinationDelegate;
    std::vector<NCNotificationRequestRef> _requests;
    std::unordered_set<std::string> _listedIdentifiers;
    NCNotificationHiddenSections _hiddenSections;
    std::vector<Row> _rows;
    // Where each row starts in the content, and past the last one where the
    // next would; empty after a change of the rows until the next layout.
    std::vector<double> _rowTops;
    NCNotificationRequestRef _longLookRequest;
    std::shared_ptr<TKScrollView> _collectionView;
    std::shared_ptr<NCNotificationViewController> _longLookViewController;
    std::shared_ptr<NCNotificationViewController> _sizingViewController;
    // The cells in sight, in the rows' order, and those waiting to be taken up.
    std::vector<std::shared_ptr<NCNotificationViewController>> _cells;
    std::vector<std::shared_ptr<NCNotificationViewController>> _reusableCells;
    NCNotificationRequestRef _touchedRequest;
    std::shared_ptr<TKLongPressGestureRecognizer> _longPressGestureRecognizer;
    std::shared_ptr<Object> _longLookTransition;
    NCNotificationRequestRef _raiseGestureRequest;
};
