#include "toolkit/TKTableView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Rows of 50 points named by a list the test changes between updates.
class Rows final : public Object, public TKTableViewDataSource, public TKTableViewDelegate {
public:
    long tableViewNumberOfRowsInSection(TKTableView&, long) override {
        return static_cast<long>(names.size());
    }
    std::shared_ptr<TKTableViewCell> tableViewCellForRowAtIndexPath(TKTableView& table,
                                                                    const TKIndexPath& path) override {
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
    const auto oldFirst = table->cellForRowAtIndexPath({0, 0});

    table->beginUpdates();
    rows->names.insert(rows->names.begin(), "new");
    table->insertRowsAtIndexPathsWithRowAnimation({{0, 0}}, TKTableViewRowAnimation::Fade);
    table->endUpdates();
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), oldFirst) << "the old first row moved down with its cell";
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).minY(), 50);
    EXPECT_EQ(table->visibleCells().size(), 3u) << "the third row still shows its top";
    EXPECT_EQ(rows->made, 3);

    table->beginUpdates();
    rows->names.erase(rows->names.begin());
    table->deleteRowsAtIndexPathsWithRowAnimation({{0, 0}}, TKTableViewRowAnimation::None);
    table->endUpdates();
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), oldFirst);
    EXPECT_EQ(rows->ended, 1);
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
    EXPECT_EQ(table->visibleCells().size(), 2u);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 3}));
    table->setContentOffset({0, 110});
    table->layoutIfNeeded();
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 3}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0}));
    EXPECT_TRUE(table->editActionsForRowAtIndexPath({0, 0}).empty()) << "rows are not editable by default";
}
