#pragma once

#include "toolkit/TKScrollView.h"
#include "toolkit/TKScrollViewDelegate.h"

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TKButton;
class TKColor;
class TKGestureRecognizer;
class TKLabel;
class TKPanGestureRecognizer;
class TKTableView;
class TKTableViewCell;

// A row of a section.
struct TKIndexPath {
    long section = 0;
    long row = 0;
    friend auto operator<=>(const TKIndexPath&, const TKIndexPath&) = default;
};

enum class TKTableViewStyle : std::int64_t { Plain = 0, Grouped = 1 };
// Automatic lets the table choose (it fades).
enum class TKTableViewRowAnimation : std::int64_t { Fade = 0, None = 5, Automatic = 100 };
// What swiping an editable row offers: nothing, or its delete button.
enum class TKTableViewCellEditingStyle : std::int64_t { None = 0, Delete = 1 };
enum class TKTableViewCellStyle : std::int64_t { Default = 0 };
enum class TKTableViewCellSeparatorStyle : std::int64_t { None = 0, SingleLine = 1 };

// One button shown behind a row the user swipes sideways. The handler runs
// with the action and the row when the button is chosen. A prepared button
// replaces the one the table would make.
class TKTableViewRowAction final : public Object {
public:
    enum class Style : std::int64_t { Default = 0, Normal = 1 };
    using Handler = std::function<void(TKTableViewRowAction& action, const TKIndexPath& indexPath)>;

    TKTableViewRowAction(Style style, std::string title, Handler handler)
        : _style(style), _title(std::move(title)), _handler(std::move(handler)) {}

    Style style() const { return _style; }
    const std::string& title() const { return _title; }
    const std::shared_ptr<TKButton>& button() const { return _button; }
    void setButton(std::shared_ptr<TKButton> button) { _button = std::move(button); }
    // Runs the handler for `indexPath`.
    void performForIndexPath(const TKIndexPath& indexPath);

private:
    Style _style;
    std::string _title;
    Handler _handler;
    std::shared_ptr<TKButton> _button;
};

// What a table asks for its rows. Main thread.
class TKTableViewDataSource {
public:
    virtual ~TKTableViewDataSource() = default;
    virtual long numberOfSectionsInTableView(TKTableView&) { return 1; }
    virtual long tableViewNumberOfRowsInSection(TKTableView& tableView, long section) = 0;
    virtual std::shared_ptr<TKTableViewCell> tableViewCellForRowAtIndexPath(TKTableView& tableView,
                                                                            const TKIndexPath& indexPath) = 0;
    virtual bool tableViewCanEditRowAtIndexPath(TKTableView&, const TKIndexPath&) { return false; }
    // The user confirmed the row's editing button (its delete button).
    virtual void tableViewCommitEditingStyleForRowAtIndexPath(TKTableView&, TKTableViewCellEditingStyle,
                                                              const TKIndexPath&) {}
};

// What a table tells, and asks, its delegate; everything optional.
class TKTableViewDelegate : public TKScrollViewDelegate {
public:
    virtual double tableViewHeightForRowAtIndexPath(TKTableView&, const TKIndexPath&) { return 44; }
    virtual void tableViewWillDisplayCellForRowAtIndexPath(TKTableView&,
                                                           const std::shared_ptr<TKTableViewCell>&,
                                                           const TKIndexPath&) {}
    virtual void tableViewDidEndDisplayingCellForRowAtIndexPath(TKTableView&,
                                                                const std::shared_ptr<TKTableViewCell>&,
                                                                const TKIndexPath&) {}
    virtual std::vector<std::shared_ptr<TKTableViewRowAction>>
    tableViewEditActionsForRowAtIndexPath(TKTableView&, const TKIndexPath&) {
        return {};
    }
    virtual void tableViewWillBeginSwipingRowAtIndexPath(TKTableView&, const TKIndexPath&) {}
    virtual void tableViewDidEndSwipingRowAtIndexPath(TKTableView&, const TKIndexPath&) {}
    // The user tapped a row of a table that allows selection; the row is selected.
    virtual void tableViewDidSelectRowAtIndexPath(TKTableView&, const TKIndexPath&) {}
    // An editable row without row actions of its own offers its editing
    // style's button: none unless the delegate says Delete.
    virtual TKTableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(TKTableView&, const TKIndexPath&) {
        return TKTableViewCellEditingStyle::None;
    }
    virtual std::string tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(TKTableView&,
                                                                                   const TKIndexPath&) {
        return "Delete";
    }
};

// The content view of a table row, and the row itself: the table sizes it to
// the row and lays it out. Cells leave the table when their row scrolls out
// of sight or goes, and wait for reuse by their identifier.
class TKTableViewCell : public TKView {
public:
    // Made with make, which puts the cell's own subviews in place once the
    // cell is held (a view cannot be a superview before that).
    TKTableViewCell(TKTableViewCellStyle style, std::string reuseIdentifier);
    template <class Cell, class... Arguments> static std::shared_ptr<Cell> make(Arguments&&... arguments) {
        auto cell = std::make_shared<Cell>(std::forward<Arguments>(arguments)...);
        cell->_assembleSubviews();
        return cell;
    }

    const std::string& reuseIdentifier() const { return _reuseIdentifier; }
    const std::shared_ptr<TKView>& contentView() const { return _contentView; }
    // The row's one line of text, in the content view, made on first use.
    const std::shared_ptr<TKLabel>& textLabel();
    // A selected row draws a grey background behind its content.
    bool isSelected() const { return _selected; }
    virtual void setSelectedAnimated(bool selected, bool animated);
    // How far the content is pushed towards the leading edge, uncovering the
    // row's action buttons at the trailing edge (0 when closed).
    double _swipeOffset() const { return _swipeOffsetDistance; }
    void _setSwipeOffset(double offset);
    // The buttons shown behind the content while the row is swiped open.
    const std::vector<std::shared_ptr<TKButton>>& _actionButtons() const { return _actionButtonViews; }
    void _setActionButtons(std::vector<std::shared_ptr<TKButton>> buttons);
    // The separator below the row starts and ends this far in.
    const EdgeInsets& separatorInset() const { return _separatorInset; }
    void setSeparatorInset(const EdgeInsets& insets) { _separatorInset = insets; }
    // How the separator blends over the backdrop (0 normal).
    virtual std::int64_t separatorBackdropOverlayBlendMode() const { return _separatorBlendMode; }
    virtual void setSeparatorBackdropOverlayBlendMode(std::int64_t mode) { _separatorBlendMode = mode; }
    // Called before the table hands the cell out again; the base closes the
    // row and clears its selection.
    virtual void prepareForReuse();
    void layoutSubviews() override;
    // Adds the subviews the cell holds directly, once, from make; subclasses
    // call the base first.
    virtual void _assembleSubviews() { addSubview(_contentView); }

private:
    std::string _reuseIdentifier;
    std::shared_ptr<TKView> _contentView;
    std::shared_ptr<TKLabel> _textLabel;
    std::shared_ptr<TKView> _selectedBackgroundView;
    std::vector<std::shared_ptr<TKButton>> _actionButtonViews;
    EdgeInsets _separatorInset;
    std::int64_t _separatorBlendMode = 0;
    bool _selected = false;
    double _swipeOffsetDistance = 0;
};

// A vertical list of rows in one or more sections, made from a data source
// and sized by a delegate. Rows are laid out one below the other, section
// after section; cells exist for the rows in sight only. Changes between
// beginUpdates and endUpdates are applied together at endUpdates: rows
// inserted, deleted and reloaded keep the cells of the other rows.
//
// A tap on a row of a table that allows selection selects it and tells the
// delegate. A finger swiping an editable row towards the leading edge opens
// it on its actions (the delegate's row actions, else the delete button of
// its editing style); released past half of them the row stays open, a tap
// on a button runs it (the delete button commits the delete with the data
// source) and any other tap, scroll or change closes the row. Main thread.
class TKTableView : public TKScrollView {
public:
    explicit TKTableView(const Rect& frame, TKTableViewStyle style = TKTableViewStyle::Plain);
    ~TKTableView() override;

    TKTableViewStyle style() const { return _style; }
    std::shared_ptr<TKTableViewDataSource> dataSource() const { return _dataSource.lock(); }
    // The rows load from the new source at the next layout.
    void setDataSource(const std::shared_ptr<TKTableViewDataSource>& dataSource);
    std::shared_ptr<TKTableViewDelegate> tableDelegate() const { return _tableDelegate.lock(); }
    // Also the scroll delegate.
    void setTableDelegate(const std::shared_ptr<TKTableViewDelegate>& delegate);

    const std::shared_ptr<TKView>& tableHeaderView() const { return _tableHeaderView; }
    void setTableHeaderView(std::shared_ptr<TKView> view) { _tableHeaderView = std::move(view); }
    const std::shared_ptr<TKView>& tableFooterView() const { return _tableFooterView; }
    void setTableFooterView(std::shared_ptr<TKView> view) { _tableFooterView = std::move(view); }
    TKTableViewCellSeparatorStyle separatorStyle() const { return _separatorStyle; }
    void setSeparatorStyle(TKTableViewCellSeparatorStyle style) { _separatorStyle = style; }
    std::shared_ptr<const TKColor> separatorColor() const { return _separatorColor; }
    void setSeparatorColor(std::shared_ptr<const TKColor> color) { _separatorColor = std::move(color); }
    virtual std::int64_t _separatorBackdropOverlayBlendMode() const { return _separatorBlendMode; }
    virtual void _setSeparatorBackdropOverlayBlendMode(std::int64_t mode) { _separatorBlendMode = mode; }
    bool allowsSelection() const { return _allowsSelection; }
    void setAllowsSelection(bool allows);

    // --- Rows
    long numberOfSections() const { return static_cast<long>(_rowHeights.size()); }
    // 0 for a section the table does not have.
    long numberOfRowsInSection(long section) const;
    void reloadData();
    void beginUpdates();
    void endUpdates();
    void insertRowsAtIndexPathsWithRowAnimation(const std::vector<TKIndexPath>& indexPaths,
                                                TKTableViewRowAnimation animation);
    void deleteRowsAtIndexPathsWithRowAnimation(const std::vector<TKIndexPath>& indexPaths,
                                                TKTableViewRowAnimation animation);
    void reloadRowsAtIndexPathsWithRowAnimation(const std::vector<TKIndexPath>& indexPaths,
                                                TKTableViewRowAnimation animation);
    // A waiting cell of the identifier (told prepareForReuse), else nullptr.
    std::shared_ptr<TKTableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // Makes the cells of an identifier when none waits.
    using CellFactory = std::function<std::shared_ptr<TKTableViewCell>(const std::string& reuseIdentifier)>;
    void registerCellFactoryForReuseIdentifier(CellFactory factory, const std::string& identifier);
    // A waiting cell of the identifier, else a new one from its registered
    // factory; nullptr (with a log line) for an identifier never registered.
    std::shared_ptr<TKTableViewCell> dequeueReusableCellWithIdentifierForIndexPath(const std::string& identifier,
                                                                                  const TKIndexPath& indexPath);
    // The cell of a row in sight, else nullptr.
    std::shared_ptr<TKTableViewCell> cellForRowAtIndexPath(const TKIndexPath& indexPath) const;
    std::vector<std::shared_ptr<TKTableViewCell>> visibleCells() const;
    std::vector<TKIndexPath> indexPathsForVisibleRows() const;
    // The row's rect in the table's content (its own coordinates).
    Rect rectForRowAtIndexPath(const TKIndexPath& indexPath) const;
    // The row under a point of the content, if any.
    std::optional<TKIndexPath> indexPathForRowAtPoint(const Point& point) const;

    // --- Selection
    std::optional<TKIndexPath> indexPathForSelectedRow() const { return _selectedRow; }
    // Selects one row (the one selected before is deselected); the delegate is not told.
    void selectRowAtIndexPathAnimated(const TKIndexPath& indexPath, bool animated);
    void deselectRowAtIndexPathAnimated(const TKIndexPath& indexPath, bool animated);
    // What a tap on the row does: closes an open row, else selects the row
    // and tells the delegate.
    void _tapRowAtIndexPath(const TKIndexPath& indexPath);

    // --- Swiping rows
    // The delegate's row actions of a row the data source lets be edited.
    std::vector<std::shared_ptr<TKTableViewRowAction>>
    editActionsForRowAtIndexPath(const TKIndexPath& indexPath);
    bool isEditing() const { return _editing; }
    // Leaving editing closes an open row.
    void setEditing(bool editing);
    // The row swiped open on its actions, if any.
    std::optional<TKIndexPath> swipedOpenRow() const { return _swipedRow; }
    // Opens the row on its actions, as a finger swiping it does; NO when it has none.
    bool _openRowAtIndexPath(const TKIndexPath& indexPath);
    void _closeSwipedRow();
    const std::shared_ptr<TKPanGestureRecognizer>& rowSwipeGestureRecognizer() const { return _rowSwipeRecognizer; }

    void layoutSubviews() override;
    // A scroll brings other rows into sight.
    void setBounds(const Rect& bounds) override;
    // Attaches the tap and row-swipe recognizers.
    void didMoveToSuperview() override;

private:
    class RowSwipeGestureRecognizer;

    void _recomputeRowHeights();
    void _layoutCells();
    void _removeCellForRow(const TKIndexPath& indexPath);
    void _attachRowGestureRecognizers();
    void _updateTapEnabled();
    void _handleTap(const Point& location);
    void _handleRowSwipe(TKPanGestureRecognizer& recognizer);
    // The buttons of the row's actions, as the row shows them.
    std::vector<std::shared_ptr<TKButton>> _buttonsForActions(
        const std::vector<std::shared_ptr<TKTableViewRowAction>>& actions) const;
    double _openWidthOfRow(const TKIndexPath& indexPath) const;

    TKTableViewStyle _style;
    std::weak_ptr<TKTableViewDataSource> _dataSource;
    std::weak_ptr<TKTableViewDelegate> _tableDelegate;
    std::shared_ptr<TKView> _tableHeaderView;
    std::shared_ptr<TKView> _tableFooterView;
    TKTableViewCellSeparatorStyle _separatorStyle = TKTableViewCellSeparatorStyle::SingleLine;
    std::shared_ptr<const TKColor> _separatorColor;
    std::int64_t _separatorBlendMode = 0;
    bool _allowsSelection = true;
    bool _editing = false;
    bool _loaded = false;
    int _updateDepth = 0;
    // Per section, per row.
    std::vector<std::vector<double>> _rowHeights;
    std::map<TKIndexPath, std::shared_ptr<TKTableViewCell>> _visibleCells;
    std::map<std::string, std::vector<std::shared_ptr<TKTableViewCell>>> _reusableCells;
    std::map<std::string, CellFactory> _cellFactories;
    std::optional<TKIndexPath> _selectedRow;
    // The row open on its actions, and the actions it shows.
    std::optional<TKIndexPath> _swipedRow;
    std::vector<std::shared_ptr<TKTableViewRowAction>> _swipedRowActions;
    // The row a finger is swiping and how far open it was when the finger came down.
    std::optional<TKIndexPath> _swipingRow;
    double _swipeStartOffset = 0;
    std::shared_ptr<TKGestureRecognizer> _tapRecognizer;
    std::shared_ptr<TKPanGestureRecognizer> _rowSwipeRecognizer;
    bool _rowRecognizersAttached = false;
};
