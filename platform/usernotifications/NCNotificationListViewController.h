#pragma once

#include "usernotifications/NCNotificationAction.h"
#include "usernotifications/NCNotificationRequest.h"
#include "usernotifications/NCNotificationSectionSettings.h"

#include "foundation/Value.h"
#include "toolkit/TKViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class NCNotificationListViewController;
class NCNotificationPlateView;
class TKGestureRecognizer;
class TKLabel;
class TKLongPressGestureRecognizer;
class TKPanGestureRecognizer;
class TKScrollView;
class TKView;

// What the list asks of, and passes on to, the destination that owns it. Main thread.
class NCNotificationListViewControllerDestinationDelegate {
public:
    virtual ~NCNotificationListViewControllerDestinationDelegate() = default;

    // The user chose `action` on `request`: may it run, and run it (`completion` hears the answer).
    virtual void notificationListViewControllerRequestPermissionToExecuteAction(
        NCNotificationListViewController& list, const NCNotificationActionRef& action,
        const NCNotificationRequestRef& request, const Value& parameters,
        const std::function<void(bool)>& completion) = 0;
    virtual void notificationListViewControllerRequestsExecuteAction(NCNotificationListViewController& list,
                                                                     const NCNotificationActionRef& action,
                                                                     const NCNotificationRequestRef& request,
                                                                     const Value& parameters,
                                                                     const std::function<void(bool)>& completion) = 0;
    // The user cleared requests, or whole sections.
    virtual void notificationListViewControllerRequestsClearingNotificationRequests(
        NCNotificationListViewController& list, const std::vector<NCNotificationRequestRef>& requests) = 0;
    virtual void notificationListViewControllerRequestsClearingNotificationRequestsInSections(
        NCNotificationListViewController& list, const std::set<std::string>& sectionIdentifiers) = 0;
    // Whether the request's row offers its actions beyond the default one.
    virtual bool notificationListViewControllerShowSupplementaryActionsForNotificationRequest(
        NCNotificationListViewController& list, const NCNotificationRequestRef& request) = 0;
    // Texts to show in place of the request's own (its preview is hidden); none: its own.
    virtual std::optional<NCNotificationContent> notificationListViewControllerStaticContentForNotificationRequest(
        NCNotificationListViewController& list, const NCNotificationRequestRef& request) = 0;
};

// Hears the user's significant interactions with the list: touching a row
// begins one and letting go finishes it; each counts once as significant.
class NCNotificationListViewControllerUserInteractionDelegate {
public:
    virtual ~NCNotificationListViewControllerUserInteractionDelegate() = default;
    virtual void notificationListViewControllerDidSignificantUserInteraction(NCNotificationListViewController&) = 0;
    virtual void notificationListViewControllerDidBeginSignificantUserInteraction(NCNotificationListViewController&) = 0;
    virtual void notificationListViewControllerDidFinishSignificantUserInteraction(NCNotificationListViewController&) = 0;
};

// The notification list of the notification centre: one row per request,
// newest first, in a scrolling view, under the header of the one section they
// make. Requests are told apart by notification and section identifier.
// Sections (or sub-sections) can be hidden and shown again without losing
// their requests. A tap on a row runs the request's default action. A row
// pulled leftwards opens on its "Clear" action, which asks the destination
// delegate to clear that request; the header's clear button ("x") turns into
// "Clear" at a tap and, tapped again, or held (a long press) at once, asks
// it to clear every section the list shows. With no row to show, the list
// says "No Notifications". Only the rows in sight have plates: a plate that scrolls
// out of sight waits to be taken up by the next row that comes into it, and
// a change of the list asks for the texts of the request it concerns alone,
// so a change costs the same however many requests are listed. Main thread
// only.
class NCNotificationListViewController final : public TKViewController {
public:
    static constexpr double kRowHeight = 76;
    static constexpr double kRowSpacing = 8;
    // Above the rows, while there are any.
    static constexpr double kHeaderHeight = 36;
    // The "Clear" a row opens on, at the row's trailing end.
    static constexpr double kClearActionWidth = 84;
    static constexpr const char* kClearTitle = "Clear";
    static constexpr const char* kSectionClearButtonTitle = "x";
    static constexpr const char* kEmptyText = "No Notifications";

    NCNotificationListViewController() = default;
    ~NCNotificationListViewController() override;

    std::shared_ptr<NCNotificationListViewControllerDestinationDelegate> destinationDelegate() const {
        return _destinationDelegate.lock();
    }
    void setDestinationDelegate(std::weak_ptr<NCNotificationListViewControllerDestinationDelegate> delegate) {
        _destinationDelegate = std::move(delegate);
    }
    std::shared_ptr<NCNotificationListViewControllerUserInteractionDelegate> userInteractionDelegate() const {
        return _userInteractionDelegate.lock();
    }
    void setUserInteractionDelegate(std::weak_ptr<NCNotificationListViewControllerUserInteractionDelegate> delegate) {
        _userInteractionDelegate = std::move(delegate);
    }

    // A request already listed is replaced and moves to the top.
    void insertNotificationRequest(const NCNotificationRequestRef& request);
    // Only a listed request is changed, in its place.
    void modifyNotificationRequest(const NCNotificationRequestRef& request);
    void removeNotificationRequest(const NCNotificationRequestRef& request);
    // An empty sub-section stands for the whole section.
    void hideRequestsForNotificationSectionIdentifier(const std::string& section, const std::string& subSection);
    void showRequestsForNotificationSectionIdentifier(const std::string& section, const std::string& subSection);
    // Asks the delegate again which previews are hidden.
    void reloadRequestsWithSuppressedContent();

    // Every listed request, newest first, and those the user sees.
    const std::vector<NCNotificationRequestRef>& notificationRequests() const { return _requests; }
    std::vector<NCNotificationRequestRef> visibleNotificationRequests() const;
    // The texts a visible request's row shows.
    NCNotificationContent displayedContentForNotificationRequest(const NCNotificationRequestRef& request) const;
    // The rows have no expanded form here.
    bool isContentExtensionVisible(const NCNotificationRequestRef&) const { return false; }
    // The scrolling view of the rows; nullptr before the view is loaded.
    const std::shared_ptr<TKScrollView>& collectionView() const { return _scrollView; }
    // Dismisses what the list presents full screen; NO when it presents nothing.
    bool dismissModalFullScreenAnimated(bool animated);
    // Clears one request, as the user's clear gesture does.
    void clearNotificationRequest(const NCNotificationRequestRef& request);
    // Clears every section with a row shown, as the header's clear button does.
    void clearShownSections();
    // The row open on its "Clear" action; none while every row is closed.
    const NCNotificationRequestRef& swipedOpenRequest() const { return _swipedRequest; }

    void loadView() override;
    // A scroll lays the list out too: plates come and go with the rows in sight.
    void viewDidLayoutSubviews() override;
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;

private:
    std::vector<NCNotificationRequestRef>::iterator _find(const NCNotificationRequestRef& request);
    std::vector<NCNotificationRequestRef>::const_iterator _find(const NCNotificationRequestRef& request) const;
    using Row = std::pair<NCNotificationRequestRef, NCNotificationContent>;
    // A row in sight: its plate, and the width the plate's own views were
    // laid out at when it was made (they stay so as the plate is resized).
    struct RowView {
        NCNotificationRequestRef request;
        std::shared_ptr<NCNotificationPlateView> plate;
        double madeForWidth = 0;
    };

    Row _rowForRequest(const NCNotificationRequestRef& request);
    std::vector<Row>::iterator _findRow(const NCNotificationRequestRef& request);
    // The rows anew from the requests, each asked for its texts again.
    void _rebuildRows();
    // The plates in sight made again at the list's width, and told their texts again.
    void _reloadRows();
    // Plates for the rows that came into sight, and none for those that left.
    void _layoutRows();
    RowView _dequeueReusableRowView();
    void _enqueueReusableRowView(RowView view);
    NCNotificationRequestRef _requestAtTouch(const TKTouchSet& touches) const;
    // The row at a point of the scroll view's content; none off the rows.
    NCNotificationRequestRef _requestAtPoint(const Point& location) const;
    void _endInteraction();
    // The top of the first row: below the header while there is a row.
    double _rowsTop() const;
    void _makeHeaderAndEmptyViews();
    // The header, the empty text and the open row's action where the rows now are.
    void _layoutAdornments();
    // How far the open row is pulled aside; 0 closes it.
    void _setSwipeOffset(double offset);
    void _closeSwipedRow();
    void _handleRowSwipe(TKPanGestureRecognizer& recognizer);
    void _handleLongPress(TKGestureRecognizer& recognizer);
    // What a lifted finger chose among the header's button and the open row's action, if either.
    bool _tapAdornmentAt(const Point& location);
    class RowSwipeGestureRecognizer;

    std::weak_ptr<NCNotificationListViewControllerDestinationDelegate> _destinationDelegate;
    std::weak_ptr<NCNotificationListViewControllerUserInteractionDelegate> _userInteractionDelegate;
    std::vector<NCNotificationRequestRef> _requests;
    // The notification and section identifiers of the listed requests.
    std::set<std::pair<std::string, std::string>> _listed;
    NCNotificationHiddenSections _hiddenSections;
    std::vector<Row> _rows;
    std::shared_ptr<TKScrollView> _scrollView;
    // The plates' width at the last change of the list; a plate made then
    // follows the list's width as it is resized.
    double _rowWidth = 0;
    // The first row in sight, and the views of the rows in sight from it on.
    std::size_t _firstRowInSight = 0;
    std::vector<RowView> _rowViews;
    std::vector<RowView> _reusableRowViews;
    NCNotificationRequestRef _touchedRequest;
    bool _interacting = false;
    std::shared_ptr<TKLabel> _headerTitleLabel;
    std::shared_ptr<TKLabel> _sectionClearButton;
    // The header's button reads "Clear" and waits for the tap that clears.
    bool _confirmingSectionClear = false;
    std::shared_ptr<TKLabel> _emptyLabel;
    std::shared_ptr<TKLabel> _rowClearAction;
    NCNotificationRequestRef _swipedRequest;
    double _swipeOffset = 0;
    double _swipeStartOffset = 0;
    std::shared_ptr<TKPanGestureRecognizer> _rowSwipeRecognizer;
    std::shared_ptr<TKLongPressGestureRecognizer> _longPressRecognizer;
};

// The list's container: the view controller other code hosts, holding the
// list as its only child, filling it.
class NCNotificationListContainerViewController final : public TKViewController {
public:
    explicit NCNotificationListContainerViewController(std::shared_ptr<NCNotificationListViewController> list)
        : _notificationListViewController(std::move(list)) {}

    const std::shared_ptr<NCNotificationListViewController>& notificationListViewController() const {
        return _notificationListViewController;
    }
    void viewDidLoad() override;

private:
    std::shared_ptr<NCNotificationListViewController> _notificationListViewController;
};
