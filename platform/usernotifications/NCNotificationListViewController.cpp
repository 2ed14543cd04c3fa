/*
 * Shows notification requests as a scrolling list, newest first, with row plates only for what is
 * in sight. Changes go into _requests and its key set, then into _rows, the shown subset in the
 * same order with the content to display; _reloadRows and _layoutRows turn those into plates,
 * reusing ones that left sight. Taps, swipes and the header's button do not remove anything
 * themselves: they ask the destination delegate, and a row goes when removeNotificationRequest is
 * called. Swipe and confirmation state is shared between touch handling and layout, so each change
 * to it is followed by a layout.
 */
#include "usernotifications/NCNotificationListViewController.h"

#include "usernotifications/NCNotificationListSight.h"
#include "usernotifications/NCNotificationPlateView.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLongPressGestureRecognizer.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKTouch.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMargin = 8;
constexpr const char* kHeaderTitle = "Notifications";
// The header's clear button, closed and confirming, and how far around it a finger still hits it.
constexpr Size kSectionClearButtonSize{28, 24};
constexpr double kConfirmingSectionClearButtonWidth = 64;
constexpr double kSectionClearButtonSlop = 8;
// How long a row takes to open or close after the finger lifts.
constexpr TimeInterval kSwipeSettleDuration = 0.25;
// Points per second: a flick this fast opens or closes the row whatever its offset.
constexpr double kSwipeFlickVelocity = 300;

// A request is known by both identifiers together; the same notification identifier in two
// sections makes two rows.
std::pair<std::string, std::string> keyOf(const NCNotificationRequest& request) {
    return {request.notificationIdentifier(), request.sectionIdentifier()};
}

// False when either side is null, even if both are. Code that compares rows with _swipedRequest
// relies on this: with no row open, nothing matches.
bool sameRequest(const NCNotificationRequestRef& a, const NCNotificationRequestRef& b) {
    return a && b && a->notificationIdentifier() == b->notificationIdentifier() &&
           a->sectionIdentifier() == b->sectionIdentifier();
}

std::shared_ptr<TKLabel> makeLabel(std::shared_ptr<const TKFont> font, std::shared_ptr<const TKColor> color,
                                   TKTextAlignment alignment) {
    auto label = std::make_shared<TKLabel>();
    label->setFont(std::move(font));
    label->setTextColor(std::move(color));
    label->setTextAlignment(alignment);
    return label;
}

} // namespace

// Begins only on a sideways movement: leftwards over a row, or rightwards
// over the row that is open.
class NCNotificationListViewController::RowSwipeGestureRecognizer final : public TKPanGestureRecognizer {
public:
    explicit RowSwipeGestureRecognizer(std::weak_ptr<NCNotificationListViewController> list) : _list(std::move(list)) {}

protected:
    bool canBeginWithTranslationInWindow(const Point& translation) override {
        const auto list = _list.lock();
        // The movement must be more sideways than upright: (-12, 5) can begin over a row, while
        // (-5, 12) cannot. An exact diagonal does not begin either.
        if (!list || !list->_scrollView || std::abs(translation.x) <= std::abs(translation.y)) {
            return false;
        }
        const Point location = locationInView(list->_scrollView);
        // Subtracting the translation gives the point where the finger went down, so the row is
        // the one first touched even if the finger has since crossed into another.
        const auto request = list->_requestAtPoint({location.x - translation.x, location.y - translation.y});
        return request && (translation.x < 0 || sameRequest(request, list->_swipedRequest));
    }

private:
    // Weak, because the list keeps this recognizer and a strong reference back would keep both
    // alive for good.
    std::weak_ptr<NCNotificationListViewController> _list;
};

NCNotificationListViewController::~NCNotificationListViewController() = default;

// --- The requests

std::vector<NCNotificationRequestRef>::iterator
NCNotificationListViewController::_find(const NCNotificationRequestRef& request) {
    // A new request, the usual case, is known at once not to be listed.
    if (!request || !_listed.contains(keyOf(*request))) {
        return _requests.end();
    }
    // The key set only answers whether the request is listed; its position still takes a search.
    // Both must change together, or a listed request would not be found here.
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
    // The delegate may replace the content, and the result is kept in the row. If its answer
    // changes later, the row has to be built again for that to show.
    if (const auto delegate = destinationDelegate()) {
        if (auto replacement = delegate->notificationListViewControllerStaticContentForNotificationRequest(*this, request)) {
            content = std::move(*replacement);
        }
    }
    return {request, std::move(content)};
}

// Goes through _requests in order, so _rows stays a subsequence of it. Each row asks the delegate
// for its content afresh.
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
        // A request that is already listed moves to the front instead of appearing twice. Its key
        // can stay in _listed because the request is put back just below.
        _requests.erase(listed);
        if (const auto row = _findRow(request); row != _rows.end()) {
            _rows.erase(row);
        }
    }
    _requests.insert(_requests.begin(), request);
    _listed.insert(keyOf(*request));
    // A hidden request is still listed, so showing its section later brings it back at its proper
    // place.
    if (!_hiddenSections.hides(request)) {
        _rows.insert(_rows.begin(), _rowForRequest(request));
    }
    _reloadRows();
}

void NCNotificationListViewController::modifyNotificationRequest(const NCNotificationRequestRef& request) {
    // The request keeps its place. One that is not listed is ignored rather than inserted, and one
    // that is hidden is updated in _requests alone.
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
        // If the open row goes, the swipe state goes with it, so the remaining events of a running
        // swipe move no other row.
        if (sameRequest(request, _swipedRequest)) {
            _swipedRequest = nullptr;
            _swipeOffset = 0;
        }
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
    // Rows are rebuilt only when the call reports true, which saves asking the delegate for all
    // contents again.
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

// Visible here means not hidden by section; rows scrolled out of sight are included.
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
    // Empty content stands for a request that is hidden or not listed.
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
    // This only asks. The row stays until the request is removed through
    // removeNotificationRequest.
    if (delegate && _find(request) != _requests.end()) {
        delegate->notificationListViewControllerRequestsClearingNotificationRequests(*this, {request});
    }
}

void NCNotificationListViewController::clearShownSections() {
    _confirmingSectionClear = false;
    // Taken from the shown rows, each section once however many rows it has, so a section with no
    // row showing is not named.
    std::set<std::string> sections;
    for (const auto& row : _rows) {
        sections.insert(row.first->sectionIdentifier());
    }
    const auto delegate = destinationDelegate();
    if (delegate && !sections.empty()) {
        delegate->notificationListViewControllerRequestsClearingNotificationRequestsInSections(*this, sections);
    }
    _layoutAdornments();
}

// --- The rows

void NCNotificationListViewController::loadView() {
    _scrollView = std::make_shared<TKScrollView>(TKScreen::mainScreen()->bounds());
    _scrollView->setBackgroundColor(TKColor::clearColor());
    _scrollView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    setView(_scrollView);
    // The labels must exist before the first row layout, which ends by placing them. Requests may
    // arrive before the view is loaded: they are kept, and the layout methods return early until
    // there is a scroll view.
    _makeHeaderAndEmptyViews();
    _reloadRows();
}

void NCNotificationListViewController::_makeHeaderAndEmptyViews() {
    const auto white = TKColor::whiteColor();
    _headerTitleLabel = makeLabel(TKFont::systemFontOfSizeWeight(15, TKFontWeightSemibold), white, TKTextAlignment::Left);
    _headerTitleLabel->setText(kHeaderTitle);
    _sectionClearButton = makeLabel(TKFont::systemFontOfSizeWeight(13, TKFontWeightSemibold), white,
                                    TKTextAlignment::Center);
    _sectionClearButton->setBackgroundColor(TKColor::withWhiteAlpha(0.45, 0.8));
    // Half of the height of 24, so the ends are round with a radius of 12, both at the closed
    // width of 28 and the confirming width of 64.
    _sectionClearButton->layer()->setCornerRadius(kSectionClearButtonSize.height / 2);
    _sectionClearButton->layer()->setMasksToBounds(true);
    _emptyLabel = makeLabel(TKFont::systemFontOfSize(17), TKColor::withWhiteAlpha(1, 0.7), TKTextAlignment::Center);
    _emptyLabel->setText(kEmptyText);
    _rowClearAction = makeLabel(TKFont::systemFontOfSizeWeight(15, TKFontWeightSemibold), white, TKTextAlignment::Center);
    _rowClearAction->setText(kClearTitle);
    _rowClearAction->setBackgroundColor(TKColor::withRedGreenBlueAlpha(1, 0.23, 0.19, 1));
    _rowClearAction->layer()->setMasksToBounds(true);
    for (const auto& view : {_headerTitleLabel, _sectionClearButton, _emptyLabel, _rowClearAction}) {
        _scrollView->addSubview(view);
    }

    // The callbacks are held by recognizers that this controller owns through its views, so they
    // must not own the controller in return. The controller itself has to be owned by a shared
    // pointer when its view loads.
    const std::weak_ptr<NCNotificationListViewController> weakSelf =
        std::static_pointer_cast<NCNotificationListViewController>(shared_from_this());
    _rowSwipeRecognizer = std::make_shared<RowSwipeGestureRecognizer>(weakSelf);
    _rowSwipeRecognizer->addTargetAction(_scrollView, [weakSelf](TKGestureRecognizer& recognizer) {
        if (const auto self = weakSelf.lock()) {
            self->_handleRowSwipe(static_cast<TKPanGestureRecognizer&>(recognizer));
        }
    });
    _scrollView->addGestureRecognizer(_rowSwipeRecognizer);
    // Held, the header's button clears at once, without asking again.
    _longPressRecognizer =
        std::make_shared<TKLongPressGestureRecognizer>(_scrollView, [weakSelf](TKGestureRecognizer& recognizer) {
            if (const auto self = weakSelf.lock()) {
                self->_handleLongPress(recognizer);
            }
        });
    _sectionClearButton->addGestureRecognizer(_longPressRecognizer);
}

double NCNotificationListViewController::_rowsTop() const {
    // The header takes up room only when there are rows; an empty list starts 8 points down.
    return _rows.empty() ? kMargin : kHeaderHeight + kMargin;
}

void NCNotificationListViewController::_layoutAdornments() {
    if (!_scrollView) {
        return;
    }
    const Rect bounds = _scrollView->bounds();
    const bool empty = _rows.empty();
    if (empty) {
        // With no rows left there is nothing to confirm, and the question must not still be open
        // when new rows arrive.
        _confirmingSectionClear = false;
    }
    _headerTitleLabel->setHidden(empty);
    _sectionClearButton->setHidden(empty);
    _emptyLabel->setHidden(!empty);
    const double buttonWidth =
        _confirmingSectionClear ? kConfirmingSectionClearButtonWidth : kSectionClearButtonSize.width;
    // In a list 320 wide the closed button starts at 320 - 8 - 28 = 284, and the confirming one at
    // 320 - 8 - 64 = 248.
    const double buttonX = bounds.width() - kMargin - buttonWidth;
    _sectionClearButton->setText(_confirmingSectionClear ? kClearTitle : kSectionClearButtonTitle);
    _sectionClearButton->setFrame(Rect::make(buttonX, (kHeaderHeight - kSectionClearButtonSize.height) / 2, buttonWidth,
                                             kSectionClearButtonSize.height));
    // Starts at 16 and ends one margin before the button: with buttonX at 284 the width is 260, so
    // the title ends at 276. In a very narrow list the width stops at 0.
    _headerTitleLabel->setFrame(Rect::make(2 * kMargin, 0, std::max(0.0, buttonX - 3 * kMargin), kHeaderHeight));
    // Placed at the top of the bounds, which move with scrolling, so the text stays put in the
    // view while the content moves.
    _emptyLabel->setFrame(Rect::make(0, bounds.minY(), bounds.width(), bounds.height()));

    const auto open = std::find_if(_rowViews.begin(), _rowViews.end(),
                                   [this](const RowView& view) { return sameRequest(view.request, _swipedRequest); });
    _rowClearAction->setHidden(open == _rowViews.end() || _swipeOffset <= 0);
    if (open != _rowViews.end()) {
        const Rect plate = open->plate->frame();
        // The action fills just what the plate uncovers. At a width of 320 and an offset of 40 the
        // plate ends at 272, and the action runs from there to 312.
        _rowClearAction->setFrame(
            Rect::make(bounds.width() - kMargin - _swipeOffset, plate.minY(), _swipeOffset, plate.height()));
    }
}

void NCNotificationListViewController::viewDidLayoutSubviews() {
    TKViewController::viewDidLayoutSubviews();
    // Moves and recycles plates without taking up the new width as _rowWidth, so plates survive
    // layout passes while the list is being resized.
    _layoutRows();
}

void NCNotificationListViewController::_reloadRows() {
    if (!_scrollView) {
        return;
    }
    // The only place where the plate width is taken up. Plates made at another width no longer
    // match their rows in _layoutRows and are replaced.
    _rowWidth = _scrollView->bounds().size.width - 2 * kMargin;
    _layoutRows();
    for (std::size_t index = 0; index < _rowViews.size(); ++index) {
        // Kept plates are matched by request, not by content, so a modified request would go on
        // showing its old text without this. The index works because _rowViews holds the rows in
        // sight in order, starting at _firstRowInSight.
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
    const double top = _rowsTop();
    // The open row may have been hidden with its section, which does not go through
    // removeNotificationRequest; its offset must not carry over to another row.
    if (_swipedRequest && _findRow(_swipedRequest) == _rows.end()) {
        _swipedRequest = nullptr;
        _swipeOffset = 0;
    }
    // Row i spans top + i * pitch and kRowHeight down from there: in sight
    // when it ends below the top of the view and starts above its bottom.
    const double first = std::clamp(std::floor((sight.minY() - top - kRowHeight) / pitch) + 1, 0.0, count);
    // Clamped to at least `first`, so the range below is empty rather than reversed when no row is
    // in sight.
    const double last = std::clamp(std::ceil((sight.maxY() - top) / pitch), first, count);
    _firstRowInSight = static_cast<std::size_t>(first);
    const auto end = static_cast<std::size_t>(last);
    const auto isOfRow = [this](const RowView& view, const Row& row) {
        return sameRequest(view.request, row.first) && view.madeForWidth == _rowWidth;
    };
    // The plates of rows gone out of sight wait first, for the rows come into it.
    std::vector<RowView> previous;
    // The member is emptied first and filled again in row order below. Plates whose row stays in
    // sight are set aside, and the others become free for the rows that need one.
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
            // A reused plate was emptied when it was put away, so it needs its content here. This
            // also covers scrolling, where _reloadRows does not run.
            view.plate->setContent(row.second);
        }
        view.request = row.first;
        const double y = top + static_cast<double>(index) * pitch;
        const double pulled = sameRequest(row.first, _swipedRequest) ? _swipeOffset : 0;
        // A plate made at another width of the list's keeps its views' layout and follows the width.
        view.plate->setFrame(Rect{{kMargin - pulled, y}, {width - 2 * kMargin, kRowHeight}});
        // A plate that is already in place is not added again.
        if (view.plate->superview() != _scrollView) {
            _scrollView->addSubview(view.plate);
        }
        _rowViews.push_back(std::move(view));
    }
    // The content ends one row spacing below the last row, since each row counts with its full
    // pitch.
    _scrollView->setContentSize({width, top + count * pitch});
    // Last, because the clear action takes its frame from the plate just placed for the open row.
    _layoutAdornments();
}

NCNotificationListViewController::RowView NCNotificationListViewController::_dequeueReusableRowView() {
    // Waiting plates of an older width are thrown away here, so whatever is handed out fits
    // _rowWidth and matches its row in the next layout.
    std::erase_if(_reusableRowViews, [this](const RowView& view) { return view.madeForWidth != _rowWidth; });
    if (_reusableRowViews.empty()) {
        auto plate = NCNotificationPlateView::withFrame(Rect{{kMargin, 0}, {_rowWidth, kRowHeight}});
        plate->setAutoresizingMask(TKViewAutoresizingFlexibleWidth);
        // The request is left null; _layoutRows fills it in before the plate joins _rowViews.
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
    return _requestAtPoint(touches.front()->locationInView(_scrollView));
}

NCNotificationRequestRef NCNotificationListViewController::_requestAtPoint(const Point& location) const {
    const double offset = location.y - _rowsTop();
    const auto index = static_cast<long>(std::floor(offset / (kRowHeight + kRowSpacing)));
    // Above the first row, below the last, or in the spacing under a row there is no request.
    // Ruling out negative offsets also keeps the index from being negative. The horizontal
    // position is not looked at.
    if (offset < 0 || index >= static_cast<long>(_rows.size()) ||
        offset - static_cast<double>(index) * (kRowHeight + kRowSpacing) > kRowHeight) {
        return nullptr;
    }
    return _rows[static_cast<std::size_t>(index)].first;
}

void NCNotificationListViewController::touchesBeganWithEvent(const TKTouchSet& touches,
                                                             const std::shared_ptr<TKEvent>&) {
    // Further fingers do not restart an interaction, so the delegate hears one beginning and the
    // first touched row stays the one that counts.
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
    // The open row and the header's button come first, and a tap they use up must not also run a
    // row's action.
    if (!touches.empty() && _tapAdornmentAt(touches.front()->locationInView(_scrollView))) {
        _endInteraction();
        return;
    }
    const auto tapped = _requestAtTouch(touches);
    // Compared by request, not by position: if a new row pushes the others down while the finger
    // rests, lifting it over a different request runs nothing. This has to be worked out before
    // _endInteraction clears _touchedRequest.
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
    // State is reset before the delegate is called, so a touch that begins as a result starts a
    // new interaction.
    _interacting = false;
    _touchedRequest = nullptr;
    if (const auto delegate = userInteractionDelegate()) {
        delegate->notificationListViewControllerDidFinishSignificantUserInteraction(*this);
        delegate->notificationListViewControllerDidSignificantUserInteraction(*this);
    }
}

bool NCNotificationListViewController::_tapAdornmentAt(const Point& location) {
    if (_swipedRequest) {
        // Kept in a local, and the hit tested, before closing: _closeSwipedRow clears
        // _swipedRequest, and an offset of zero hides the action.
        const auto request = _swipedRequest;
        const bool chose = !_rowClearAction->isHidden() && _rowClearAction->frame().containsPoint(location);
        _closeSwipedRow();
        if (chose) {
            clearNotificationRequest(request);
        }
        // While a row is open, a tap anywhere just closes it, whether or not it chose the action.
        return true;
    }
    const bool onButton = !_sectionClearButton->isHidden() &&
                          _sectionClearButton->frame()
                              .insetBy(-kSectionClearButtonSlop, -kSectionClearButtonSlop)
                              .containsPoint(location);
    // The second tap on the button clears; the first only widened it into the question.
    if (onButton && _confirmingSectionClear) {
        clearShownSections();
        return true;
    }
    if (onButton || _confirmingSectionClear) {
        // A tap anywhere else takes the question back.
        _confirmingSectionClear = onButton;
        _layoutAdornments();
        return true;
    }
    return false;
}

void NCNotificationListViewController::_handleLongPress(TKGestureRecognizer& recognizer) {
    // A long press goes through several states; acting on the first alone clears once for each
    // hold.
    if (recognizer.state() == TKGestureRecognizerState::Began) {
        clearShownSections();
    }
}

// --- The swipe

void NCNotificationListViewController::_setSwipeOffset(double offset) {
    // The plate cannot be pulled right of its closed place or further left than the action is
    // wide.
    _swipeOffset = std::clamp(offset, 0.0, kClearActionWidth);
    _layoutRows();
}

void NCNotificationListViewController::_closeSwipedRow() {
    if (!_swipedRequest) {
        return;
    }
    TKView::animateWithDurationAnimations(kSwipeSettleDuration, [this] { _setSwipeOffset(0); });
    // Cleared right away rather than when the animation ends, so another row can be swiped in the
    // meantime. The layout that follows then finds no open row and hides the action.
    _swipedRequest = nullptr;
    _layoutAdornments();
}

void NCNotificationListViewController::_handleRowSwipe(TKPanGestureRecognizer& recognizer) {
    const Point translation = recognizer.translationInView(_scrollView);
    switch (recognizer.state()) {
    case TKGestureRecognizerState::Began: {
        const Point location = recognizer.locationInView(_scrollView);
        // The row under the point where the finger went down, found in the same way as when the
        // recognizer decided to begin.
        const auto request = _requestAtPoint({location.x - translation.x, location.y - translation.y});
        // One row is open at a time: starting on another closes the first, while starting on the
        // open row continues from its present offset.
        if (!sameRequest(request, _swipedRequest)) {
            _closeSwipedRow();
            _swipedRequest = request;
            _swipeOffset = 0;
        }
        _swipeStartOffset = _swipeOffset;
        // Leftward movement is negative, hence the minus. From a start offset of 50, 20 points
        // left give 70 and 20 points right give 30, within the limits set by _setSwipeOffset.
        _setSwipeOffset(_swipeStartOffset - translation.x);
        return;
    }
    case TKGestureRecognizerState::Changed:
        // The request can be removed or hidden in the middle of a swipe; the rest of the movement
        // is then ignored.
        if (_swipedRequest) {
            _setSwipeOffset(_swipeStartOffset - translation.x);
        }
        return;
    case TKGestureRecognizerState::Ended:
    case TKGestureRecognizerState::Cancelled: {
        if (!_swipedRequest) {
            return;
        }
        const double velocity = recognizer.velocityInView(_scrollView).x;
        // A fast flick decides by its direction: -400 opens and 400 closes at whatever offset. At
        // 100 the row stays open only if more than half of the action shows. A cancelled swipe
        // closes the row in either case.
        const bool stays = recognizer.state() == TKGestureRecognizerState::Ended &&
                           (velocity < -kSwipeFlickVelocity ||
                            (velocity <= kSwipeFlickVelocity && _swipeOffset > kClearActionWidth / 2));
        if (stays) {
            TKView::animateWithDurationAnimations(kSwipeSettleDuration, [this] { _setSwipeOffset(kClearActionWidth); });
        } else {
            _closeSwipedRow();
        }
        return;
    }
    default:
        return;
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
