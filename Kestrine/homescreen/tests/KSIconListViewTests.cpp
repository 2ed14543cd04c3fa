/*
 * Checks the grid arithmetic of icon pages, docks and folders: rows and columns, insets, the
 * origin of a slot and the way back from a point to a slot. Each test calls useDevice before it
 * builds a view, since the grid functions take no device and answer for the one in place. The
 * helpers fill a model with numbered icons and put a view of the wanted class and frame around it.
 * Positions are often checked in a round trip: the origin for an index is moved to the icon's
 * centre, and a hit test there must give the index back.
 */
#include "base/KSShellServices.h"
#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSFolderIconListView.h"
#include "homescreen/KSHomeScreenRootInterface.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSRootIconListView.h"

#include "icons/tests/DeviceScreenTestSupport.h"

#include "base/KSMainScreenMetrics.h"
#include "foundation/LogCapture.h"
#include "foundation/SingletonRegistry.h"
#include "homescreen/KSDockIconListViewTestApi.h"
#include "homescreen/KSIconListViewTestApi.h"
#include "icons/KSIconIndexPath.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconView.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSPlaceholderIcon.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKFocusContainerGuide.h"
#include "toolkit/TKFocusGuide.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr auto kPortrait = TKInterfaceOrientation::Portrait;
constexpr auto kLandscape = TKInterfaceOrientation::LandscapeLeft;
// Indices are unsigned but coordinates are signed, as -1 counts from the end. The cast lets the
// not-found value fill a coordinate in braces, where a narrowing conversion is an error.
constexpr std::int64_t kNotFound = static_cast<std::int64_t>(KSNotFound);

// A list holding `count` application icons.
std::shared_ptr<KSIconListModel> listOf(std::size_t count, std::size_t capacity = 24) {
    // Icons go in by rising number, so the number at the end of a name is also the icon's index in
    // the list.
    auto list = KSIconListModel::withFolderMaxIconCount({}, capacity);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = "com.example.app" + std::to_string(i);
        list->addIcon(std::make_shared<KSLeafIcon>(name, name));
    }
    return list;
}

// List can be any list view class that is built from a model and an orientation. The frame is set
// before the view is handed out because slot origins depend on its size.
template <class List>
std::shared_ptr<List> listView(std::size_t icons, TKInterfaceOrientation orientation, const Size& size) {
    auto view = std::make_shared<List>(listOf(icons), orientation);
    view->setFrame({{0, 0}, size});
    return view;
}

// The root of the interface only as far as the status bar over the home screen.
class StatusBarRoot final : public KSHomeScreenRootInterface {
public:
    bool exists() override { return true; }
    std::shared_ptr<KSHomeScreenWindow> homeScreenWindow() override { return nullptr; }
    std::shared_ptr<TKView> homeScreenContentView() override { return nullptr; }
    bool isAppSwitcherShowing() override { return false; }
    void setAllowIconRotationForReason(bool, const std::string&) override {}
    std::shared_ptr<const TKStatusBarStyleRequest> fakeStatusBarStyleRequestForStyle(std::int64_t) override {
        return nullptr;
    }
    double homeScreenStatusBarHeight() override { return doubleHeight ? 40 : 20; }
    bool isHomeScreenStatusBarDoubleHeight() override { return doubleHeight; }
    std::shared_ptr<const Account> primaryOrvaneAccount() override { return nullptr; }

    // Read anew at every call, so a test can flip it after the root is registered; the bar then
    // grows from 20 to 40 points.
    bool doubleHeight = false;
};

// Hit tests aim at the middle of an icon because an origin lies on the icon's very edge, where
// rounding by a pixel could decide which slot answers.
Point center(const Point& origin) {
    const Size icon = KSIconView::defaultIconSize();
    return {origin.x + icon.width / 2, origin.y + icon.height / 2};
}

// A row spaced for a chosen number of icons with no insets, to reach the
// leftover spreading directly.
class SpacedRow final : public KSIconListView {
public:
    SpacedRow(std::size_t iconsInRow, double width) : KSIconListView(nullptr, kPortrait), _iconsInRow(iconsInRow) {
        // Set in the constructor's body, when _iconsInRow has its value and virtual calls reach
        // the override below. Inside the base constructor a call would still reach the base
        // version.
        setFrame({{0, 0}, {width, 400}});
    }
    std::size_t iconsInRowForSpacingCalculation() const override { return _iconsInRow; }

private:
    std::size_t _iconsInRow;
};

} // namespace

TEST(KSIconListViewGridTests, MetricsFollowTheDeviceClassScreenHeightAndOrientation) {
    struct Case {
        const char* device;
        std::int64_t deviceClass;
        Size screen;
        // Page rows x columns in portrait and landscape.
        std::size_t pageRows, pageColumns, pageRowsLandscape, pageColumnsLandscape;
        // Dock columns and rows in landscape (portrait is always one row).
        std::size_t dockColumnsLandscape, dockRowsLandscape;
        std::size_t folderSide;
        double dockHeight;
        // Page insets in portrait: top, bottom, side.
        double top, bottom, side;
        // Folder page insets: top (= side), bottom.
        double folderTop, folderBottom;
    };
    // Both the class and the screen's height decide a row. Two phones of class 1 differ in
    // landscape: at 667 the dock is 4 columns by 1 row, at 736 it is 1 column by 4 rows. Class 5
    // gets the values of the 568 phone in spite of its taller screen. The insets are compared
    // exactly, so 80.0 / 3 stays a division; a rounded 26.67 would fail.
    const Case cases[] = {
        {"568 phone", 0, {320, 568}, 5, 4, 4, 5, 4, 1, 3, 96, 7, 3, 16, 26, 8},
        {"667 phone", 1, {375, 667}, 6, 4, 4, 6, 4, 1, 3, 96, 8, 13, 27, 26, 8},
        {"736 phone", 1, {414, 736}, 6, 4, 4, 6, 1, 4, 3, 96, 18, 12, 35, 80.0 / 3, 10},
        {"1024 tablet", 2, {768, 1024}, 5, 4, 4, 5, 6, 1, 4, 124, 68, 58, 82, 38, 15.5},
        {"1366 tablet", 2, {1024, 1366}, 5, 4, 4, 5, 6, 1, 4, 149, 70, 122, 102, 58.5, 36},
        {"other class", 5, {375, 812}, 5, 4, 4, 5, 4, 1, 3, 96, 7, 3, 16, 26, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        useDevice(c.deviceClass, c.screen, 2);
        EXPECT_EQ(KSIconListView::iconRowsForInterfaceOrientation(kPortrait), c.pageRows);
        EXPECT_EQ(KSIconListView::iconColumnsForInterfaceOrientation(kPortrait), c.pageColumns);
        EXPECT_EQ(KSIconListView::iconRowsForInterfaceOrientation(kLandscape), c.pageRowsLandscape);
        EXPECT_EQ(KSIconListView::iconColumnsForInterfaceOrientation(kLandscape), c.pageColumnsLandscape);
        EXPECT_EQ(KSDockIconListView::iconRowsForInterfaceOrientation(kPortrait), 1u);
        EXPECT_EQ(KSDockIconListView::iconColumnsForInterfaceOrientation(kLandscape), c.dockColumnsLandscape);
        EXPECT_EQ(KSDockIconListView::iconRowsForInterfaceOrientation(kLandscape), c.dockRowsLandscape);
        EXPECT_EQ(KSFolderIconListView::iconRowsForInterfaceOrientation(kLandscape), c.folderSide);
        EXPECT_EQ(KSFolderIconListView::iconColumnsForInterfaceOrientation(kPortrait), c.folderSide);
        EXPECT_EQ(KSDockIconListView::defaultHeight(), c.dockHeight);

        const auto page = listView<KSRootIconListView>(0, kPortrait, c.screen);
        EXPECT_EQ(page->topIconInset(), c.top);
        EXPECT_EQ(page->bottomIconInset(), c.bottom);
        EXPECT_EQ(page->sideIconInset(), c.side);
        EXPECT_EQ(page->maxIcons(), c.pageRows * c.pageColumns);

        const auto folder = listView<KSFolderIconListView>(0, kLandscape, {300, 300});
        EXPECT_EQ(folder->topIconInset(), c.folderTop);
        EXPECT_EQ(folder->sideIconInset(), c.folderTop);
        EXPECT_EQ(folder->bottomIconInset(), c.folderBottom);
        EXPECT_EQ(folder->maxIcons(), c.folderSide * c.folderSide);
        EXPECT_EQ(folder->iconLocation(), KSIconListLocation::FolderPage);
    }
}

TEST(KSIconListViewGridTests, DoubleHeightStatusBarShiftsPhonePageInsets) {
    useDevice(1, {375, 667}, 2);
    const auto page = listView<KSRootIconListView>(0, kPortrait, {375, 667});
    const auto dock = listView<KSDockIconListView>(0, kPortrait, {375, 96});
    EXPECT_EQ(page->topIconInset(), 8);
    EXPECT_EQ(page->bottomIconInset(), 13);
    const auto root = std::make_shared<StatusBarRoot>();
    // The page and the dock exist before the root does, and their insets still change below, so
    // insets are worked out at each call and not stored with the view.
    KSShellServices::current().homeScreen().setHomeScreenRootInterface(root);
    EXPECT_EQ(page->topIconInset(), 8) << "a single-height bar";
    // Half of the bar's extra 20 points goes to each end: the top inset grows from 8 to 18 and the
    // bottom one shrinks from 13 to 3. The room for icons keeps its height and moves down by 10.
    root->doubleHeight = true;
    EXPECT_EQ(page->topIconInset(), 18);
    EXPECT_EQ(page->bottomIconInset(), 3);
    EXPECT_EQ(dock->bottomIconInset(), 3) << "the dock takes the page's bottom inset";
    EXPECT_EQ(dock->topIconInset(), 14);
    // The root is registered with a shared service, so it is taken out again to keep later tests
    // from seeing its status bar. The checks above do not stop the test when they fail, so this
    // line is still reached.
    KSShellServices::current().homeScreen().setHomeScreenRootInterface(nullptr);
}

TEST(KSIconListViewGridTests, CoordinatesAndIndicesConvertBothWays) {
    useDevice(1, {375, 667}, 2);
    const auto page = listView<KSRootIconListView>(0, kPortrait, {375, 667}); // 6 x 4
    struct Case {
        KSIconCoordinate coordinate;
        std::size_t index;
    };
    // Rows and columns count from 1, and the index is (row - 1) * 4 + (column - 1) on this grid:
    // {2, 3} gives 4 + 2 = 6. A negative number counts back from the end, so {-1, -1} is row 6,
    // column 4 and gives 20 + 3 = 23. Row -6 is the first row, which puts -7 outside. Zero is
    // neither and has no index.
    const Case cases[] = {
        {{1, 1}, 0},
        {{2, 3}, 6},
        {{-1, -1}, 23},          // the last row and column
        {{-6, 1}, 0},            // counted from the end
        {{0, 2}, KSNotFound},    // no row
        {{2, 0}, KSNotFound},    // no column
        {{7, 1}, KSNotFound},    // below the grid
        {{1, 5}, KSNotFound},    // right of the grid
        {{-7, 1}, KSNotFound},   // above the grid
        {KSIconCoordinate::invalid(), KSNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coordinate.row) + "," + std::to_string(c.coordinate.col));
        EXPECT_EQ(page->indexForCoordinateForOrientation(c.coordinate, kPortrait), c.index);
    }
    EXPECT_EQ(page->iconCoordinateForIndexForOrientation(6, kPortrait), (KSIconCoordinate{2, 3}));
    // The same index lands elsewhere in landscape because a row then holds 6 icons, not 4: index 6
    // is the first one of the second row. The orientation passed in decides, not the one the page
    // was built with.
    EXPECT_EQ(page->iconCoordinateForIndexForOrientation(6, kLandscape), (KSIconCoordinate{2, 1}));
    EXPECT_EQ(page->iconCoordinateForIndexForOrientation(KSNotFound, kPortrait), KSIconCoordinate::invalid());
    EXPECT_EQ(KSIconCoordinate::invalid(), (KSIconCoordinate{kNotFound, kNotFound}));
}

TEST(KSIconListViewGridTests, PageIconsSitInsideTheInsetsAndHitTestBackToTheirSlot) {
    struct Case {
        const char* device;
        std::int64_t deviceClass;
        Size screen;
        double scale;
        TKInterfaceOrientation orientation;
    };
    const Case cases[] = {
        {"568 phone", 0, {320, 568}, 2, kPortrait},
        {"667 phone", 1, {375, 667}, 2, kPortrait},
        {"736 phone landscape", 1, {414, 736}, 3, kLandscape},
        {"1024 tablet", 2, {768, 1024}, 2, kPortrait},
        {"1366 tablet landscape", 2, {1024, 1366}, 2, kLandscape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        useDevice(c.deviceClass, c.screen, c.scale);
        // The table writes each screen in portrait, so the size of a landscape page has to be
        // asked for by orientation.
        const Size screen = KSMainScreenBoundsForOrientation(c.orientation).size;
        const auto page = listView<KSRootIconListView>(0, c.orientation, screen);
        const Size icon = KSIconView::defaultIconSize();
        const std::size_t rows = page->iconRowsForCurrentOrientation();
        const std::size_t columns = page->iconColumnsForCurrentOrientation();

        // The first icon sits at the insets, the last one ends at the far
        // insets, within the whole points the padding leaves over.
        EXPECT_EQ(page->originForIconAtIndex(0), (Point{page->sideIconInset(), page->topIconInset()}));
        const Point last = page->originForIconAtCoordinate({-1, -1});
        EXPECT_EQ(last, page->originForIconAtIndex(rows * columns - 1));
        EXPECT_NEAR(last.x + icon.width, screen.width - page->sideIconInset(), 1.0);
        EXPECT_NEAR(last.y + icon.height, screen.height - page->bottomIconInset(), 1.0);

        for (std::size_t index = 0; index < rows * columns; ++index) {
            const Point origin = page->originForIconAtIndex(index);
            // Flooring on the pixel grid must leave an origin as it was. At scale 2 an x of 27.5
            // passes, while 27.25 would come back as 27 and fail.
            EXPECT_EQ(origin.x, std::floor(origin.x * c.scale) / c.scale) << "whole pixels at " << index;
            EXPECT_EQ(page->indexAtPoint(center(origin)), index);
        }
        // Points beyond the grid fall to the nearest edge slot.
        EXPECT_EQ(page->indexAtPoint({-50, -50}), 0u);
        EXPECT_EQ(page->indexAtPoint({screen.width + 50, screen.height + 50}), rows * columns - 1);
    }
}

TEST(KSIconListViewGridTests, LeftoverPointsGoToTheMiddleGapsFirst) {
    // At scale 1 a pixel is a whole point, so the points left over by the padding can be counted
    // as 1, 2 and 3.
    useDevice(1, {375, 667}, 1);
    const double w = KSIconView::defaultIconSize().width;
    // Six icons with 10-point gaps and 3 points over: gaps 1, 2 and 3 get one each.
    const SpacedRow six(6, 6 * w + 5 * 10 + 3);
    EXPECT_EQ(six.horizontalIconPadding(), 10);
    // A bump is the sum of the widened gaps to the left of a column. Column 1 has only gap 0
    // before it and stays at 0, column 2 is past gap 1 and moves by 1, and columns 4 and 5 are
    // past all three.
    const double sixBumps[] = {0, 0, 1, 2, 3, 3};
    for (std::size_t column = 0; column < 6; ++column) {
        EXPECT_EQ(six.horizontalBumpForColumn(column), sixBumps[column]) << column;
    }
    // Five icons (4 gaps), 3 points over: an even gap count spreads an even
    // number, one pair around the middle.
    const SpacedRow five(5, 5 * w + 4 * 10 + 3);
    // The 43 points make four gaps of 10 with 3 over, of which only 2 are spread, to gaps 1 and 2.
    // So columns 3 and 4 both stand 2 points further right, and the third point is not used
    // between the icons.
    const double fiveBumps[] = {0, 0, 1, 2, 2};
    for (std::size_t column = 0; column < 5; ++column) {
        EXPECT_EQ(five.horizontalBumpForColumn(column), fiveBumps[column]) << column;
    }
    // As many points over as gaps would have widened the padding: none spread.
    const SpacedRow none(3, 3 * w + 2 * 10 + 1);
    EXPECT_EQ(none.horizontalBumpForColumn(2), 0);
}

TEST(KSIconListViewGridTests, SingleColumnAndSingleRowAnswerZeroEverywhere) {
    useDevice(1, {375, 667}, 2);
    // With one column there is no other slot to choose, so points on either side of the 100-point
    // row still answer 0.
    const SpacedRow column(1, 100);
    EXPECT_EQ(column.columnAtPoint({-10, 0}), 0u);
    EXPECT_EQ(column.columnAtPoint({500, 0}), 0u);
    const auto dock = std::make_shared<KSDockIconListView>(listOf(4), kPortrait);
    EXPECT_EQ(dock->rowAtPoint({10, -100}), 0u);
    EXPECT_EQ(dock->rowAtPoint({10, 500}), 0u);
}

TEST(KSIconListViewGridTests, SideDockOnTallPhonesInLandscape) {
    useDevice(1, {414, 736}, 3);
    const auto portrait = std::make_shared<KSDockIconListView>(listOf(4), kPortrait);
    EXPECT_EQ(portrait->frame().size, (Size{414, 96}));
    EXPECT_FALSE(portrait->isSideDock());
    EXPECT_EQ(portrait->rowAtPoint({10, 90}), 0u);
    EXPECT_EQ(portrait->topIconInset(), 16);
    EXPECT_EQ(portrait->iconLocation(), KSIconListLocation::Dock);

    const auto side = std::make_shared<KSDockIconListView>(listOf(4), kLandscape);
    // The side dock has the measures of the bottom one with the axes exchanged: 96 across and 414
    // down.
    side->setFrame({{0, 0}, {96, 414}});
    EXPECT_TRUE(side->isSideDock());
    EXPECT_EQ(side->iconColumnsForCurrentOrientation(), 1u);
    EXPECT_EQ(side->iconRowsForCurrentOrientation(), 4u);
    EXPECT_EQ(side->topIconInset(), 35);
    EXPECT_EQ(side->bottomIconInset(), 21);
    EXPECT_EQ(side->sideIconInset(), 16);
    EXPECT_EQ(side->columnAtPoint({90, 10}), 0u);
    // The side dock answers the grid's row.
    EXPECT_EQ(side->rowAtPoint({10, 400}), 3u);
    EXPECT_EQ(side->rowAtPoint({10, 0}), 0u);

    // A side dock of three centres them down its column and hit-tests them.
    const auto three = std::make_shared<KSDockIconListView>(listOf(3), kLandscape);
    three->setFrame({{0, 0}, {96, 414}});
    // Three icons leave one of the four slots empty. The column is moved down to share that space
    // between both ends, and the full dock above gives the places to measure the move from.
    EXPECT_GT(KSDockIconListViewTestApi::additionalVerticalInsetToCenterIcons(*three), 0);
    for (std::size_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const Point origin = three->originForIconAtIndex(index);
        EXPECT_EQ(origin.y, side->originForIconAtIndex(index).y +
                                KSDockIconListViewTestApi::additionalVerticalInsetToCenterIcons(*three));
        EXPECT_EQ(three->indexAtPoint(center(origin)), index);
    }
}

TEST(KSIconListViewGridTests, TheDocksLayerContentsChangeWithAnAnimationAPagesDoNot) {
    useDevice(1, {375, 667}, 2);
    const auto dock = std::make_shared<KSDockIconListView>(listOf(4), kPortrait);
    const auto page = listView<KSRootIconListView>(4, kPortrait, {375, 667});
    // Both layers get the same kind of change in the same block, so a difference in the result can
    // come only from the class of the view.
    TKView::animateWithDurationAnimations(1, [&] {
        dock->layer()->setContents(std::make_shared<Object>());
        page->layer()->setContents(std::make_shared<Object>());
    });
    EXPECT_NE(dock->layer()->animationForKey("contents"), nullptr);
    EXPECT_EQ(page->layer()->animationForKey("contents"), nullptr);
}

TEST(KSIconListViewGridTests, PartlyFilledDockCentresItsIconsAndHitTestsThem) {
    useDevice(1, {375, 667}, 2);
    const auto full = std::make_shared<KSDockIconListView>(listOf(4), kPortrait);
    EXPECT_EQ(KSDockIconListViewTestApi::additionalHorizontalInsetToCenterIcons(*full), 0);

    const auto three = std::make_shared<KSDockIconListView>(listOf(3), kPortrait);
    // One of four slots is empty, so the icons move right by half a slot, that is half of an icon
    // plus its padding, floored to whole points. A hit test has to take the same shift off again,
    // or it would look half a slot too far along.
    const double shift =
        std::floor((three->horizontalIconPadding() + KSIconView::defaultIconSize().width) / 2);
    EXPECT_GT(shift, 0);
    for (std::size_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const Point origin = three->originForIconAtIndex(index);
        EXPECT_EQ(origin.x, full->originForIconAtIndex(index).x + shift);
        EXPECT_EQ(three->indexAtPoint(center(origin)), index);
    }
}

// Right to left the first column is the rightmost; each icon's slot is the
// left-to-right slot mirrored across the page, and a touch finds it.
TEST(KSIconListViewGridTests, RightToLeftPagesMirrorTheirColumnsAndHitTestThem) {
    useDevice(1, {375, 667}, 2);
    const auto leftToRight = listView<KSRootIconListView>(0, kPortrait, {375, 667});
    const auto rightToLeft = listView<KSRootIconListView>(0, kPortrait, {375, 667});
    rightToLeft->setSemanticContentAttribute(TKSemanticContentAttribute::ForceRightToLeft);
    const std::size_t columns = rightToLeft->iconColumnsForCurrentOrientation();
    const std::size_t rows = rightToLeft->iconRowsForCurrentOrientation();
    const double width = KSIconView::defaultIconSize().width;
    for (std::size_t index = 0; index < rows * columns; ++index) {
        SCOPED_TRACE(index);
        // The row stays and the column is counted from the other end. For index 5 with 4 columns
        // the row starts at 4 and the column is 1, so the slot is 4 + (3 - 1) = 6.
        const Point mirrored = leftToRight->originForIconAtIndex(index - index % columns + (columns - 1 - index % columns));
        const Point origin = rightToLeft->originForIconAtIndex(index);
        EXPECT_EQ(origin, mirrored);
        // Measured on screen, the two centres lie at equal distances from the page's edges. The
        // point of tolerance covers whole points that the padding leaves over.
        EXPECT_NEAR(origin.x + width / 2, 375 - (leftToRight->originForIconAtIndex(index).x + width / 2), 1.0);
        EXPECT_EQ(rightToLeft->indexAtPoint(center(origin)), index);
    }
    EXPECT_EQ(rightToLeft->columnAtPoint({-50, 10}), columns - 1) << "left of every column: the last";
    EXPECT_EQ(rightToLeft->columnAtPoint({425, 10}), 0u) << "right of every column: the first";
}

// A right-to-left dock centres a partly filled row leftward, and a side
// dock's column upward with its first icon at the bottom; touches find them.
TEST(KSIconListViewGridTests, RightToLeftDocksMirrorTheirCentringAndHitTestTheirIcons) {
    useDevice(1, {414, 736}, 3);
    struct Case {
        const char* name;
        TKInterfaceOrientation orientation;
        Size size;
    };
    for (const Case& c : {Case{"bottom dock", kPortrait, {414, 96}}, Case{"side dock", kLandscape, {96, 414}}}) {
        SCOPED_TRACE(c.name);
        const auto full = std::make_shared<KSDockIconListView>(listOf(4), c.orientation);
        const auto three = std::make_shared<KSDockIconListView>(listOf(3), c.orientation);
        // Both docks are mirrored, so the full one gives the right-to-left slots and the
        // difference between the two is the centring alone.
        for (const auto& dock : {full, three}) {
            dock->setFrame({{0, 0}, c.size});
            dock->setSemanticContentAttribute(TKSemanticContentAttribute::ForceRightToLeft);
        }
        const bool side = three->isSideDock();
        const double across = KSDockIconListViewTestApi::additionalHorizontalInsetToCenterIcons(*three);
        const double down = KSDockIconListViewTestApi::additionalVerticalInsetToCenterIcons(*three);
        // Only the inset that runs along the dock has to be above 0. Without this check the
        // comparisons below would also pass for a dock that did no centring at all.
        EXPECT_GT(side ? down : across, 0);
        for (std::size_t index = 0; index < 3; ++index) {
            SCOPED_TRACE(index);
            const Point origin = three->originForIconAtIndex(index);
            // Left to right the centring inset is added to the slot's origin; here it is
            // subtracted, since the row begins at the right and the side dock's column at the
            // bottom.
            EXPECT_EQ(origin.x, full->originForIconAtIndex(index).x - across);
            EXPECT_EQ(origin.y, full->originForIconAtIndex(index).y - down);
            EXPECT_EQ(three->indexAtPoint(center(origin)), index);
        }
        const Point first = full->originForIconAtIndex(0);
        const Point second = full->originForIconAtIndex(1);
        if (side) {
            EXPECT_GT(first.y, second.y) << "the first icon at the bottom";
        } else {
            EXPECT_GT(first.x, second.x) << "the first icon on the right";
        }
    }
}

TEST(KSIconListViewGridTests, TabletDockSideInsetFollowsItsIconCount) {
    struct Case {
        Size screen;
        TKInterfaceOrientation orientation;
        std::size_t icons;
        double side;
    };
    // The inset depends on the icon count as well as the screen: on the 1024 tablet in portrait, 6
    // icons leave 46 points at each side and 5 leave 82.
    const Case cases[] = {
        {{768, 1024}, kPortrait, 6, 46},   {{1024, 1366}, kPortrait, 6, 66},  {{768, 1024}, kPortrait, 5, 82},
        {{1024, 1366}, kLandscape, 5, 129}, {{1024, 1366}, kLandscape, 6, 151}, {{768, 1024}, kLandscape, 6, 82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.height) + " " + std::to_string(c.icons));
        useDevice(2, c.screen, 2);
        const auto dock = std::make_shared<KSDockIconListView>(listOf(c.icons), c.orientation);
        EXPECT_EQ(dock->sideIconInset(), c.side);
        // Tablet docks are spaced for at least the page's columns.
        EXPECT_EQ(dock->iconsInRowForSpacingCalculation(),
                  std::max(c.icons, KSIconListView::iconColumnsForInterfaceOrientation(c.orientation)));
    }
}

TEST(KSIconListViewGridTests, HitTestsAnswerTheIconUnderThePointAlsoInAReversedList) {
    useDevice(1, {375, 667}, 2);
    const auto page = listView<KSRootIconListView>(3, kPortrait, {375, 667});
    const auto icons = page->icons();
    ASSERT_EQ(icons.size(), 3u);
    struct Case {
        bool reversed;
        std::size_t slot;
        std::size_t index;
        bool hasIcon;
    };
    // In the plain list the index is the slot, even for slot 3, which holds no icon yet. Reversed,
    // three icons run as 2, 1, 0, so slot 0 gives 2 and slot 2 gives 0. Slot 3 lies just past them
    // and still answers index 0 with its icon, while slot 5 is too far and gives no index.
    const Case cases[] = {
        {false, 0, 0, true}, {false, 2, 2, true}, {false, 3, 3, false},
        // Reversed, the first slot shows the last icon and the slot after the
        // icons is the one before the first.
        {true, 0, 2, true},  {true, 2, 0, true},  {true, 3, 0, true},  {true, 5, KSNotFound, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + (c.reversed ? " reversed" : ""));
        page->setLayoutReversed(c.reversed);
        // The value 99 is no expected answer, so an index that the call left unwritten would show
        // up as a failure.
        std::size_t index = 99;
        const auto icon = page->iconAtPointIndex(center(page->originForIconAtIndex(c.slot)), &index);
        EXPECT_EQ(index, c.index);
        // The flag is tested before the list is read, as an index of 3 or KSNotFound lies outside
        // the three icons.
        EXPECT_EQ(icon, c.hasIcon ? icons[c.index] : nullptr);
    }
    // A grabbed icon from elsewhere counts one more slot.
    std::size_t index = 99;
    const auto grabbed = std::make_shared<KSLeafIcon>("com.example.grabbed", "com.example.grabbed");
    // The page is still reversed from the last case. With the grabbed icon the slots count as 4,
    // so the first one answers 4 - 1 - 0 = 3, where the table above has 2 for the same point.
    page->iconAtPointIndex(center(page->originForIconAtIndex(0)), &index, grabbed.get());
    EXPECT_EQ(index, 3u);
}

TEST(KSIconListViewGridTests, IconsOutsideTheListAndASecondBouncedIconAreLogged) {
    useDevice(1, {375, 667}, 2);
    const auto page = listView<KSRootIconListView>(2, kPortrait, {375, 667});
    const auto sink = LogCapture::begin();
    const auto stranger = std::make_shared<KSLeafIcon>("com.example.stranger", "com.example.stranger");
    EXPECT_EQ(page->originForIcon(stranger.get()), (Point{0, 0}));
    // An icon that is in the list must not add to the log, which the count of one record after
    // both calls confirms.
    EXPECT_EQ(page->originForIcon(page->icons()[1].get()), page->originForIconAtIndex(1));
    EXPECT_EQ(sink->recordsContaining("Can't return an origin for icon not in this list").size(), 1u);

    page->setBouncedIcon(page->icons()[0]);
    // Setting the same icon twice is allowed and leaves no record. A different icon is logged but
    // still takes the place of the old one, as the check on bouncedIcon shows.
    page->setBouncedIcon(page->icons()[0]);
    EXPECT_TRUE(sink->recordsContaining("already had a bounced icon").empty());
    page->setBouncedIcon(stranger);
    EXPECT_EQ(page->bouncedIcon(), stranger);
    EXPECT_EQ(sink->recordsContaining("Bounced an icon on a list that already had a bounced icon. Please report this")
                  .size(),
              1u);
    LogCapture::end();
}

TEST(KSIconListViewGridTests, FreeSlotsComeFromTheModelAndAFullListOffersItsLastSlot) {
    useDevice(1, {375, 667}, 2);
    // The second argument makes the model's capacity that of a phone's dock. Under the default of
    // 24, four icons would leave the model room and the full dock below would not be full.
    const auto dock = std::make_shared<KSDockIconListView>(listOf(2, 4), kPortrait);
    EXPECT_FALSE(dock->isFull());
    EXPECT_EQ(dock->firstFreeSlotOrLastSlotIndex(), 2u);
    const auto full = std::make_shared<KSDockIconListView>(listOf(4, 4), kPortrait);
    EXPECT_TRUE(full->isFull());
    EXPECT_EQ(full->firstFreeSlotIndex(), KSNotFound);
    // With no free slot the answer falls back from KSNotFound to the last slot of four, index 3,
    // so a caller of this method gets a usable index even from a full list.
    EXPECT_EQ(full->firstFreeSlotOrLastSlotIndex(), 3u);
}

TEST(KSIconListViewGridTests, TheFocusGuidesStartOffAndLieBeyondTheCornersOfThePageItsContainerCoversIt) {
    useDevice(1, {375, 667}, 2);
    // Built without a frame on purpose: the guides exist and are switched off before the page has
    // a size.
    const auto page = std::make_shared<KSRootIconListView>(listOf(3), kPortrait);
    const auto& next = page->nextIconFocusGuide();
    const auto& previous = page->previousIconFocusGuide();
    const auto& container = page->pageContainerGuide();
    EXPECT_EQ(page->layoutGuides(), (std::vector<std::shared_ptr<TKLayoutGuide>>{next, previous, container}));
    for (const auto heading : {TKFocusHeading::Up, TKFocusHeading::Down, TKFocusHeading::Left,
                               TKFocusHeading::Right, TKFocusHeading::Next, TKFocusHeading::Previous})
        EXPECT_FALSE(KSIconListViewTestApi::allowsFocusToLeaveViaHeading(*page, heading))
            << "the focus leaves only through the guides";
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_EQ(next->preferredFocusedView(), nullptr);

    // The same three guides are read again after each new frame, so they have to follow the page's
    // size without being made anew.
    page->setFrame({{0, 0}, {375, 667}});
    EXPECT_EQ(container->layoutFrame(), Rect::make(0, 0, 375, 667));
    // The next guide is a single point in size, 500 points below the page and just right of it:
    // 667 + 500 = 1167. For the smaller page further down, 480 + 500 gives 980.
    EXPECT_EQ(next->layoutFrame(), Rect::make(375, 1167, 1, 1)) << "past the bottom right corner";
    EXPECT_EQ(previous->layoutFrame(), Rect::make(0, -500, 1, 1)) << "above the top left corner";
    // Only the origin changes here, so a guide that followed the page's place in its parent would
    // move to x = 750 and fail.
    page->setFrame({{375, 0}, {375, 667}});
    EXPECT_EQ(next->layoutFrame(), Rect::make(375, 1167, 1, 1)) << "in the page's own space";
    page->setFrame({{0, 0}, {320, 480}});
    EXPECT_EQ(container->layoutFrame(), Rect::make(0, 0, 320, 480));
    EXPECT_EQ(next->layoutFrame(), Rect::make(320, 980, 1, 1));
}
