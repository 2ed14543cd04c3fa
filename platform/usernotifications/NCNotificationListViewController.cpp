#include "usernotifications/NCNotificationListViewController.h"

#include "usernotifications/NCNotificationListSight.h"
#include "usernotifications/NCNotificationPlateView.h"

#include "graphics/TKColor.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKTouch.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMargin = 8;

std::pair<std::string, std::string> keyOf(const NCNotificationRequest& request) {
    return {request.notificationIdentifier(), request.sectionIdentifier()};
}

bool sameRequest(const NCNotificationRequestRef& a, const NCNotificationRequestRef& b) {
    return a && b && a->notificationIdentifier() == b->notificationIdentifier() &&
           a->sectionIdentifier() == b->sectionIdentifier();
}

} // namespace

NCNotificationListViewController::~NCNotificationListViewController() = default;

// --- The requests

std::vector<NCNotificationRequestRef>::iterator
NCNotificationListViewController::_find(const NCNotificationRequestRef& request) {
    // A new request, the usual case, is known at once not to be listed.
    if (!request || !_listed.contains(keyOf(*request))) {
        return _requests.end();
    }
    return std::find_if(_requests.begin(), _requests.end(),
                        [&request](const NCNotificationRequestRef& listed) { return sameRequest(listed, request); });
}

std::vector<NCNotificationRequestRef>::const_iterator
NCNotificationListViewController::_find(const NCNotificationRequestRef& request) const {
    if (!request || !_listed.contains(keyOf(*request))) {
        return _requests.end();
    }
    return std::find_if(_requests.begin(), _requests.end(),
                        [&request](const NCNotificationRequestRef& listed) { return sameRequest(listed, request); });
}

std::vector<NCNotificationListViewController::Row>::iterator
NCNotificationListViewController::_findRow(const NCNotificationRequestRef& request) {
    return std::find_if(_rows.begin(), _rows.end(), [&request](const Row& row) { return sameRequest(row.first, request); });
}

NCNotificationListViewController::Row
NCNotificationListViewController::_rowForRequest(const NCNotificationRequestRef& request) {
    auto content = request->content();
    if (const auto delegate = destinationDelegate()) {
        if (auto replacement = delegate->notificationListViewControllerStaticContentForNotificationRequest(*this, request)) {
            content = std::move(*replacement);
        }
    }
    return {request, std::move(content)};
}

void NCNotificationListViewController::_rebuildRows() {
    _rows.clear();
    for (const auto& request : _requests) {
        if (!_hiddenSections.hides(request)) {
            _rows.push_back(_rowForRequest(request));
        }
    }
    _reloadRows();
}

void NCNotificationListViewController::insertNotificationRequest(const NCNotificationRequestRef& request) {
    if (!request) {
        return;
    }
    if (const auto listed = _find(request); listed != _requests.end()) {
        _requests.erase(listed);
        if (const auto row = _findRow(request); row != _rows.end()) {
            _rows.erase(row);
        }
    }
    _requests.insert(_requests.begin(), request);
    _listed.insert(keyOf(*request));
    if (!_hiddenSections.hides(request)) {
        _rows.insert(_rows.begin(), _rowForRequest(request));
    }
    _reloadRows();
}

void NCNotificationListViewController::modifyNotificationRequest(const NCNotificationRequestRef& request) {
    if (const auto listed = _find(request); listed != _requests.end()) {
        *listed = request;
        if (const auto row = _findRow(request); row != _rows.end()) {
            *row = _rowForRequest(request);
        }
        _reloadRows();
    }
}

void NCNotificationListViewController::removeNotificationRequest(const NCNotificationRequestRef& request) {
    if (const auto listed = _find(request); listed != _requests.end()) {
        _requests.erase(listed);
        _listed.erase(keyOf(*request));
        if (const auto row = _findRow(request); row != _rows.end()) {
            _rows.erase(row);
        }
        _reloadRows();
    }
}

void NCNotificationListViewController::hideRequestsForNotificationSectionIdentifier(const std::string& section,
                                                                                    const std::string& subSection) {
    if (_hiddenSections.hide(section, subSection)) {
        _rebuildRows();
    }
}

void NCNotificationListViewController::showRequestsForNotificationSectionIdentifier(const std::string& section,
                                                                                    const std::string& subSection) {
    if (_hiddenSections.show(section, subSection)) {
        _rebuildRows();
    }
}

void NCNotificationListViewController::reloadRequestsWithSuppressedContent() { _rebuildRows(); }

std::vector<NCNotificationRequestRef> NCNotificationListViewController::visibleNotificationRequests() const {
    std::vector<NCNotificationRequestRef> visible;
    for (const auto& row : _rows) {
        visible.push_back(row.first);
    }
    return visible;
}

NCNotificationContent
NCNotificationListViewController::displayedContentForNotificationRequest(const NCNotificationRequestRef& request) const {
    const auto row = std::find_if(_rows.begin(), _rows.end(), [&request](const auto& r) {
        return sameRequest(r.first, request);
    });
    return row == _rows.end() ? NCNotificationContent{} : row->second;
}

bool NCNotificationListViewController::dismissModalFullScreenAnimated(bool animated) {
    if (!presentedViewController()) {
        return false;
    }
    dismissViewControllerAnimatedCompletion(animated, nullptr);
    return true;
}

void NCNotificationListViewController::clearNotificationRequest(const NCNotificationRequestRef& request) {
    const auto delegate = destinationDelegate();
    if (delegate && _find(request) != _requests.end()) {
        delegate->notificationListViewControllerRequestsClearingNotificationRequests(*this, {request});
    }
}

// --- The rows

void NCNotificationListViewController::loadView() {
    _scrollView = std::make_shared<TKScrollView>(TKScreen::mainScreen()->bounds());
    _scrollView->setBackgroundColor(TKColor::clearColor());
    _scrollView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    setView(_scrollView);
    _reloadRows();
}

void NCNotificationListViewController::viewDidLayoutSubviews() {
    TKViewController::viewDidLayoutSubviews();
    _layoutRows();
}

void NCNotificationListViewController::_reloadRows() {
    if (!_scrollView) {
        return;
    }
    _rowWidth = _scrollView->bounds().size.width - 2 * kMargin;
    _layoutRows();
    for (std::size_t index = 0; index < _rowViews.size(); ++index) {
        _rowViews[index].plate->setContent(_rows[_firstRowInSight + index].second);
    }
}

void NCNotificationListViewController::_layoutRows() {
    if (!_scrollView) {
        return;
    }
    const double pitch = kRowHeight + kRowSpacing;
    const double width = _scrollView->bounds().size.width;
    const Rect sight = NCNotificationListSightOfScrollView(*_scrollView);
    const auto count = static_cast<double>(_rows.size());
    // Row i spans kMargin + i * pitch and kRowHeight down from there: in sight
    // when it ends below the top of the view and starts above its bottom.
    const double first = std::clamp(std::floor((sight.minY() - kMargin - kRowHeight) / pitch) + 1, 0.0, count);
    const double last = std::clamp(std::ceil((sight.maxY() - kMargin) / pitch), first, count);
    _firstRowInSight = static_cast<std::size_t>(first);
    const auto end = static_cast<std::size_t>(last);
    const auto isOfRow = [this](const RowView& view, const Row& row) {
        return sameRequest(view.request, row.first) && view.madeForWidth == _rowWidth;
    };
    // The plates of rows gone out of sight wait first, for the rows come into it.
    std::vector<RowView> previous;
    for (RowView& view : std::exchange(_rowViews, {})) {
        if (std::any_of(_rows.begin() + long(_firstRowInSight), _rows.begin() + long(end),
                        [&](const Row& row) { return isOfRow(view, row); })) {
            previous.push_back(std::move(view));
        } else {
            _enqueueReusableRowView(std::move(view));
        }
    }
    for (auto index = _firstRowInSight; index < end; ++index) {
        const Row& row = _rows[index];
        const auto kept = std::find_if(previous.begin(), previous.end(), [&](const RowView& view) { return isOfRow(view, row); });
        RowView view;
        if (kept != previous.end()) {
            view = std::move(*kept);
        } else {
            view = _dequeueReusableRowView();
            view.plate->setContent(row.second);
        }
        view.request = row.first;
        const double y = kMargin + static_cast<double>(index) * pitch;
        // A plate made at another width of the list's keeps its views' layout and follows the width.
        view.plate->setFrame(Rect{{kMargin, y}, {width - 2 * kMargin, kRowHeight}});
        if (view.plate->superview() != _scrollView) {
            _scrollView->addSubview(view.plate);
        }
        _rowViews.push_back(std::move(view));
    }
    _scrollView->setContentSize({width, kMargin + count * pitch});
}

NCNotificationListViewController::RowView NCNotificationListViewController::_dequeueReusableRowView() {
    std::erase_if(_reusableRowViews, [this](const RowView& view) { return view.madeForWidth != _rowWidth; });
    if (_reusableRowViews.empty()) {
        auto plate = NCNotificationPlateView::withFrame(Rect{{kMargin, 0}, {_rowWidth, kRowHeight}});
        plate->setAutoresizingMask(TKViewAutoresizingFlexibleWidth);
        return {nullptr, std::move(plate), _rowWidth};
    }
    RowView view = std::move(_reusableRowViews.back());
    _reusableRowViews.pop_back();
    return view;
}

// A waiting plate holds on to no request, and shows none.
void NCNotificationListViewController::_enqueueReusableRowView(RowView view) {
    view.plate->removeFromSuperview();
    view.plate->setContent({});
    view.request = nullptr;
    _reusableRowViews.push_back(std::move(view));
}

// --- Touches

NCNotificationRequestRef NCNotificationListViewController::_requestAtTouch(const TKTouchSet& touches) const {
    if (touches.empty() || !_scrollView) {
        return nullptr;
    }
    const Point location = touches.front()->locationInView(_scrollView);
    const double offset = location.y - kMargin;
    const auto index = static_cast<long>(std::floor(offset / (kRowHeight + kRowSpacing)));
    if (offset < 0 || index >= static_cast<long>(_rows.size()) ||
        offset - static_cast<double>(index) * (kRowHeight + kRowSpacing) > kRowHeight) {
        return nullptr;
    }
    return _rows[static_cast<std::size_t>(index)].first;
}

void NCNotificationListViewController::touchesBeganWithEvent(const TKTouchSet& touches,
                                                             const std::shared_ptr<TKEvent>&) {
    if (_interacting) {
        return;
    }
    _interacting = true;
    _touchedRequest = _requestAtTouch(touches);
    if (const auto delegate = userInteractionDelegate()) {
        delegate->notificationListViewControllerDidBeginSignificantUserInteraction(*this);
    }
}

void NCNotificationListViewController::touchesEndedWithEvent(const TKTouchSet& touches,
                                                             const std::shared_ptr<TKEvent>&) {
    if (!_interacting) {
        return;
    }
    const auto tapped = _requestAtTouch(touches);
    const bool tappedSameRow = tapped && sameRequest(tapped, _touchedRequest);
    _endInteraction();
    const auto delegate = destinationDelegate();
    if (tappedSameRow && delegate && tapped->defaultAction()) {
        delegate->notificationListViewControllerRequestsExecuteAction(*this, tapped->defaultAction(), tapped, Value(),
                                                                      nullptr);
    }
}

void NCNotificationListViewController::touchesCancelledWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    if (_interacting) {
        _endInteraction();
    }
}

void NCNotificationListViewController::_endInteraction() {
    _interacting = false;
    _touchedRequest = nullptr;
    if (const auto delegate = userInteractionDelegate()) {
        delegate->notificationListViewControllerDidFinishSignificantUserInteraction(*this);
        delegate->notificationListViewControllerDidSignificantUserInteraction(*this);
    }
}

// --- The container

void NCNotificationListContainerViewController::viewDidLoad() {
    TKViewController::viewDidLoad();
    view()->setBackgroundColor(TKColor::clearColor());
    addChildViewController(_notificationListViewController);
    const auto listView = _notificationListViewController->view();
    listView->setFrame(view()->bounds());
    listView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    view()->addSubview(listView);
    _notificationListViewController->didMoveToParentViewController(sharedFromThis<TKViewController>());
}
