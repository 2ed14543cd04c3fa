/*
 * Drives a focus system the way a knob, nudges and a select button would, and checks which view
 * ends up focused. The fixture shows a window with a grid of tiles, but the focus system stays
 * idle until a test calls setFocusWindow and then lets an update happen. From there
 * moveFocusInHeading walks the items, its return value telling whether the move was taken, and the
 * tiles and the root controller keep a log of the focus changes they are told about. The later
 * tests add guides, a paging scroll view and containers, which redirect a move or confine it.
 */
#include "toolkit/TKFocusSystem.h"

#include "dispatch/RunLoop.h"
#include "toolkit/TKFocusContainerGuide.h"
#include "toolkit/TKFocusGuide.h"
#include "toolkit/TKLinearFocusOrdering.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A square that takes focus while `focusable` and records what it hears.
class Tile final : public TKView, public TKFocusItem {
public:
    using TKView::TKView;
    // Reads the flag at the time of the call, so a test can flip it between two moves and the next
    // move or update acts on the new value without being told.
    bool canBecomeFocused() const override { return focusable; }
    // Entries follow the order of the calls: true when the focus arrives, false when it goes. A
    // tile that was visited and left therefore holds {true, false}.
    void didUpdateFocus(bool focused) override { heard.push_back(focused); }
    bool selectFocusedItem() override {
        ++selections;
        return true;
    }
    bool focusable = true;
    std::vector<bool> heard;
    int selections = 0;
};

// A window's root view controller that prefers one of the tiles and records
// where the focus went.
class PreferringController final : public TKViewController, public TKFocusEnvironment {
public:
    // Stays null until a test sets it, which expresses no preference. It is read at update time,
    // so changing it moves nothing by itself.
    std::shared_ptr<TKView> preferredFocusedView() const override { return preferred; }
    void didUpdateFocusToView(const std::shared_ptr<TKView>& view) override { heard.push_back(view); }
    std::shared_ptr<TKView> preferred;
    std::vector<std::shared_ptr<TKView>> heard;
};

// A view that is a focus container over its bounds, which the focus leaves
// only by the headings in `leaves`.
class Keeper final : public TKView, public TKFocusContainerOwner {
public:
    using TKView::TKView;
    // An empty list refuses every heading, so a new Keeper holds the focus completely.
    bool _allowsFocusToLeaveViaHeading(TKFocusHeading heading) const override {
        return std::find(leaves.begin(), leaves.end(), heading) != leaves.end();
    }
    std::vector<TKFocusHeading> leaves;
};

// A car-sized window with a grid of two rows of three tiles.
class TKFocusSystemTests : public ::testing::Test {
protected:
    void SetUp() override {
        screen = TKScreen::withSizeScaleIdiom({800, 480}, 2, TKUserInterfaceIdiom::Unspecified);
        window = std::make_shared<TKWindow>(Rect::make(0, 0, 800, 480));
        window->setHidden(false);
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                // A tile's index is 3 * row + column. tiles[4] is row 1, column 1, with its origin
                // at (300, 260) and 100 points on a side, and tiles[2] starts at (500, 60). The
                // guides and containers in the tests below are placed against these numbers.
                auto tile = std::make_shared<Tile>(Rect::make(100 + 200 * column, 60 + 200 * row, 100, 100));
                window->addSubview(tile);
                tiles.push_back(tile);
            }
        }
        // No window is attached here. Each test calls setFocusWindow itself, after it has arranged
        // its views, so the first update sees the finished layout.
        focus = TKFocusSystem::focusSystemForScreen(screen);
    }

    std::shared_ptr<TKScreen> screen;
    std::shared_ptr<TKWindow> window;
    std::vector<std::shared_ptr<Tile>> tiles;
    std::shared_ptr<TKFocusSystem> focus;
};

} // namespace

TEST_F(TKFocusSystemTests, AFocusWindowGivesTheFocusToItsFirstItemAndTheKnobTurnsThroughThemInReadingOrder) {
    EXPECT_EQ(TKFocusSystem::focusSystemForScreen(screen), focus) << "one per screen";
    focus->requestFocusUpdate();
    EXPECT_EQ(focus->focusedView(), nullptr) << "no window, no focus";

    focus->setFocusWindow(window);
    EXPECT_EQ(focus->focusedView(), nullptr) << "the update is deferred";
    // setFocusWindow only schedules the update. Running the loop until it is idle delivers it,
    // whereas other tests force it at once through updateFocusIfNeeded or requestFocusUpdate.
    RunLoop::runUntilIdle();
    ASSERT_EQ(focus->focusedView(), tiles[0]) << "to the main queue's next turn";
    EXPECT_EQ(tiles[0]->heard, std::vector<bool>{true});
    // Five turns from tiles[0] end at tiles[5]. A sixth is refused, as there is no wrapping back
    // to the first item.
    for (int step = 1; step < 6; ++step)
        EXPECT_TRUE(focus->moveFocusInHeading(TKFocusHeading::Next));
    EXPECT_EQ(focus->focusedView(), tiles[5]) << "along the first row, then the second";
    EXPECT_FALSE(focus->moveFocusInHeading(TKFocusHeading::Next)) << "the knob stops at the last item";
    EXPECT_TRUE(focus->moveFocusInHeading(TKFocusHeading::Previous));
    EXPECT_EQ(focus->focusedView(), tiles[4]);
    // One gain and one loss: the refused turn in between left the focus in place and told the tile
    // nothing.
    EXPECT_EQ(tiles[5]->heard, (std::vector<bool>{true, false}));
}

// A window whose items read against its knob: the rotation runs backwards
// through the reading order, and the nudges are the same.
class ReversingWindow final : public TKWindow, public TKLinearFocusOrdering {
public:
    using TKWindow::TKWindow;
    bool _reversesLinearFocusWrapping() const override { return true; }
};

TEST_F(TKFocusSystemTests, InAWindowThatReversesItsLinearFocusTheKnobTurnsAgainstTheReadingOrder) {
    const auto reversing = std::make_shared<ReversingWindow>(Rect::make(0, 0, 800, 480));
    reversing->setHidden(false);
    std::vector<std::shared_ptr<Tile>> row;
    for (int column = 0; column < 3; ++column) {
        row.push_back(std::make_shared<Tile>(Rect::make(100 + 200 * column, 60, 100, 100)));
        reversing->addSubview(row.back());
    }
    focus->setFocusWindow(reversing);
    focus->updateFocusIfNeeded();
    // Reversing affects the knob, not the starting place: the first focus still goes to the
    // leftmost tile.
    ASSERT_EQ(focus->focusedView(), row[0]);
    EXPECT_FALSE(focus->moveFocusInHeading(TKFocusHeading::Next)) << "the first item is the knob's last";
    EXPECT_TRUE(focus->moveFocusInHeading(TKFocusHeading::Previous));
    EXPECT_EQ(focus->focusedView(), row[1]);
    EXPECT_TRUE(focus->moveFocusInHeading(TKFocusHeading::Next));
    EXPECT_EQ(focus->focusedView(), row[0]);
    // Right is a nudge by position, so it goes from row[0] to row[1] although Next was refused
    // from that same tile.
    EXPECT_TRUE(focus->moveFocusInHeading(TKFocusHeading::Right));
    EXPECT_EQ(focus->focusedView(), row[1]);
}

TEST_F(TKFocusSystemTests, NudgesGoToTheNearestItemThatWayAndSkipItemsThatCannotTakeFocus) {
    focus->setFocusWindow(window);
    // Needs no turn of the run loop: the focus has landed on tiles[0] by the time this returns,
    // which the move down relies on.
    focus->requestFocusUpdate();
    EXPECT_TRUE(focus->moveFocusInHeading(TKFocusHeading::Down));
    EXPECT_EQ(focus->focusedView(), tiles[3]);
    EXPECT_FALSE(focus->moveFocusInHeading(TKFocusHeading::Left)) << "nothing left of the first column";
    // tiles[4] lies between tiles[3] and tiles[5] in the lower row, so the nudge to the right has
    // to look beyond its nearest neighbour instead of giving up.
    tiles[4]->focusable = false;
    EXPECT_TRUE(focus->moveFocusInHeading(TKFocusHeading::Right));
    EXPECT_EQ(focus->focusedView(), tiles[5]) << "past the one that takes no focus";
    EXPECT_TRUE(focus->moveFocusInHeading(TKFocusHeading::Up));
    EXPECT_EQ(focus->focusedView(), tiles[2]);
}

TEST_F(TKFocusSystemTests, AFocusedItemThatGoesAwayHandsTheFocusOnAtTheNextUpdateAndSelectReachesTheFocus) {
    focus->setFocusWindow(window);
    focus->requestFocusUpdate();
    EXPECT_TRUE(focus->selectFocusedItem());
    EXPECT_EQ(tiles[0]->selections, 1);

    // Hiding the view does not notify the focus system at once. The focus is re-examined at an
    // update, which finds tiles[0] unfit and takes the first remaining item in reading order.
    tiles[0]->setHidden(true);
    EXPECT_EQ(focus->focusedView(), tiles[0]) << "kept until the next update";
    focus->requestFocusUpdate();
    EXPECT_EQ(focus->focusedView(), tiles[1]);

    // With the window taken away, the update clears the focus, tells tiles[1] that it lost it, and
    // leaves a select with nobody to receive it.
    focus->setFocusWindow(nullptr);
    focus->updateFocusIfNeeded();
    EXPECT_EQ(focus->focusedView(), nullptr);
    EXPECT_FALSE(focus->selectFocusedItem());
    EXPECT_EQ(tiles[1]->heard, (std::vector<bool>{true, false}));
}

TEST_F(TKFocusSystemTests, TheRootViewControllersPreferredViewTakesTheFocusWhenItMustMoveOrIsAskedTo) {
    const auto controller = std::make_shared<PreferringController>();
    window->setRootViewController(controller);
    for (const auto& tile : tiles)
        window->addSubview(tile);
    controller->preferred = tiles[4];
    focus->setFocusWindow(window);
    focus->updateFocusIfNeeded();
    EXPECT_EQ(focus->focusedView(), tiles[4]) << "the first focus goes to the preferred view";
    EXPECT_EQ(controller->heard, (std::vector<std::shared_ptr<TKView>>{tiles[4]}));

    // A plain update keeps a focus that can stay; an update to the preferred view moves it.
    EXPECT_TRUE(focus->moveFocusInHeading(TKFocusHeading::Next));
    // The focus is on tiles[5] now, which can still hold it, so the new preference has no effect
    // until an update to the preferred view is asked for.
    controller->preferred = tiles[1];
    focus->requestFocusUpdate();
    EXPECT_EQ(focus->focusedView(), tiles[5]);
    focus->setNeedsFocusUpdateToPreferredView();
    RunLoop::runUntilIdle();
    EXPECT_EQ(focus->focusedView(), tiles[1]);

    // A preferred view that cannot take the focus leaves it to the reading order.
    tiles[1]->focusable = false;
    // The focus must leave tiles[1], which no longer takes it, and the preferred tiles[2] refuses
    // too. The choice falls back to the start of the reading order, tiles[0], not to a neighbour
    // of the old focus.
    controller->preferred = tiles[2];
    tiles[2]->focusable = false;
    focus->requestFocusUpdate();
    EXPECT_EQ(focus->focusedView(), tiles[0]);
}

// A guide beyond the last tile hands the focus to a tile off the window,
// which no movement reaches otherwise; a guide that is disabled, empty or
// whose view cannot take the focus is passed over.
TEST_F(TKFocusSystemTests, AFocusGuideHandsTheFocusToItsPreferredViewAndOneThatCannotIsPassedOver) {
    const auto beyond = std::make_shared<Tile>(Rect::make(900, 60, 100, 100));
    window->addSubview(beyond);
    const auto guide = std::make_shared<TKFocusGuide>();
    // Inside the 800 by 480 window, but below and to the right of tiles[5], which ends at (600,
    // 360). That puts the guide after the last tile in reading order, so a Next from there is the
    // move that meets it.
    guide->setLayoutFrame(Rect::make(790, 470, 1, 1));
    window->addLayoutGuide(guide);
    EXPECT_EQ(guide->owningView(), window.get());
    focus->setFocusWindow(window);
    focus->requestFocusUpdate();
    // The window is 800 wide and the extra tile starts at x 900. Nor does the guide add to the
    // count, since it is a way through and not an item.
    EXPECT_EQ(focus->focusableViews().size(), 6u) << "the tile off the window is not among them";

    const auto untouchable = std::make_shared<Tile>(Rect::make(900, 260, 100, 100));
    untouchable->focusable = false;
    window->addSubview(untouchable);
    struct Case {
        const char* name;
        bool enabled;
        std::vector<std::shared_ptr<TKView>> environments;
    };
    for (const auto& [name, enabled, environments] : std::vector<Case>{
             {"disabled", false, {beyond}},
             {"empty", true, {}},
             {"its view takes no focus", true, {untouchable}},
         }) {
        guide->setEnabled(enabled);
        guide->setPreferredFocusEnvironments(environments);
        focus->requestFocusUpdate();
        // Turns the knob until a move is refused. The first case walks there from tiles[0], while
        // the later ones already stand on tiles[5] and are refused at once. Were the guide to hand
        // the focus over, it would end somewhere other than tiles[5].
        while (focus->moveFocusInHeading(TKFocusHeading::Next)) {
        }
        EXPECT_EQ(focus->focusedView(), tiles[5]) << name;
    }

    guide->setEnabled(true);
    guide->setPreferredFocusEnvironments({untouchable, beyond});
    // The getter reports the first entry even though that view cannot take the focus. Skipping
    // unfit entries happens during the move, which goes on to the second.
    EXPECT_EQ(guide->preferredFocusedView(), untouchable);
    EXPECT_TRUE(focus->moveFocusInHeading(TKFocusHeading::Next));
    EXPECT_EQ(focus->focusedView(), beyond) << "the first environment that can take the focus";

    // Setting a null view empties the list of environments rather than storing a null entry in it.
    guide->setPreferredFocusedView(nullptr);
    EXPECT_TRUE(guide->preferredFocusEnvironments().empty());
    window->removeLayoutGuide(guide);
    EXPECT_EQ(guide->owningView(), nullptr);
    EXPECT_TRUE(window->layoutGuides().empty());
}

// Two pages of a paging scroll view: the first page's guide beyond its last
// tile hands the focus to the second page's first tile, which scrolls into view.
TEST_F(TKFocusSystemTests, FocusHandedIntoAScrollViewScrollsItToThePageThatShowsIt) {
    // The tiles are detached from the window first, because they are shared out between the two
    // pages below and keep their frames there.
    for (const auto& tile : tiles)
        tile->removeFromSuperview();
    const auto pages = std::make_shared<TKScrollView>(Rect::make(0, 0, 800, 480));
    pages->setPagingEnabled(true);
    pages->setContentSize({1600, 480});
    window->addSubview(pages);
    const auto first = std::make_shared<TKView>(Rect::make(0, 0, 800, 480));
    const auto second = std::make_shared<TKView>(Rect::make(800, 0, 800, 480));
    pages->addSubview(first);
    pages->addSubview(second);
    // Frames now count from the page's origin. tiles[3] at (100, 260) in the second page, which
    // starts at x 800, lies at (900, 260) in the content and is off the window until the scroll
    // view turns the page.
    for (std::size_t index = 0; index < tiles.size(); ++index)
        (index < 3 ? first : second)->addSubview(tiles[index]);
    const auto next = std::make_shared<TKFocusGuide>();
    // This position is outside the first page, yet the guide works while that page is showing. Its
    // place after tiles[2] in reading order is what matters here.
    next->setLayoutFrame(Rect::make(800, 980, 1, 1));
    next->setPreferredFocusedView(tiles[3]);
    first->addLayoutGuide(next);
    const auto previous = std::make_shared<TKFocusGuide>();
    // Above the second page's tiles, so once that page is showing a Previous from tiles[3] meets
    // this guide first.
    previous->setLayoutFrame(Rect::make(0, -500, 1, 1));
    previous->setPreferredFocusedView(tiles[2]);
    second->addLayoutGuide(previous);

    focus->setFocusWindow(window);
    focus->requestFocusUpdate();
    EXPECT_TRUE(focus->moveFocusInHeading(TKFocusHeading::Next));
    EXPECT_TRUE(focus->moveFocusInHeading(TKFocusHeading::Next));
    ASSERT_EQ(focus->focusedView(), tiles[2])
        << "the second page's guide is off the window, so it counts for nothing";
    EXPECT_TRUE(focus->moveFocusInHeading(TKFocusHeading::Next));
    EXPECT_EQ(focus->focusedView(), tiles[3]);
    // The focus moves at once but the scrolling takes time, so the clock is advanced before the
    // offset is read. The page is 800 wide, hence an offset of 800 for the second one.
    RunLoop::advance(1);
    EXPECT_EQ(pages->contentOffset(), (Point{800, 0}));

    EXPECT_TRUE(focus->moveFocusInHeading(TKFocusHeading::Previous));
    EXPECT_EQ(focus->focusedView(), tiles[2]) << "through the second page's guide before its first tile";
    RunLoop::advance(1);
    EXPECT_EQ(pages->contentOffset(), (Point{0, 0}));
}

// The left two columns lie in a container that keeps the focus in: moves stay
// among its tiles or go through its own guide; the third column is reached
// only by a heading the container lets the focus leave by.
TEST_F(TKFocusSystemTests, AFocusContainerKeepsTheFocusInButForItsOwnGuidesAndTheHeadingsItLetsItLeaveBy) {
    const auto controller = std::make_shared<PreferringController>();
    window->setRootViewController(controller);
    // 400 points wide, so it covers the columns at x 100 and 300 but not tiles[2] and tiles[5] at
    // x 500, which stay direct subviews of the window.
    const auto page = std::make_shared<Keeper>(Rect::make(0, 0, 400, 480));
    window->addSubview(page);
    for (const auto& tile : {tiles[0], tiles[1], tiles[3], tiles[4]})
        page->addSubview(tile);
    const auto container = std::make_shared<TKFocusContainerGuide>();
    container->setLayoutFrame(page->bounds());
    page->addLayoutGuide(container);
    const auto beyond = std::make_shared<TKFocusGuide>();
    // Below and to the right of tiles[4], which ends at (400, 360), so it comes after that tile in
    // reading order. It belongs to the page, and that ownership is what lets it lead out of the
    // container.
    beyond->setLayoutFrame(Rect::make(400, 460, 1, 1));
    beyond->setPreferredFocusedView(tiles[5]);
    page->addLayoutGuide(beyond);
    const auto windowGuide = std::make_shared<TKFocusGuide>();
    // Lies within the page's area and over tiles[1], but belongs to the window. A container that
    // looked at position instead of ownership would let the focus escape through it to tiles[2].
    windowGuide->setLayoutFrame(Rect::make(380, 100, 1, 1));
    windowGuide->setPreferredFocusedView(tiles[2]);
    window->addLayoutGuide(windowGuide);
    focus->setFocusWindow(window);

    struct Case {
        const char* name;
        std::size_t from;
        TKFocusHeading heading;
        std::vector<TKFocusHeading> leaves;
        std::shared_ptr<TKView> to; // none: the move is refused
    };
    for (const auto& [name, from, heading, leaves, to] : std::vector<Case>{
             {"inside the container", 0, TKFocusHeading::Next, {}, tiles[1]},
             {"past the tile outside, to the next inside", 1, TKFocusHeading::Next, {}, tiles[3]},
             {"onto its own guide", 4, TKFocusHeading::Next, {}, tiles[5]},
             {"refused to leave, the window's guide is no way out", 1, TKFocusHeading::Right, {}, nullptr},
             {"let leave that way", 1, TKFocusHeading::Right, {TKFocusHeading::Right}, tiles[2]},
             {"let leave only another way", 1, TKFocusHeading::Next, {TKFocusHeading::Right}, tiles[3]},
         }) {
        // Places the focus afresh for each case. The update to the preferred view is needed
        // because a plain one would keep the focus where the previous case left it.
        page->leaves = leaves;
        controller->preferred = tiles[from];
        focus->setNeedsFocusUpdateToPreferredView();
        focus->updateFocusIfNeeded();
        ASSERT_EQ(focus->focusedView(), tiles[from]) << name;
        EXPECT_EQ(focus->moveFocusInHeading(heading), to != nullptr) << name;
        // A refused move must leave the focus where it started, as with Right from tiles[1] when
        // nothing is in the list of headings.
        EXPECT_EQ(focus->focusedView(), to ? to : tiles[from]) << name;
    }

    const auto open = std::make_shared<TKView>(Rect::make(400, 0, 400, 480));
    window->addSubview(open);
    // The frame is relative to the new parent at x 400, so x 100 keeps the tile at 500 in the
    // window.
    tiles[2]->setFrame(Rect::make(100, 60, 100, 100));
    open->addSubview(tiles[2]);
    const auto openContainer = std::make_shared<TKFocusContainerGuide>();
    openContainer->setLayoutFrame(open->bounds());
    open->addLayoutGuide(openContainer);
    controller->preferred = tiles[2];
    focus->setNeedsFocusUpdateToPreferredView();
    focus->updateFocusIfNeeded();
    // The page's list still holds just Right from the last case, and yet Previous gets in: the
    // list restricts leaving the page, not entering it.
    EXPECT_TRUE(focus->moveFocusInHeading(TKFocusHeading::Previous));
    EXPECT_EQ(focus->focusedView(), tiles[1]) << "a container whose view does not keep the focus lets it go";
}
