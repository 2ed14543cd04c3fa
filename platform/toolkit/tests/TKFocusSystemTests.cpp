#include "toolkit/TKFocusSystem.h"

#include "dispatch/RunLoop.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A square that takes focus while `focusable` and records what it hears.
class Tile final : public TKView, public TKFocusItem {
public:
    using TKView::TKView;
    bool canBecomeFocused() const override { return focusable; }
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
    std::shared_ptr<TKView> preferredFocusedView() const override { return preferred; }
    void didUpdateFocusToView(const std::shared_ptr<TKView>& view) override { heard.push_back(view); }
    std::shared_ptr<TKView> preferred;
    std::vector<std::shared_ptr<TKView>> heard;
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
                auto tile = std::make_shared<Tile>(Rect::make(100 + 200 * column, 60 + 200 * row, 100, 100));
                window->addSubview(tile);
                tiles.push_back(tile);
            }
        }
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
    RunLoop::runUntilIdle();
    ASSERT_EQ(focus->focusedView(), tiles[0]) << "to the main queue's next turn";
    EXPECT_EQ(tiles[0]->heard, std::vector<bool>{true});
    for (int step = 1; step < 6; ++step)
        EXPECT_TRUE(focus->moveFocusInHeading(TKFocusHeading::Next));
    EXPECT_EQ(focus->focusedView(), tiles[5]) << "along the first row, then the second";
    EXPECT_FALSE(focus->moveFocusInHeading(TKFocusHeading::Next)) << "the knob stops at the last item";
    EXPECT_TRUE(focus->moveFocusInHeading(TKFocusHeading::Previous));
    EXPECT_EQ(focus->focusedView(), tiles[4]);
    EXPECT_EQ(tiles[5]->heard, (std::vector<bool>{true, false}));
}

TEST_F(TKFocusSystemTests, NudgesGoToTheNearestItemThatWayAndSkipItemsThatCannotTakeFocus) {
    focus->setFocusWindow(window);
    focus->requestFocusUpdate();
    EXPECT_TRUE(focus->moveFocusInHeading(TKFocusHeading::Down));
    EXPECT_EQ(focus->focusedView(), tiles[3]);
    EXPECT_FALSE(focus->moveFocusInHeading(TKFocusHeading::Left)) << "nothing left of the first column";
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

    tiles[0]->setHidden(true);
    EXPECT_EQ(focus->focusedView(), tiles[0]) << "kept until the next update";
    focus->requestFocusUpdate();
    EXPECT_EQ(focus->focusedView(), tiles[1]);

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
    controller->preferred = tiles[1];
    focus->requestFocusUpdate();
    EXPECT_EQ(focus->focusedView(), tiles[5]);
    focus->setNeedsFocusUpdateToPreferredView();
    RunLoop::runUntilIdle();
    EXPECT_EQ(focus->focusedView(), tiles[1]);

    // A preferred view that cannot take the focus leaves it to the reading order.
    tiles[1]->focusable = false;
    controller->preferred = tiles[2];
    tiles[2]->focusable = false;
    focus->requestFocusUpdate();
    EXPECT_EQ(focus->focusedView(), tiles[0]);
}
