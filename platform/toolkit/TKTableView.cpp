/*
 * Shows rows from a data source as cells in a scroll view, and lets a row be swiped sideways to
 * uncover action buttons. Row heights are read for the whole table and kept; a layout pass walks
 * them, asks for cells that come into sight and puts those that leave into pools for reuse.
 * Inserting and deleting rows renumbers the shown cells first and then reads the heights again. A
 * tap recognizer and a swipe recognizer drive selection and the open row, of which there is at
 * most one at a time.
 */
#include "toolkit/TKTableView.h"

#include "toolkit/TKButton.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKTapGestureRecognizer.h"

#include "foundation/Logger.h"
#include "graphics/TKColor.h"

#include <algorithm>
#include <cmath>

namespace {

Logger& tableLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "TableView");
    return logger;
}

// The text's inset from the row's edges.
constexpr double kTextInset = 15;
// An action button is its title's width and this much on each side, at least kMinimumButtonWidth.
constexpr double kButtonPadding = 15;
constexpr double kMinimumButtonWidth = 74;
// How long a row takes to open or close after the finger lifts.
constexpr TimeInterval kSwipeSettleDuration = 0.25;
// Points per second: a flick this fast opens or closes the row whatever its offset.
constexpr double kSwipeFlickVelocity = 300;

} // namespace

void TKTableViewRowAction::performForIndexPath(const TKIndexPath& indexPath) {
    if (_handler) {
        _handler(*this, indexPath);
    }
}

TKTableViewCell::TKTableViewCell(TKTableViewCellStyle, std::string reuseIdentifier)
    : _reuseIdentifier(std::move(reuseIdentifier)), _contentView(std::make_shared<TKView>()) {}

// The label is made on first use, so a cell that never asks for it has none and layout skips it.
const std::shared_ptr<TKLabel>& TKTableViewCell::textLabel() {
    if (!_textLabel) {
        _textLabel = std::make_shared<TKLabel>();
        _contentView->addSubview(_textLabel);
        setNeedsLayout();
    }
    return _textLabel;
}

void TKTableViewCell::setSelectedAnimated(bool selected, bool animated) {
    if (_selected == selected)
        return;
    _selected = selected;
    if (selected && !_selectedBackgroundView) {
        _selectedBackgroundView = std::make_shared<TKView>(bounds());
        _selectedBackgroundView->setBackgroundColor(TKColor::withWhiteAlpha(0.85, 1));
        insertSubviewAtIndex(_selectedBackgroundView, 0);
    }
    // A cell that was never selected has no background to fade, so deselecting it ends here.
    if (!_selectedBackgroundView)
        return;
    const auto view = _selectedBackgroundView;
    const auto apply = [view, selected] { view->setAlpha(selected ? 1 : 0); };
    if (animated) {
        TKView::animateWithDurationAnimations(kSwipeSettleDuration, apply);
    } else {
        apply();
    }
}

// Lays the cell out at once instead of waiting for the next pass, so that when this is called
// inside an animation block the new frames are set within that block and move with it. A negative
// offset counts as 0.
void TKTableViewCell::_setSwipeOffset(double offset) {
    _swipeOffsetDistance = std::max(0.0, offset);
    setNeedsLayout();
    layoutIfNeeded();
}

void TKTableViewCell::_setActionButtons(std::vector<std::shared_ptr<TKButton>> buttons) {
    for (const auto& button : _actionButtonViews)
        button->removeFromSuperview();
    _actionButtonViews = std::move(buttons);
    // The buttons lie beneath the content view: at offset 0 the content covers them, and they come
    // into view as it slides left.
    for (const auto& button : _actionButtonViews)
        insertSubviewBelowSubview(button, _contentView);
    setNeedsLayout();
}

// Brings a pooled cell back to a closed, unselected state without animation, so nothing of its
// former row shows in the next one.
void TKTableViewCell::prepareForReuse() {
    _setActionButtons({});
    _setSwipeOffset(0);
    setSelectedAnimated(false, false);
}

void TKTableViewCell::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect rowBounds = bounds();
    _contentView->setFrame(Rect::make(rowBounds.minX() - _swipeOffsetDistance, rowBounds.minY(), rowBounds.width(),
                                      rowBounds.height()));
    if (_selectedBackgroundView)
        _selectedBackgroundView->setFrame(rowBounds);
    if (_textLabel) {
        const Rect content = _contentView->bounds();
        _textLabel->setFrame(Rect::make(content.minX() + kTextInset, content.minY(),
                                        std::max(0.0, content.width() - 2 * kTextInset), content.height()));
    }
    // The first action stands at the trailing edge, the others before it.
    double trailing = rowBounds.maxX();
    // Widths come from the titles: a title 40 wide gives max(74, 40 + 30) = 74, and one 60 wide
    // gives 90. In a row 320 wide the first button then starts at 246 and the second at 156. The
    // sum of these widths, 164, is how far the row opens.
    for (const auto& button : _actionButtonViews) {
        const double width = std::max(kMinimumButtonWidth, button->sizeThatFits(rowBounds.size).width +
                                                               2 * kButtonPadding);
        trailing -= width;
        button->setFrame(Rect::make(trailing, rowBounds.minY(), width, rowBounds.height()));
    }
}

// Begins only on a sideways movement: leftwards over a row with actions, or
// rightwards over the row that is open.
class TKTableView::RowSwipeGestureRecognizer final : public TKPanGestureRecognizer {
public:
    explicit RowSwipeGestureRecognizer(std::weak_ptr<TKTableView> table) : _table(std::move(table)) {}

protected:
    bool canBeginWithTranslationInWindow(const Point& translation) override {
        const auto table = _table.lock();
        // A movement as far down as across is left to scrolling; only a mostly sideways one goes
        // on.
        if (!table || std::abs(translation.x) <= std::abs(translation.y))
            return false;
        const Point location = locationInView(table);
        // Taking the translation off the current location gives the point where the finger went
        // down, so the row is the one first touched even if the finger has since drifted over
        // another.
        const auto row = table->indexPathForRowAtPoint({location.x - translation.x, location.y - translation.y});
        if (!row)
            return false;
        // A rightward movement can only close, so it needs the row to be the open one. A leftward
        // one also begins on a closed row, provided that row has actions.
        if (translation.x > 0)
            return table->_swipedRow == row;
        return table->_swipedRow == row || !table->editActionsForRowAtIndexPath(*row).empty();
    }

private:
    std::weak_ptr<TKTableView> _table;
};

TKTableView::TKTableView(const Rect& frame, TKTableViewStyle style) : TKScrollView(frame), _style(style) {}

TKTableView::~TKTableView() = default;

// Nothing is read from the new source here; clearing _loaded makes the next layout pass, or
// beginUpdates, do a full reload.
void TKTableView::setDataSource(const std::shared_ptr<TKTableViewDataSource>& dataSource) {
    _dataSource = dataSource;
    _loaded = false;
    setNeedsLayout();
}

void TKTableView::setTableDelegate(const std::shared_ptr<TKTableViewDelegate>& delegate) {
    _tableDelegate = delegate;
    setDelegate(delegate);
}

void TKTableView::setAllowsSelection(bool allows) {
    _allowsSelection = allows;
    if (!allows && _selectedRow)
        deselectRowAtIndexPathAnimated(*_selectedRow, false);
    _updateTapEnabled();
}

long TKTableView::numberOfRowsInSection(long section) const {
    if (section < 0 || section >= numberOfSections())
        return 0;
    return static_cast<long>(_rowHeights[static_cast<std::size_t>(section)].size());
}

void TKTableView::reloadData() {
    // The open row is closed while its cell is still in _visibleCells, because closing looks the
    // cell up by its path.
    _closeSwipedRow();
    _selectedRow.reset();
    for (auto it = _visibleCells.begin(); it != _visibleCells.end();) {
        // The path is copied and the iterator moved on before the removal, which erases the map
        // entry that both refer to.
        const TKIndexPath path = it->first;
        ++it;
        _removeCellForRow(path);
    }
    // Set before the source is asked for rows, so that a layout pass running during those calls
    // does not start another reload.
    _loaded = true;
    _recomputeRowHeights();
    _layoutCells();
}

void TKTableView::beginUpdates() {
    // Rows must be loaded before changes are made to them; otherwise there would be no earlier
    // numbering for the changes to shift.
    if (!_loaded) {
        reloadData();
    }
    ++_updateDepth;
}

void TKTableView::endUpdates() {
    // Only the outermost end goes on: depth 2 falls to 1 and returns, depth 1 falls to 0 and
    // continues. At depth 0 the count stays as it is and the update runs, which is how a row
    // change outside an update block takes effect at once.
    if (_updateDepth > 0 && --_updateDepth > 0) {
        return;
    }
    _recomputeRowHeights();
    _layoutCells();
}

namespace {

// Moves the rows of `section` at or after `row` (after it, for a deletion) by `step`.
template <class Value>
void shiftRows(std::map<TKIndexPath, Value>& rows, const TKIndexPath& at, long step) {
    // Map keys cannot be changed in place, so a new map is filled. Inserting at row 2 moves rows
    // 2, 3 and 4 to 3, 4 and 5 and leaves 2 free for the new row; deleting row 2 moves 3 and 4 to
    // 2 and 3.
    std::map<TKIndexPath, Value> shifted;
    for (auto& [path, value] : rows) {
        TKIndexPath moved = path;
        if (path.section == at.section && (step > 0 ? path.row >= at.row : path.row > at.row))
            moved.row += step;
        shifted[moved] = std::move(value);
    }
    rows = std::move(shifted);
}

void shiftPath(std::optional<TKIndexPath>& path, const TKIndexPath& at, long step) {
    if (path && path->section == at.section && (step > 0 ? path->row >= at.row : path->row > at.row))
        path->row += step;
}

} // namespace

void TKTableView::insertRowsAtIndexPathsWithRowAnimation(const std::vector<TKIndexPath>& indexPaths,
                                                         TKTableViewRowAnimation) {
    _closeSwipedRow();
    std::vector<TKIndexPath> paths = indexPaths;
    // Ascending order makes the paths mean positions in the finished table. Inserting at 1 and 3
    // into A, B, C first moves B to 2 and C to 3, then C to 4, leaving 1 and 3 free. The free
    // places get their cells in the next layout of the cells.
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        shiftRows(_visibleCells, path, 1);
        shiftPath(_selectedRow, path, 1);
    }
    if (_updateDepth == 0) {
        endUpdates();
    }
}

void TKTableView::deleteRowsAtIndexPathsWithRowAnimation(const std::vector<TKIndexPath>& indexPaths,
                                                         TKTableViewRowAnimation) {
    _closeSwipedRow();
    std::vector<TKIndexPath> paths = indexPaths;
    // Descending order keeps the smaller paths valid while larger ones are taken out. Deleting 1
    // and 3 removes 3 first, so row 4 becomes 3 and then 2.
    std::sort(paths.rbegin(), paths.rend());
    for (const auto& path : paths) {
        // The cell goes before the shift, since the row after it takes over its path in the map.
        _removeCellForRow(path);
        if (_selectedRow == path)
            _selectedRow.reset();
        shiftRows(_visibleCells, path, -1);
        shiftPath(_selectedRow, path, -1);
    }
    if (_updateDepth == 0) {
        endUpdates();
    }
}

// Only drops the shown cells; the layout that follows finds the rows without a cell and asks the
// data source again. The selection is kept, and the new cell is given it there.
void TKTableView::reloadRowsAtIndexPathsWithRowAnimation(const std::vector<TKIndexPath>& indexPaths,
                                                         TKTableViewRowAnimation) {
    for (const auto& path : indexPaths) {
        if (_swipedRow == path)
            _closeSwipedRow();
        _removeCellForRow(path);
    }
    if (_updateDepth == 0) {
        endUpdates();
    }
}

// Hands out the cell pooled last under this identifier, already reset, or null when there is none.
std::shared_ptr<TKTableViewCell>
TKTableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto found = _reusableCells.find(identifier);
    if (found == _reusableCells.end() || found->second.empty()) {
        return nullptr;
    }
    auto cell = found->second.back();
    found->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

void TKTableView::registerCellFactoryForReuseIdentifier(CellFactory factory, const std::string& identifier) {
    _cellFactories[identifier] = std::move(factory);
}

// A pooled cell is preferred and the registered factory is used only when the pool is empty. The
// index path plays no part in the choice. Without a factory the result is null and a line is
// logged.
std::shared_ptr<TKTableViewCell>
TKTableView::dequeueReusableCellWithIdentifierForIndexPath(const std::string& identifier, const TKIndexPath&) {
    if (auto cell = dequeueReusableCellWithIdentifier(identifier))
        return cell;
    const auto factory = _cellFactories.find(identifier);
    if (factory == _cellFactories.end() || !factory->second) {
        tableLog().error("No cell is registered for the identifier \"%@\"", identifier);
        return nullptr;
    }
    return factory->second(identifier);
}

std::shared_ptr<TKTableViewCell> TKTableView::cellForRowAtIndexPath(const TKIndexPath& indexPath) const {
    const auto found = _visibleCells.find(indexPath);
    return found == _visibleCells.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<TKTableViewCell>> TKTableView::visibleCells() const {
    std::vector<std::shared_ptr<TKTableViewCell>> cells;
    for (const auto& [path, cell] : _visibleCells)
        cells.push_back(cell);
    return cells;
}

std::vector<TKIndexPath> TKTableView::indexPathsForVisibleRows() const {
    std::vector<TKIndexPath> paths;
    for (const auto& [path, cell] : _visibleCells)
        paths.push_back(path);
    return paths;
}

Rect TKTableView::rectForRowAtIndexPath(const TKIndexPath& indexPath) const {
    // A row that does not exist gives an empty rectangle. The y found below is in content
    // coordinates: the heights of the earlier sections and of the earlier rows in this one, added
    // up.
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section)) {
        return Rect{};
    }
    double y = 0;
    for (long section = 0; section < indexPath.section; ++section) {
        for (const double height : _rowHeights[static_cast<std::size_t>(section)])
            y += height;
    }
    const auto& heights = _rowHeights[static_cast<std::size_t>(indexPath.section)];
    for (long row = 0; row < indexPath.row; ++row)
        y += heights[static_cast<std::size_t>(row)];
    return Rect::make(0, y, bounds().width(), heights[static_cast<std::size_t>(indexPath.row)]);
}

std::optional<TKIndexPath> TKTableView::indexPathForRowAtPoint(const Point& point) const {
    if (point.x < 0 || point.x >= bounds().width())
        return std::nullopt;
    double y = 0;
    for (long section = 0; section < numberOfSections(); ++section) {
        const auto& heights = _rowHeights[static_cast<std::size_t>(section)];
        for (long row = 0; row < static_cast<long>(heights.size()); ++row) {
            const double height = heights[static_cast<std::size_t>(row)];
            // A row owns its top edge but not its bottom one, so neighbours never both match. With
            // rows 44 high, y = 44 is row 1, and in a table of two rows y = 88 is no row.
            if (point.y >= y && point.y < y + height)
                return TKIndexPath{section, row};
            y += height;
        }
    }
    return std::nullopt;
}

// --- Selection

void TKTableView::selectRowAtIndexPathAnimated(const TKIndexPath& indexPath, bool animated) {
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section))
        return;
    // One row at most is selected, so the former one is cleared first. The delegate is not told
    // from here; only a tap reports a selection.
    if (_selectedRow && *_selectedRow != indexPath)
        deselectRowAtIndexPathAnimated(*_selectedRow, animated);
    // Remembered even when the row has no cell in sight; the cell gets its selected look when
    // layout brings it in.
    _selectedRow = indexPath;
    if (const auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelectedAnimated(true, animated);
}

void TKTableView::deselectRowAtIndexPathAnimated(const TKIndexPath& indexPath, bool animated) {
    if (_selectedRow == indexPath)
        _selectedRow.reset();
    if (const auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelectedAnimated(false, animated);
}

void TKTableView::_tapRowAtIndexPath(const TKIndexPath& indexPath) {
    // While a row is open, a tap closes it and selects nothing.
    if (_swipedRow) {
        _closeSwipedRow();
        return;
    }
    if (!_allowsSelection || indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section))
        return;
    selectRowAtIndexPathAnimated(indexPath, false);
    if (const auto delegate = tableDelegate())
        delegate->tableViewDidSelectRowAtIndexPath(*this, indexPath);
}

// --- Swiping rows

std::vector<std::shared_ptr<TKTableViewRowAction>>
TKTableView::editActionsForRowAtIndexPath(const TKIndexPath& indexPath) {
    const auto source = dataSource();
    const auto delegate = tableDelegate();
    // Both a data source and a delegate are needed, and the source must allow the row to be
    // edited.
    if (!source || !delegate || !source->tableViewCanEditRowAtIndexPath(*this, indexPath)) {
        return {};
    }
    auto actions = delegate->tableViewEditActionsForRowAtIndexPath(*this, indexPath);
    // The delegate's own actions win. A single delete action is made up only when it gives none
    // and its editing style for the row is Delete.
    if (!actions.empty() ||
        delegate->tableViewEditingStyleForRowAtIndexPath(*this, indexPath) != TKTableViewCellEditingStyle::Delete) {
        return actions;
    }
    // The action holds the table weakly and looks the data source up when it is performed, so it
    // does nothing once either is gone. It removes no row by itself: the data source is told to
    // commit the deletion.
    const std::weak_ptr<TKTableView> weakSelf = SafeCast<TKTableView>(weak_from_this().lock());
    auto commitDelete = [weakSelf](TKTableViewRowAction&, const TKIndexPath& path) {
        const auto table = weakSelf.lock();
        const auto tableSource = table ? table->dataSource() : nullptr;
        if (tableSource)
            tableSource->tableViewCommitEditingStyleForRowAtIndexPath(*table, TKTableViewCellEditingStyle::Delete,
                                                                      path);
    };
    return {std::make_shared<TKTableViewRowAction>(
        TKTableViewRowAction::Style::Default,
        delegate->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*this, indexPath),
        std::move(commitDelete))};
}

void TKTableView::setEditing(bool editing) {
    _editing = editing;
    if (!editing)
        _closeSwipedRow();
}

std::vector<std::shared_ptr<TKButton>>
TKTableView::_buttonsForActions(const std::vector<std::shared_ptr<TKTableViewRowAction>>& actions) const {
    std::vector<std::shared_ptr<TKButton>> buttons;
    for (const auto& action : actions) {
        // An action that brings its own button is shown with that button unchanged. The ones built
        // below get no press handler; _handleTap finds the pressed one by its frame.
        if (action->button()) {
            buttons.push_back(action->button());
            continue;
        }
        const auto button = TKButton::buttonWithType(TKButtonType::Custom);
        button->setTitleForState(action->title(), TKControlStateNormal);
        button->setTitleColorForState(TKColor::whiteColor(), TKControlStateNormal);
        button->setBackgroundColor(action->style() == TKTableViewRowAction::Style::Default
                                       ? TKColor::withRedGreenBlueAlpha(1, 0.23, 0.19, 1)
                                       : TKColor::withWhiteAlpha(0.78, 1));
        buttons.push_back(button);
    }
    return buttons;
}

double TKTableView::_openWidthOfRow(const TKIndexPath& indexPath) const {
    const auto cell = cellForRowAtIndexPath(indexPath);
    if (!cell)
        return 0;
    // The button widths are set in the cell's layout, so a pending layout has to run before they
    // are added up.
    cell->layoutIfNeeded();
    double width = 0;
    for (const auto& button : cell->_actionButtons())
        width += button->frame().width();
    return width;
}

bool TKTableView::_openRowAtIndexPath(const TKIndexPath& indexPath) {
    const auto cell = cellForRowAtIndexPath(indexPath);
    // Without a cell in sight or without actions nothing opens, and a row already open elsewhere
    // stays open.
    auto actions = cell ? editActionsForRowAtIndexPath(indexPath) : decltype(_swipedRowActions){};
    if (actions.empty())
        return false;
    // The other row has to close before the new state is stored, because closing clears
    // _swipedRowActions and _editing.
    if (_swipedRow && *_swipedRow != indexPath)
        _closeSwipedRow();
    // Opening the row that is already open keeps its buttons and does not tell the delegate a
    // second time.
    if (_swipedRow != indexPath) {
        if (const auto delegate = tableDelegate())
            delegate->tableViewWillBeginSwipingRowAtIndexPath(*this, indexPath);
        // Buttons and actions are kept in the same order, since _handleTap matches them by index.
        cell->_setActionButtons(_buttonsForActions(actions));
        _swipedRowActions = std::move(actions);
    }
    _swipedRow = indexPath;
    _editing = true;
    cell->_setSwipeOffset(_openWidthOfRow(indexPath));
    _updateTapEnabled();
    return true;
}

void TKTableView::_closeSwipedRow() {
    if (!_swipedRow)
        return;
    // The path is copied and the state cleared before the cell moves and the delegate is called,
    // so a call back into this method finds no open row and returns.
    const TKIndexPath path = *_swipedRow;
    _swipedRow.reset();
    _swipedRowActions.clear();
    _editing = false;
    if (const auto cell = cellForRowAtIndexPath(path)) {
        TKView::animateWithDurationAnimationsCompletion(
            kSwipeSettleDuration, [cell] { cell->_setSwipeOffset(0); },
            [cell](bool) {
                // The row may have been opened again while it was closing; its offset is then
                // above 0 and the buttons must stay.
                if (cell->_swipeOffset() == 0)
                    cell->_setActionButtons({});
            });
    }
    _updateTapEnabled();
    if (const auto delegate = tableDelegate())
        delegate->tableViewDidEndSwipingRowAtIndexPath(*this, path);
}

void TKTableView::_handleRowSwipe(TKPanGestureRecognizer& recognizer) {
    const auto self = SafeCast<TKTableView>(shared_from_this());
    switch (recognizer.state()) {
    case TKGestureRecognizerState::Began: {
        const Point location = recognizer.locationInView(self);
        const Point translation = recognizer.translationInView(self);
        const auto row = indexPathForRowAtPoint({location.x - translation.x, location.y - translation.y});
        const auto cell = row ? cellForRowAtIndexPath(*row) : nullptr;
        // The finger takes the row from where it stands: open, or closed.
        const bool wasOpen = cell && _swipedRow == row;
        // When the touched row cannot be opened, _swipingRow is left empty, and the later changes
        // and the end of this gesture do nothing.
        if (!cell || (!wasOpen && !_openRowAtIndexPath(*row))) {
            _swipingRow.reset();
            return;
        }
        _swipeStartOffset = wasOpen ? cell->_swipeOffset() : 0;
        _swipingRow = row;
        // Opening has just put the row at its full width, so it is set back to where the finger
        // is. A leftward translation is negative: from a closed row, -20 gives offset 20; from a
        // row open at 164, +30 gives 134.
        cell->_setSwipeOffset(std::clamp(_swipeStartOffset - translation.x, 0.0, _openWidthOfRow(*row)));
        return;
    }
    case TKGestureRecognizerState::Changed:
        // The row can be closed during the gesture, by a reload for example; the finger then no
        // longer moves it.
        if (_swipingRow && _swipedRow == _swipingRow) {
            if (const auto cell = cellForRowAtIndexPath(*_swipingRow)) {
                const double offset = _swipeStartOffset - recognizer.translationInView(self).x;
                cell->_setSwipeOffset(std::clamp(offset, 0.0, _openWidthOfRow(*_swipingRow)));
            }
        }
        return;
    case TKGestureRecognizerState::Ended:
    case TKGestureRecognizerState::Cancelled: {
        const auto row = _swipingRow;
        _swipingRow.reset();
        if (!row || _swipedRow != row)
            return;
        const auto cell = cellForRowAtIndexPath(*row);
        const double open = _openWidthOfRow(*row);
        const double velocity = recognizer.velocityInView(self).x;
        // A quick flick decides by its direction, a slower release by whether more than half is
        // uncovered. With an open width of 164, offset 90 at velocity 100 stays open, offset 90 at
        // 350 closes, and offset 20 at -350 opens. A cancelled gesture closes the row.
        const bool stays = recognizer.state() == TKGestureRecognizerState::Ended && cell &&
                           (velocity < -kSwipeFlickVelocity ||
                            (velocity <= kSwipeFlickVelocity && cell->_swipeOffset() > open / 2));
        if (!stays) {
            _closeSwipedRow();
            return;
        }
        TKView::animateWithDurationAnimations(kSwipeSettleDuration, [cell, open] { cell->_setSwipeOffset(open); });
        return;
    }
    default:
        return;
    }
}

void TKTableView::_handleTap(const Point& location) {
    if (_swipedRow) {
        const auto cell = cellForRowAtIndexPath(*_swipedRow);
        // Path and actions are copied because closing the row clears both before the action is
        // performed.
        const TKIndexPath path = *_swipedRow;
        const auto actions = _swipedRowActions;
        if (cell) {
            const auto& buttons = cell->_actionButtons();
            for (std::size_t index = 0; index < buttons.size() && index < actions.size(); ++index) {
                const Rect frame = buttons[index]->frame();
                // Button frames are in the cell's coordinates and the tap is in the table's, so
                // the cell's origin is taken off.
                const Point inCell{location.x - cell->frame().minX(), location.y - cell->frame().minY()};
                if (frame.containsPoint(inCell)) {
                    // The row closes first, so that a handler which deletes or reloads rows starts
                    // with none open.
                    _closeSwipedRow();
                    actions[index]->performForIndexPath(path);
                    return;
                }
            }
        }
        _closeSwipedRow();
        return;
    }
    if (const auto row = indexPathForRowAtPoint(location))
        _tapRowAtIndexPath(*row);
}

void TKTableView::didMoveToSuperview() {
    TKScrollView::didMoveToSuperview();
    _attachRowGestureRecognizers();
}

void TKTableView::_attachRowGestureRecognizers() {
    // Recognizers need a shared pointer to the table, which does not exist yet in its constructor,
    // so they are attached on a move to a superview. The flag keeps later moves from adding them
    // twice.
    const auto self = SafeCast<TKTableView>(weak_from_this().lock());
    if (_rowRecognizersAttached || !self)
        return;
    _rowRecognizersAttached = true;
    // The table owns its recognizers, so their handlers hold it weakly; a strong pointer would
    // keep the table alive for good.
    const std::weak_ptr<TKTableView> weakSelf = self;
    _tapRecognizer = std::make_shared<TKTapGestureRecognizer>(self, [weakSelf](TKGestureRecognizer& recognizer) {
        const auto table = weakSelf.lock();
        if (table && recognizer.state() == TKGestureRecognizerState::Ended)
            table->_handleTap(recognizer.locationInView(table));
    });
    addGestureRecognizer(_tapRecognizer);
    _rowSwipeRecognizer = std::make_shared<RowSwipeGestureRecognizer>(weakSelf);
    _rowSwipeRecognizer->addTargetAction(self, [weakSelf](TKGestureRecognizer& recognizer) {
        if (const auto table = weakSelf.lock())
            table->_handleRowSwipe(static_cast<TKPanGestureRecognizer&>(recognizer));
    });
    addGestureRecognizer(_rowSwipeRecognizer);
    _updateTapEnabled();
}

void TKTableView::_updateTapEnabled() {
    // With selection off, taps are still needed while a row is open, to press its buttons or close
    // it.
    if (_tapRecognizer)
        _tapRecognizer->setEnabled(_allowsSelection || _swipedRow.has_value());
}

void TKTableView::layoutSubviews() {
    TKScrollView::layoutSubviews();
    if (!_loaded) {
        reloadData();
        // The reload has already laid out the cells.
        return;
    }
    // Inside an update block the stored heights do not yet match the changed rows, so the cells
    // wait for endUpdates.
    if (_updateDepth == 0) {
        _layoutCells();
    }
}

void TKTableView::setBounds(const Rect& bounds) {
    const bool scrolled = bounds.origin != this->bounds().origin;
    TKScrollView::setBounds(bounds);
    // Scrolling closes an open row, but not while a finger is swiping one.
    if (scrolled && !_swipingRow)
        _closeSwipedRow();
    setNeedsLayout();
}

void TKTableView::_recomputeRowHeights() {
    const auto source = dataSource();
    const auto delegate = tableDelegate();
    // Without a data source there are no sections, and a negative count from the source is taken
    // as 0.
    const long sections = source ? std::max(0L, source->numberOfSectionsInTableView(*this)) : 0;
    _rowHeights.assign(static_cast<std::size_t>(sections), {});
    for (long section = 0; section < sections; ++section) {
        const long count = std::max(0L, source->tableViewNumberOfRowsInSection(*this, section));
        auto& heights = _rowHeights[static_cast<std::size_t>(section)];
        heights.assign(static_cast<std::size_t>(count), 0);
        for (long row = 0; row < count; ++row) {
            // The delegate is asked for the height of each row, in sight or not, since positions
            // and content size depend on the sum. Without a delegate a row is 44 high.
            heights[static_cast<std::size_t>(row)] =
                delegate ? delegate->tableViewHeightForRowAtIndexPath(*this, {section, row}) : 44;
        }
    }
    // This has to follow the filling of the heights, because the row count is taken from them.
    // Cells and a selection beyond the new end are dropped.
    for (auto it = _visibleCells.begin(); it != _visibleCells.end();) {
        const TKIndexPath path = it->first;
        ++it;
        if (path.row >= numberOfRowsInSection(path.section))
            _removeCellForRow(path);
    }
    if (_selectedRow && _selectedRow->row >= numberOfRowsInSection(_selectedRow->section))
        _selectedRow.reset();
}

void TKTableView::_layoutCells() {
    const auto source = dataSource();
    const double width = bounds().width();
    const double top = contentOffset().y;
    const double bottom = top + bounds().height();
    double y = 0;
    for (long section = 0; section < numberOfSections(); ++section) {
        const auto& heights = _rowHeights[static_cast<std::size_t>(section)];
        for (long row = 0; row < static_cast<long>(heights.size()); ++row) {
            const TKIndexPath path{section, row};
            const double height = heights[static_cast<std::size_t>(row)];
            // A row partly in sight counts. With offset 100, a view 480 high and rows of 44, row 2
            // (88 to 132) is the first in sight and row 13 (572 to 616) the last, as the bottom is
            // at 580.
            const bool inSight = y + height > top && y < bottom;
            auto cell = cellForRowAtIndexPath(path);
            if (inSight && !cell && source) {
                cell = source->tableViewCellForRowAtIndexPath(*this, path);
                if (cell) {
                    // Stored before the delegate is called, so the delegate can already look the
                    // cell up by its path. When the source gives no cell, the row keeps its
                    // height, stays blank, and is asked for again at the next layout.
                    _visibleCells[path] = cell;
                    cell->setSelectedAnimated(_selectedRow == path, false);
                    if (const auto delegate = tableDelegate()) {
                        delegate->tableViewWillDisplayCellForRowAtIndexPath(*this, cell, path);
                    }
                    addSubview(cell);
                }
            } else if (!inSight && cell) {
                // Closing needs the cell in the map, so it comes before the removal.
                if (_swipedRow == path)
                    _closeSwipedRow();
                _removeCellForRow(path);
                cell = nullptr;
            }
            if (cell) {
                // Cells already shown are placed again too, which is what moves them after rows
                // were inserted or deleted above them.
                cell->setFrame(Rect::make(0, y, width, height));
                cell->layoutIfNeeded();
            }
            y += height;
        }
    }
    setContentSize({width, y});
}

void TKTableView::_removeCellForRow(const TKIndexPath& indexPath) {
    const auto found = _visibleCells.find(indexPath);
    if (found == _visibleCells.end())
        return;
    // This copy keeps the cell alive once its map entry is gone and it has left its superview.
    auto cell = found->second;
    _visibleCells.erase(found);
    cell->removeFromSuperview();
    if (const auto delegate = tableDelegate()) {
        delegate->tableViewDidEndDisplayingCellForRowAtIndexPath(*this, cell, indexPath);
    }
    // Pooled only after the delegate has been told, so the cell cannot be handed out for another
    // row during that call.
    _reusableCells[cell->reuseIdentifier()].push_back(std::move(cell));
}
