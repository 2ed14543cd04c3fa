#include "usernotifications/NCNotificationListViewController.h"

#include "usernotifications/NCNotificationPlateView.h"

#include "graphics/TKColor.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKTouch.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMargin = 8;

bool sameRequest(const NCNotificationRequestRef& a, const NCNotificationRequestRef& b) {
    return a && b && a->notificationIdentifier() == b->notificationIdentifier() &&
           a->sectionIdentifier() == b->sectionIdentifier();
}

} // namespace

NCNotificationListViewController::~NCNotificationListViewController() = default;

// --- The requests

std::vector<NCNotificationRequestRef>::iterator
NCNotificationListViewController::_find(const NCNotificationRequestRef& request) {
    return std::find_if(_requests.begin(), _requests.end(),
                        [&request](const NCNotificationRequestRef& listed) { return sameRequest(listed, request); });
}

std::vector<NCNotificationRequestRef>::const_iterator
NCNotificationListViewController::_find(const NCNotificationRequestRef& request) const {
    return std::find_if(_requests.begin(), _requests.end(),
                        [&request](const NCNotificationRequestRef& listed) { return sameRequest(listed, request); });
}

void NCNotificationListViewController::insertNotificationRequest(const NCNotificationRequestRef& request) {
    if (!request) {
        return;
    }
    if (const auto listed = _find(request); listed != _requests.end()) {
        _requests.erase(listed);
    }
    _requests.insert(_requests.begin(), request);
    _reloadRows();
}

void NCNotificationListViewController::modifyNotificationRequest(const NCNotificationRequestRef& request) {
    if (const auto listed = _find(request); listed != _requests.end()) {
        *listed = request;
        _reloadRows();
    }
}

void NCNotificationListViewController::removeNotificationRequest(const NCNotificationRequestRef& request) {
    if (const auto listed = _find(request); listed != _requests.end()) {
        _requests.erase(listed);
        _reloadRows();
    }
}

void NCNotificationListViewController::hideRequestsForNotificationSectionIdentifier(const std::string& section,
                                                                                    const std::string& subSection) {
    if (_hiddenSections.hide(section, subSection)) {
        _reloadRows();
    }
}

void NCNotificationListViewController::showRequestsForNotificationSectionIdentifier(const std::string& section,
                                                                                    const std::string& subSection) {
    if (_hiddenSections.show(section, subSection)) {
        _reloadRows();
    }
}

void NCNotificationListViewController::reloadRequestsWithSuppressedContent() { _reloadRows(); }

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

void NCNotificationListViewController::_reloadRows() {
    const auto delegate = destinationDelegate();
    _rows.clear();
    for (const auto& request : _requests) {
        if (_hiddenSections.hides(request)) {
            continue;
        }
        auto content = request->content();
        if (delegate) {
            if (auto replacement = delegate->notificationListViewControllerStaticContentForNotificationRequest(*this, request)) {
                content = std::move(*replacement);
            }
        }
        _rows.emplace_back(request, std::move(content));
    }
    if (!_scrollView) {
        return;
    }
    for (const auto& rowView : _rowViews) {
        rowView->removeFromSuperview();
    }
    _rowViews.clear();
    const double width = _scrollView->bounds().size.width - 2 * kMargin;
    double y = kMargin;
    for (const auto& row : _rows) {
        auto plate = NCNotificationPlateView::withFrame(Rect{{kMargin, y}, {width, kRowHeight}});
        plate->setAutoresizingMask(TKViewAutoresizingFlexibleWidth);
        plate->setContent(row.second);
        _scrollView->addSubview(plate);
        _rowViews.push_back(plate);
        y += kRowHeight + kRowSpacing;
    }
    _scrollView->setContentSize({_scrollView->bounds().size.width, y});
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
