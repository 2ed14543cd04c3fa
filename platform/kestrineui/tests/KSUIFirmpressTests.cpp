/*
 * Drives the firm-press recognizer with synthetic touches sent through the shared event
 * dispatcher, and checks the icon menu against the process-wide record in
 * KSUIIconFirmpressController. Time passes through RunLoop::advance, which lets the tests choose
 * press durations and the gaps between force readings. The dispatcher and the record outlive a
 * single test, so touches are lifted and menus dismissed or released before a test ends.
 */
#include "kestrineui/KSUIAppIconFirmpressController.h"
#include "kestrineui/KSUIFirmpressGestureRecognizer.h"
#include "kestrineui/KSUIIconFirmpressController.h"

#include "dispatch/RunLoop.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKGestureEnvironment.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using State = TKGestureRecognizerState;

// The title also ends the item's type, so "a" becomes "com.example.item.a"; distinct titles give
// distinct items.
std::vector<KSSApplicationShortcutItem> itemsNamed(const std::vector<std::string>& titles) {
    std::vector<KSSApplicationShortcutItem> items;
    for (const auto& title : titles) {
        items.emplace_back("com.example.item." + title, title);
    }
    return items;
}

std::vector<std::string> titlesOf(const std::vector<KSSApplicationShortcutItem>& items) {
    std::vector<std::string> titles;
    for (const auto& item : items) {
        titles.push_back(item.localizedTitle());
    }
    return titles;
}

// A view in a window with a firm-press recognizer that records its states.
class KSUIFirmpressGestureRecognizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_shared<TKWindow>();
        window->setHidden(false);
        view = std::make_shared<TKView>(Rect::make(50, 100, 80, 80));
        window->addSubview(view);
        // The action stores the state at each call, so the tests can check the whole sequence and
        // not just the last state.
        recognizer = std::make_shared<KSUIFirmpressGestureRecognizer>(
            nullptr, [this](TKGestureRecognizer& sender) { states.push_back(sender.state()); });
        TKGestureEnvironment::sharedInstance()->addGestureRecognizerToView(recognizer, view);
    }

    // The point is the centre of the view: 50 + 80 / 2 = 90 across and 100 + 80 / 2 = 140 down.
    std::shared_ptr<TKTouch> down() {
        return TKEventDispatcher::sharedInstance()->touchDown({90, 140}, nullptr, TKTouchType::Direct);
    }

    std::shared_ptr<TKWindow> window;
    std::shared_ptr<TKView> view;
    std::shared_ptr<KSUIFirmpressGestureRecognizer> recognizer;
    std::vector<State> states;
};

} // namespace

TEST_F(KSUIFirmpressGestureRecognizerTest, APressBeginsWithForceAndGrowsFirmAtHalfTheScreensReading) {
    auto& dispatcher = *TKEventDispatcher::sharedInstance();
    const auto touch = down();
    RunLoop::advance(0.1);
    EXPECT_EQ(recognizer->state(), State::Possible) << "a finger resting is not a press";
    EXPECT_NEAR(recognizer->pressDuration(), 0.1, 1e-9);

    dispatcher.touchPress(touch, 0.2);
    EXPECT_EQ(dispatcher.forceOfTouch(touch), 0.2);
    EXPECT_EQ(recognizer->state(), State::Began);
    EXPECT_FALSE(recognizer->firmpressCompleted());
    // Progress is the force relative to the firm threshold of 0.5, so 0.2 / 0.5 = 0.4.
    EXPECT_DOUBLE_EQ(recognizer->firmpressProgress(), 0.4);
    EXPECT_GT(recognizer->touchForceVelocity(), 0);

    RunLoop::advance(0.05);
    dispatcher.touchPress(touch, 0.6);
    EXPECT_TRUE(recognizer->firmpressCompleted());
    // The force falls back below the threshold, yet completion and full progress must stay latched
    // until the touch ends.
    dispatcher.touchPress(touch, 0.1);
    EXPECT_TRUE(recognizer->firmpressCompleted()) << "firm until the finger lifts";
    EXPECT_DOUBLE_EQ(recognizer->firmpressProgress(), 1);

    // No new force arrives during these 0.2 seconds, so the velocity must drop to zero instead of
    // keeping the last rise.
    RunLoop::advance(0.2);
    EXPECT_EQ(recognizer->touchForceVelocity(), 0) << "a force that rests";
    dispatcher.touchUp(touch);
    // The three presses give Began (0.2), Changed (0.6) and Changed (0.1), and lifting the finger
    // gives Ended. The resting times add no state.
    EXPECT_EQ(states, (std::vector<State>{State::Began, State::Changed, State::Changed, State::Ended}));
    EXPECT_EQ(dispatcher.forceOfTouch(touch), 0);
    EXPECT_FALSE(recognizer->firmpressCompleted()) << "reset for the next press";
}

TEST_F(KSUIFirmpressGestureRecognizerTest, TapsMovesAndSecondFingersLeaveItFailed) {
    auto& dispatcher = *TKEventDispatcher::sharedInstance();
    const auto tap = down();
    dispatcher.touchUp(tap);
    const auto moving = down();
    // The finger slides 20 points before it presses. The force of 0.8 that follows would be firm
    // on a still finger, but must no longer begin the gesture.
    dispatcher.touchMove(moving, {90, 160});
    dispatcher.touchPress(moving, 0.8);
    dispatcher.touchUp(moving);
    const auto first = down();
    // This second finger also lands inside the view, so the first one's firm press must not begin
    // either. Both are lifted to end the sequence.
    const auto second = TKEventDispatcher::sharedInstance()->touchDown({70, 120}, nullptr, TKTouchType::Direct);
    dispatcher.touchPress(first, 0.8);
    dispatcher.touchUp(second);
    dispatcher.touchUp(first);
    EXPECT_TRUE(states.empty()) << "nothing began";
}

TEST(KSUIAppIconFirmpressControllerTest, AnApplicationsStaticItemsComeBeforeItsDynamicOnesUpToFour) {
    struct Case {
        std::vector<std::string> staticTitles;
        std::vector<std::string> dynamicTitles;
        std::vector<std::string> shown;
    };
    // The limit cuts from the end of the joined list: three static and two dynamic items lose "e",
    // and five static items leave no room for "f" and lose their own fifth.
    const std::vector<Case> cases = {
        {{}, {}, {}},
        {{"a", "b"}, {"c"}, {"a", "b", "c"}},
        {{"a", "b", "c"}, {"d", "e"}, {"a", "b", "c", "d"}},
        {{"a", "b", "c", "d", "e"}, {"f"}, {"a", "b", "c", "d"}},
        {{}, {"d", "e"}, {"d", "e"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(titlesOf(KSUIAppIconFirmpressController::
                               filteredApplicationShortcutItemsWithStaticApplicationShortcutItemsDynamicApplicationShortcutItems(
                                   itemsNamed(c.staticTitles), itemsNamed(c.dynamicTitles))),
                  c.shown);
    }
}

TEST(KSUIAppIconFirmpressControllerTest, AnIdleMenuRefusesItemsAndDismissesAtOnce) {
    const auto menu = std::make_shared<KSUIAppIconFirmpressController>();
    EXPECT_FALSE(menu->activateApplicationShortcutItemAtIndex(0));
    bool dismissed = false;
    // The flag is checked without advancing the run loop, so the completion must run inside the
    // call even though an animation was asked for.
    menu->dismissAnimatedWithCompletionHandler(true, [&] { dismissed = true; });
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(KSUIIconFirmpressController::_isPeekingOrShowing());
}

TEST(KSUIAppIconFirmpressControllerTest, TheRecordListsTheMenusWindowWhileItPeeksOrShows) {
    const auto menu = std::make_shared<KSUIAppIconFirmpressController>();
    // The record is shared by the process, so a window left by an earlier menu would show up here.
    EXPECT_TRUE(KSUIIconFirmpressController::_windows().empty());

    menu->_setupWithGestureRecognizer(std::make_shared<KSUIFirmpressGestureRecognizer>());
    ASSERT_NE(menu->window(), nullptr);
    EXPECT_TRUE(KSUIIconFirmpressController::_isPeekingOrShowing());
    EXPECT_EQ(KSUIIconFirmpressController::_windows(), (std::vector<std::shared_ptr<TKWindow>>{menu->window()}));

    menu->dismissAnimatedWithCompletionHandler(false, nullptr);
    EXPECT_TRUE(KSUIIconFirmpressController::_windows().empty());

    // A menu that goes away while it peeks leaves no window listed.
    auto peeking = std::make_shared<KSUIAppIconFirmpressController>();
    peeking->_setupWithGestureRecognizer(std::make_shared<KSUIFirmpressGestureRecognizer>());
    // Proves that a window was listed, so the empty list below must come from the menu's release.
    // The returned vector is a temporary, and its strong references are gone before the reset.
    ASSERT_EQ(KSUIIconFirmpressController::_windows().size(), 1u);
    peeking.reset();
    EXPECT_TRUE(KSUIIconFirmpressController::_windows().empty());
}
