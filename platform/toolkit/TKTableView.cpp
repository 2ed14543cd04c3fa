#include "toolkit/TKTableView.h"

#include "toolkit/TKButton.h"

#include <algorithm>

void TKTableViewRowAction::performForIndexPath(const TKIndexPath& indexPath) {
    if (_handler) {
        _handler(*this, indexPath);
    }
}

TKTableViewCell::TKTableViewCell(TKTableViewCellStyle, std::string reuseIdentifier)
    : _reuseIdentifier(std::move(reuseIdentifier)), _contentView(std::make_shared<TKView>()) {}

void TKTableViewCell::layoutSubviews() {
    TKView::layoutSubviews();
    _contentView->setFrame(bounds());
}

TKTableView::TKTableView(const Rect& frame, TKTableViewStyle style) : TKScrollView(frame), _style(style) {}

TKTableView::~TKTableView() = default;

void TKTableView::setDataSource(const std::shared_ptr<TKTableViewDataSource>& dataSource) {
    _dataSource = dataSource;
    _loaded = false;
    setNeedsLayout();
}

void TKTableView::setTableDelegate(const std::shared_ptr<TKTableViewDelegate>& delegate) {
    _tableDelegate = delegate;
    setDelegate(delegate);
}

long TKTableView::numberOfRowsInSection(long section) const {
    return section == 0 ? static_cast<long>(_rowHeights.size()) : 0;
}

void TKTableView::reloadData() {
    for (auto it = _visibleCells.begin(); it != _visibleCells.end();) {
        const long row = it->first;
        ++it;
        _removeCellForRow(row);
    }
    _loaded = true;
    _recomputeRowHeights();
    _layoutCells();
}

void TKTableView::beginUpdates() {
    if (!_loaded) {
        reloadData();
    }
    ++_updateDepth;
}

void TKTableView::endUpdates() {
    if (_updateDepth > 0 && --_updateDepth > 0) {
        return;
    }
    _recomputeRowHeights();
    _layoutCells();
}

void TKTableView::insertRowsAtIndexPathsWithRowAnimation(const std::vector<TKIndexPath>& indexPaths,
                                                         TKTableViewRowAnimation) {
    std::vector<long> rows;
    for (const auto& path : indexPaths)
        rows.push_back(path.row);
    std::sort(rows.begin(), rows.end());
    for (const long row : rows) {
        std::map<long, std::shared_ptr<TKTableViewCell>> shifted;
        for (auto& [index, cell] : _visibleCells) {
            shifted[index >= row ? index + 1 : index] = std::move(cell);
        }
        _visibleCells = std::move(shifted);
    }
    if (_updateDepth == 0) {
        endUpdates();
    }
}

void TKTableView::deleteRowsAtIndexPathsWithRowAnimation(const std::vector<TKIndexPath>& indexPaths,
                                                         TKTableViewRowAnimation) {
    std::vector<long> rows;
    for (const auto& path : indexPaths)
        rows.push_back(path.row);
    std::sort(rows.rbegin(), rows.rend());
    for (const long row : rows) {
        _removeCellForRow(row);
        std::map<long, std::shared_ptr<TKTableViewCell>> shifted;
        for (auto& [index, cell] : _visibleCells) {
            shifted[index > row ? index - 1 : index] = std::move(cell);
        }
        _visibleCells = std::move(shifted);
    }
    if (_updateDepth == 0) {
        endUpdates();
    }
}

void TKTableView::reloadRowsAtIndexPathsWithRowAnimation(const std::vector<TKIndexPath>& indexPaths,
                                                         TKTableViewRowAnimation) {
    for (const auto& path : indexPaths) {
        _removeCellForRow(path.row);
    }
    if (_updateDepth == 0) {
        endUpdates();
    }
}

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

std::shared_ptr<TKTableViewCell> TKTableView::cellForRowAtIndexPath(const TKIndexPath& indexPath) const {
    if (indexPath.section != 0)
        return nullptr;
    const auto found = _visibleCells.find(indexPath.row);
    return found == _visibleCells.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<TKTableViewCell>> TKTableView::visibleCells() const {
    std::vector<std::shared_ptr<TKTableViewCell>> cells;
    for (const auto& [row, cell] : _visibleCells)
        cells.push_back(cell);
    return cells;
}

std::vector<TKIndexPath> TKTableView::indexPathsForVisibleRows() const {
    std::vector<TKIndexPath> paths;
    for (const auto& [row, cell] : _visibleCells)
        paths.push_back({0, row});
    return paths;
}

Rect TKTableView::rectForRowAtIndexPath(const TKIndexPath& indexPath) const {
    if (indexPath.section != 0 || indexPath.row < 0 ||
        indexPath.row >= static_cast<long>(_rowHeights.size())) {
        return Rect{};
    }
    double y = 0;
    for (long row = 0; row < indexPath.row; ++row)
        y += _rowHeights[static_cast<std::size_t>(row)];
    return Rect::make(0, y, bounds().width(), _rowHeights[static_cast<std::size_t>(indexPath.row)]);
}

std::vector<std::shared_ptr<TKTableViewRowAction>>
TKTableView::editActionsForRowAtIndexPath(const TKIndexPath& indexPath) {
    const auto source = dataSource();
    const auto delegate = tableDelegate();
    if (!source || !delegate || !source->tableViewCanEditRowAtIndexPath(*this, indexPath)) {
        return {};
    }
    return delegate->tableViewEditActionsForRowAtIndexPath(*this, indexPath);
}

void TKTableView::layoutSubviews() {
    TKScrollView::layoutSubviews();
    if (!_loaded) {
        reloadData();
        return;
    }
    if (_updateDepth == 0) {
        _layoutCells();
    }
}

void TKTableView::setBounds(const Rect& bounds) {
    TKScrollView::setBounds(bounds);
    setNeedsLayout();
}

void TKTableView::_recomputeRowHeights() {
    const auto source = dataSource();
    const auto delegate = tableDelegate();
    const long count = source ? std::max(0L, source->tableViewNumberOfRowsInSection(*this, 0)) : 0;
    _rowHeights.assign(static_cast<std::size_t>(count), 0);
    for (long row = 0; row < count; ++row) {
        _rowHeights[static_cast<std::size_t>(row)] =
            delegate ? delegate->tableViewHeightForRowAtIndexPath(*this, {0, row}) : 44;
    }
    for (auto it = _visibleCells.begin(); it != _visibleCells.end();) {
        const long row = it->first;
        ++it;
        if (row >= count)
            _removeCellForRow(row);
    }
}

void TKTableView::_layoutCells() {
    const auto source = dataSource();
    const double width = bounds().width();
    const double top = contentOffset().y;
    const double bottom = top + bounds().height();
    double y = 0;
    for (long row = 0; row < static_cast<long>(_rowHeights.size()); ++row) {
        const double height = _rowHeights[static_cast<std::size_t>(row)];
        const bool inSight = y + height > top && y < bottom;
        auto cell = cellForRowAtIndexPath({0, row});
        if (inSight && !cell && source) {
            cell = source->tableViewCellForRowAtIndexPath(*this, {0, row});
            if (cell) {
                _visibleCells[row] = cell;
                if (const auto delegate = tableDelegate()) {
                    delegate->tableViewWillDisplayCellForRowAtIndexPath(*this, cell, {0, row});
                }
                addSubview(cell);
            }
        } else if (!inSight && cell) {
            _removeCellForRow(row);
            cell = nullptr;
        }
        if (cell) {
            cell->setFrame(Rect::make(0, y, width, height));
            cell->layoutIfNeeded();
        }
        y += height;
    }
    setContentSize({width, y});
}

void TKTableView::_removeCellForRow(long row) {
    const auto found = _visibleCells.find(row);
    if (found == _visibleCells.end())
        return;
    auto cell = found->second;
    _visibleCells.erase(found);
    cell->removeFromSuperview();
    if (const auto delegate = tableDelegate()) {
        delegate->tableViewDidEndDisplayingCellForRowAtIndexPath(*this, cell, {0, row});
    }
    _reusableCells[cell->reuseIdentifier()].push_back(std::move(cell));
}
