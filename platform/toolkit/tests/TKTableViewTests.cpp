/*
 * Drives a table view through its data source and delegate and checks which cells it keeps, moves,
 * drops or opens. The first tests use rows of 50 points in a table without a window, where
 * layoutIfNeeded brings the cells in line with the visible part. The later ones put two sections
 * in a shown window and act on them with injected taps and swipes. Both data sources answer from a
 * list of names, so a test or a commit has to change that list before it tells the table which
 * rows came or went.
 */
#include "dispatch/RunLoop.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKTableView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Rows of 50 points named by a list the test changes between updates.
class Rows final : public Object, public TKTableViewDataSource, public TKTableViewDelegate {
public:
    // The count is read from the list at the time of the call, so the list and the rows reported
    // as inserted or deleted must agree by the time endUpdates runs.
    long tableViewNumberOfRowsInSection(TKTableView&, long) override {
        return static_cast<long>(names.size());
    }
    std::shared_ptr<TKTableViewCell> tableViewCellForRowAtIndexPath(TKTableView& table,
                                                                    const TKIndexPath& path) override {
        // A waiting cell is taken first and a new one is made only when there is none. The counter
        // below goes up either way, so it counts the times the table asked for a cell, not the
        // cells created.
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell)
            cell = TKTableViewCell::make<TKTableViewCell>(TKTableViewCellStyle::Default, "row");
        cell->setTag(static_cast<long>(path.row));
        ++made;
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(TKTableView&, const TKIndexPath&) override { return 50; }
    void tableViewDidEndDisplayingCellForRowAtIndexPath(TKTableView&, const std::shared_ptr<TKTableViewCell>&,
                                                        const TKIndexPath&) override {
        ++ended;
    }
    std::vector<std::string> names;
    int made = 0;
    int ended = 0;
};

} // namespace

TEST(TKTableViewTests, UpdatesKeepTheCellsOfTheOtherRows) {
    const auto rows = std::make_shared<Rows>();
    rows->names = {"a", "b"};
    const auto table = std::make_shared<TKTableView>(Rect::make(0, 0, 320, 120));
    table->setDataSource(rows);
    table->setTableDelegate(rows);
    table->layoutIfNeeded();
    ASSERT_EQ(table->visibleCells().size(), 2u);
    EXPECT_EQ(table->contentSize().height, 100);
    // Kept to compare by pointer: the tests below want the very same cell at its new place, not an
    // equal one made afresh.
    const auto oldFirst = table->cellForRowAtIndexPath({0, 0});

    table->beginUpdates();
    rows->names.insert(rows->names.begin(), "new");
    table->insertRowsAtIndexPathsWithRowAnimation({{0, 0}}, TKTableViewRowAnimation::Fade);
    table->endUpdates();
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), oldFirst) << "the old first row moved down with its cell";
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).minY(), 50);
    // The rows now fill 150 points and the table is 120 high, so the third row, from 100 to 150,
    // shows 20 points.
    EXPECT_EQ(table->visibleCells().size(), 3u) << "the third row still shows its top";
    // Two requests at the first layout and one for the inserted row; the two rows that moved down
    // were not asked for again.
    EXPECT_EQ(rows->made, 3);

    table->beginUpdates();
    rows->names.erase(rows->names.begin());
    table->deleteRowsAtIndexPathsWithRowAnimation({{0, 0}}, TKTableViewRowAnimation::None);
    table->endUpdates();
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), oldFirst);
    EXPECT_EQ(rows->ended, 1);
    // Dequeuing takes the cell out of the queue. This call gets the one deleted cell, and the next
    // finds the queue empty, which shows that just one was put back.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("row") != nullptr, true)
        << "the deleted row's cell waits for reuse";
    EXPECT_FALSE(table->dequeueReusableCellWithIdentifier("row"));
}

TEST(TKTableViewTests, RowsOutOfSightHaveNoCell) {
    const auto rows = std::make_shared<Rows>();
    rows->names = {"a", "b", "c", "d"};
    const auto table = std::make_shared<TKTableView>(Rect::make(0, 0, 320, 90));
    table->setDataSource(rows);
    table->setTableDelegate(rows);
    table->layoutIfNeeded();
    // With 90 points in sight, row 0 shows whole and row 1 shows 40 of its 50 points.
    EXPECT_EQ(table->visibleCells().size(), 2u);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 3}));
    // The visible part now runs from 110 to 200. Row 3, from 150 to 200, comes into it, and row 0,
    // which ends at 50, is out; the layout that follows swaps the cells.
    table->setContentOffset({0, 110});
    table->layoutIfNeeded();
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 3}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0}));
    EXPECT_TRUE(table->editActionsForRowAtIndexPath({0, 0}).empty()) << "rows are not editable by default";
}

namespace {

// Two sections on a window filling the main screen: one row of a heading,
// then the named rows, editable and offering their delete button.
class Sections final : public Object, public TKTableViewDataSource, public TKTableViewDelegate {
public:
    long numberOfSectionsInTableView(TKTableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(TKTableView&, long section) override {
        return section == 0 ? 1 : static_cast<long>(names.size());
    }
    std::shared_ptr<TKTableViewCell> tableViewCellForRowAtIndexPath(TKTableView& table,
                                                                    const TKIndexPath& path) override {
        // The cell is used without a check, so a factory for "row" has to be registered before the
        // table first asks for one, as SetUp does.
        auto cell = table.dequeueReusableCellWithIdentifierForIndexPath("row", path);
        // The text is set on each request because a reused cell may still carry the name of
        // another row.
        cell->textLabel()->setText(path.section == 0 ? "heading" : names[static_cast<std::size_t>(path.row)]);
        return cell;
    }
    bool tableViewCanEditRowAtIndexPath(TKTableView&, const TKIndexPath& path) override { return path.section == 1; }
    void tableViewCommitEditingStyleForRowAtIndexPath(TKTableView& table, TKTableViewCellEditingStyle style,
                                                      const TKIndexPath& path) override {
        // The name is logged before it is erased, since the path points at the next row
        // afterwards. The list then shrinks before the table is told, so that the new count fits
        // the deletion.
        log.push_back("commit " + std::to_string(static_cast<int>(style)) + " " + names[static_cast<std::size_t>(path.row)]);
        names.erase(names.begin() + path.row);
        table.deleteRowsAtIndexPathsWithRowAnimation({path}, TKTableViewRowAnimation::Automatic);
    }
    void tableViewDidSelectRowAtIndexPath(TKTableView&, const TKIndexPath& path) override {
        log.push_back("select " + std::to_string(path.section) + "." + std::to_string(path.row));
    }
    TKTableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(TKTableView&, const TKIndexPath&) override {
        return TKTableViewCellEditingStyle::Delete;
    }
    std::string tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(TKTableView&, const TKIndexPath&) override {
        return "Kill";
    }
    void tableViewWillBeginSwipingRowAtIndexPath(TKTableView&, const TKIndexPath& path) override {
        log.push_back("begin swiping " + std::to_string(path.row));
    }
    void tableViewDidEndSwipingRowAtIndexPath(TKTableView&, const TKIndexPath& path) override {
        log.push_back("end swiping " + std::to_string(path.row));
    }
    std::vector<std::string> names{"Mail", "Maps", "Notes"};
    std::vector<std::string> log;
};

class TKTableViewSectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->makeKeyAndVisible();
        // The factory goes in before the data source and the layout, because the layout is what
        // asks for cells.
        table->registerCellFactoryForReuseIdentifier(
            [](const std::string& identifier) {
                return TKTableViewCell::make<TKTableViewCell>(TKTableViewCellStyle::Default, identifier);
            },
            "row");
        table->setDataSource(rows);
        table->setTableDelegate(rows);
        window->addSubview(table);
        table->layoutIfNeeded();
    }
    static TKEventInjector& injector() { return *TKEventInjector::sharedInstance(); }
    // The middle of a row of 44 points: the heading at 0, the named rows below it.
    static Point centreOfRow(long section, long row) { return {187, 22.0 + 44 * (section + row)}; }
    // A finger pulls the row leftwards by `distance` over 0.3 s and lifts.
    void swipeRow(long row, double distance) {
        // The finger starts 100 points right of the middle, at x 287, so a pull of 150 ends at
        // 137, still on the row.
        const Point from = centreOfRow(1, row);
        // A failed ASSERT here leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(injector().swipe({from.x + 100, from.y}, {from.x + 100 - distance, from.y}, 0.3, 10));
        // The second that passes lets the row settle open or shut, so that callers read its
        // resting offset.
        RunLoop::advance(1);
    }

    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<TKTableView> table = std::make_shared<TKTableView>(Rect::make(0, 0, 375, 667));
    std::shared_ptr<Sections> rows = std::make_shared<Sections>();
};

} // namespace

TEST_F(TKTableViewSectionsTest, RowsFollowEachOtherSectionBySectionAndATapSelects) {
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);
    // The data source would answer 3 for any section but 0, so this 0 is the table's own answer
    // for a section it does not have.
    EXPECT_EQ(table->numberOfRowsInSection(2), 0);
    // The data source gives no row height, so the table's own 44 points apply, and the heading
    // takes up 0 to 44.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).minY(), 44) << "the second section starts below the first";
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 2})->textLabel()->text(), "Notes");
    // At 44 points a row, y 100 falls in the third row of the table, from 88 to 132, which is row
    // 1 of section 1.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 100}), (TKIndexPath{1, 1}));

    injector().tap(centreOfRow(1, 1));
    EXPECT_EQ(rows->log, (std::vector<std::string>{"select 1.1"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (TKIndexPath{1, 1}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({1, 1})->isSelected());
    table->deselectRowAtIndexPathAnimated({1, 1}, true);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_FALSE(table->cellForRowAtIndexPath({1, 1})->isSelected());

    table->setAllowsSelection(false);
    injector().tap(centreOfRow(0, 0));
    EXPECT_EQ(rows->log.size(), 1u) << "no selection while the table allows none";
}

TEST_F(TKTableViewSectionsTest, ASwipedRowOffersItsDeleteButtonAndCommitsIt) {
    swipeRow(1, 20);
    EXPECT_FALSE(table->swipedOpenRow()) << "a short pull springs back";
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 1})->_swipeOffset(), 0);
    swipeRow(1, 150);
    ASSERT_EQ(table->swipedOpenRow(), (TKIndexPath{1, 1}));
    const auto cell = table->cellForRowAtIndexPath({1, 1});
    ASSERT_EQ(cell->_actionButtons().size(), 1u);
    const auto button = cell->_actionButtons().front();
    EXPECT_EQ(button->currentTitle(), "Kill");
    EXPECT_EQ(cell->_swipeOffset(), button->frame().width()) << "the row rests open on its button";
    // The content moves aside for the button: its right edge ends where the button begins, with
    // neither gap nor overlap.
    EXPECT_EQ(cell->contentView()->frame().maxX(), button->frame().minX());

    // A tap on another row closes the open one and selects nothing.
    injector().tap(centreOfRow(1, 0));
    EXPECT_FALSE(table->swipedOpenRow());
    swipeRow(1, 150);
    ASSERT_TRUE(table->swipedOpenRow());
    const Rect buttonFrame = table->cellForRowAtIndexPath({1, 1})->_actionButtons().front()->frame();
    // Only x comes from the button's frame, which is measured within the cell; y has to be the
    // row's place in the window.
    injector().tap({buttonFrame.midX(), centreOfRow(1, 1).y});
    // Three swipes, three pairs: the short pull, the one closed by a tap and the one whose button
    // was used. The swipe ends before the commit is reported, and the tap that closed the row left
    // no "select" entry.
    EXPECT_EQ(rows->log, (std::vector<std::string>{"begin swiping 1", "end swiping 1", "begin swiping 1",
                                                   "end swiping 1", "begin swiping 1", "end swiping 1",
                                                   "commit 1 Maps"}));
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);
    // With "Maps" gone from the list, "Notes" has moved up from row 2 to row 1.
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 1})->textLabel()->text(), "Notes");
    EXPECT_FALSE(table->editActionsForRowAtIndexPath({0, 0}).size()) << "the heading cannot be edited";

    // The heading is not swiped.
    const Point heading = centreOfRow(0, 0);
    // This pull is 200 points long, more than the 150 that opened a row above, so its length
    // cannot be why the heading stays shut.
    ASSERT_TRUE(injector().swipe({heading.x + 100, heading.y}, {heading.x - 100, heading.y}, 0.3, 10));
    RunLoop::advance(1);
    EXPECT_FALSE(table->swipedOpenRow());
}
