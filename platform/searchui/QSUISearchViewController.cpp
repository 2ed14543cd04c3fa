/*
 * Turns each edit of a search field into a query, filters the data source's items with it and
 * builds one row per result. Edits arrive as text field delegate calls and go to _setQuery, which
 * replaces query and results together and has the rows rebuilt once the view is loaded. A tap
 * comes back as an index into the current results and leaves as a URL. Field, delegate and data
 * source are held weakly, so each is locked before use.
 */
#include "searchui/QSUISearchViewController.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKTextField.h"

#include <algorithm>

namespace {

constexpr double kSideMargin = 16;
constexpr double kHeadingHeight = 34;
constexpr double kHeadingFontSize = 13;
constexpr double kIconSide = 40;
constexpr double kTitleFontSize = 17;
constexpr double kNoResultsFontSize = 17;
constexpr double kNoResultsTop = 80;

} // namespace

void QSUISearchViewController::setSearchField(const std::shared_ptr<TKTextField>& field) {
    if (field == _searchField.lock()) return;
    _searchField = field;
    if (field) field->setDelegate(sharedFromThis<QSUISearchViewController>());
}

void QSUISearchViewController::searchViewWillPresentFromSource(std::int64_t source) {
    _presentationSource = source;
    _presentationState = PresentationState::Presenting;
}

void QSUISearchViewController::searchViewDidPresentFromSource(std::int64_t source) {
    _presentationSource = source;
    _presentationState = PresentationState::Presented;
}

void QSUISearchViewController::searchViewWillDismissWithReason(std::int64_t reason) {
    _dismissalReason = reason;
    _presentationState = PresentationState::Dismissing;
}

void QSUISearchViewController::searchViewDidDismissWithReason(std::int64_t reason) {
    _dismissalReason = reason;
    _presentationState = PresentationState::Dismissed;
    // The next search starts afresh.
    if (const auto field = _searchField.lock()) {
        field->resignFirstResponder();
        field->setText({});
    }
    // Cleared directly, not by way of the field, so the old results go even when the field no
    // longer exists.
    _setQuery({});
}

// --- The page

void QSUISearchViewController::loadView() {
    auto view = std::make_shared<TKView>();
    view->setBackgroundColor(TKColor::clearColor());
    _resultsList = std::make_shared<TKScrollView>();
    _resultsList->setBackgroundColor(TKColor::clearColor());
    _resultsList->setAlwaysBounceVertical(true);
    _headingLabel = std::make_shared<TKLabel>();
    _headingLabel->setText(kResultsHeading);
    _headingLabel->setFont(TKFont::boldSystemFontOfSize(kHeadingFontSize));
    _headingLabel->setTextColor(TKColor::withWhiteAlpha(1, 0.7));
    _headingLabel->setBackgroundColor(TKColor::clearColor());
    _noResultsLabel = std::make_shared<TKLabel>();
    _noResultsLabel->setText(kNoResultsText);
    _noResultsLabel->setFont(TKFont::systemFontOfSize(kNoResultsFontSize));
    _noResultsLabel->setTextColor(TKColor::withWhiteAlpha(1, 0.7));
    _noResultsLabel->setTextAlignment(TKTextAlignment::Center);
    _noResultsLabel->setBackgroundColor(TKColor::clearColor());
    // Set before _reloadRows, which calls view() and also needs the list and both labels made
    // above.
    setView(view);
    view->addSubview(_resultsList);
    view->addSubview(_noResultsLabel);
    _resultsList->addSubview(_headingLabel);
    // Shows what a query found before the view was loaded, since _setQuery leaves the rows alone
    // until then.
    _reloadRows();
}

// Stacks the rows under the heading. At a width of 320 a title starts at 2 * 16 + 40 = 72 and is
// 320 - 72 - 16 = 232 wide; three rows give a content height of 34 + 3 * 56 = 202.
void QSUISearchViewController::viewDidLayoutSubviews() {
    TKViewController::viewDidLayoutSubviews();
    const Rect area = view()->bounds();
    _resultsList->setFrame(area);
    _noResultsLabel->setFrame(Rect::make(kSideMargin, kNoResultsTop, std::max(0.0, area.width() - 2 * kSideMargin),
                                         kRowHeight));
    const double width = area.width();
    _headingLabel->setFrame(Rect::make(kSideMargin, 0, std::max(0.0, width - 2 * kSideMargin), kHeadingHeight));
    double y = kHeadingHeight;
    for (const auto& row : _rows) {
        row->setFrame(Rect::make(0, y, width, kRowHeight));
        // Relies on the order in which _reloadRows adds them: the picture is 0, the title 1.
        const auto& subviews = row->subviews();
        subviews.at(0)->setFrame(Rect::make(kSideMargin, (kRowHeight - kIconSide) / 2, kIconSide, kIconSide));
        const double titleX = 2 * kSideMargin + kIconSide;
        subviews.at(1)->setFrame(Rect::make(titleX, 0, std::max(0.0, width - titleX - kSideMargin), kRowHeight));
        y += kRowHeight;
    }
    // Without rows the heading is hidden, so its height is not counted either.
    _resultsList->setContentSize(Size(width, _rows.empty() ? 0 : y));
}

// Without a data source the results are empty. viewIfLoaded() keeps a query from loading the view
// just to fill it.
void QSUISearchViewController::_setQuery(std::string query) {
    _query = std::move(query);
    const auto source = _dataSource.lock();
    _results = source ? QSUISearchItemsMatchingQuery(source->searchableItems(), _query) : std::vector<QSUISearchItem>{};
    if (viewIfLoaded()) _reloadRows();
}

void QSUISearchViewController::_reloadRows() {
    for (const auto& row : _rows) row->removeFromSuperview();
    _rows.clear();
    // The controller owns the rows and the rows own their actions, so a strong capture would keep
    // all of them alive in a cycle.
    const std::weak_ptr<QSUISearchViewController> weakSelf = sharedFromThis<QSUISearchViewController>();
    for (std::size_t index = 0; index < _results.size(); ++index) {
        auto row = std::make_shared<TKControl>(Rect{});
        auto icon = std::make_shared<TKImageView>(_results[index].image);
        // Picture and title take no touches, so a tap on either lands on the row.
        icon->setUserInteractionEnabled(false);
        auto title = std::make_shared<TKLabel>();
        title->setText(_results[index].title);
        title->setFont(TKFont::systemFontOfSize(kTitleFontSize));
        title->setTextColor(TKColor::whiteColor());
        title->setBackgroundColor(TKColor::clearColor());
        title->setUserInteractionEnabled(false);
        row->addSubview(icon);
        row->addSubview(title);
        row->addTargetActionForControlEvents(
            nullptr,
            [weakSelf, index](TKControl&, TKEvent*) {
                if (const auto self = weakSelf.lock()) self->_selectResultAtIndex(index);
            },
            TKControlEventTouchUpInside);
        _resultsList->addSubview(row);
        _rows.push_back(std::move(row));
    }
    _headingLabel->setHidden(_results.empty());
    // A query of spaces alone counts as nothing typed: "  " leaves the label hidden, while "zz"
    // without a match shows it.
    _noResultsLabel->setHidden(!_results.empty() || _query.find_first_not_of(' ') == std::string::npos);
    // New rows have empty frames until viewDidLayoutSubviews places them.
    view()->setNeedsLayout();
}

void QSUISearchViewController::_selectResultAtIndex(std::size_t index) {
    if (index >= _results.size()) return;
    // Copied because the delegate may dismiss the search in answer, which replaces _results and
    // would leave a reference dangling.
    const std::string url = _results[index].url;
    if (const auto delegate = _delegate.lock()) delegate->searchViewDidSelectResultWithURL(url);
}

// --- The field

void QSUISearchViewController::textFieldDidBeginEditing(TKTextField&) {
    if (const auto delegate = _delegate.lock()) delegate->searchFieldDidFocus();
}

// Runs before the field takes the change, so the coming text is worked out here: "wea" with
// location 2, length 1 and no replacement gives "we". A location equal to the size appends, one
// beyond it refuses the edit, and a length running past the end is cut to what is left.
bool QSUISearchViewController::textFieldShouldChangeCharactersInRangeReplacementString(
    TKTextField& field, std::size_t location, std::size_t length, const std::string& replacement) {
    std::string text = field.text();
    if (location > text.size()) return false;
    text.replace(location, std::min(length, text.size() - location), replacement);
    _setQuery(std::move(text));
    return true;
}

bool QSUISearchViewController::textFieldShouldReturn(TKTextField& field) {
    field.resignFirstResponder();
    return true;
}
