/*
 * Turns the status bar's window on a portrait screen of 768 by 1024 points and checks where it
 * lands, then counts the height changes that hiding the bar posts. The turn tests set the screen
 * first, take the window from the shared status bar and turn it with
 * setOrientationAnimationParameters. They compare two views of one place: the window's frame in
 * the fixed portrait screen, and the bar's windowFrame in the turned interface. Both the window
 * and the bar it came from must agree on the orientation after a turn.
 */
#include "toolkit/TKStatusBarWindow.h"

#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A tablet's screen, 768 by 1024 points in portrait.
void useTabletScreen() {
    // The frames expected in the tests come from this size: 1004 is 1024 less the bar's 20 points,
    // and 748 is 768 less the same 20.
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({768, 1024}, 2, TKUserInterfaceIdiom::Pad));
}

// screenFrame is in portrait screen coordinates, while bounds are in the window's own turned ones.
// In landscape the two sizes are therefore swapped: a frame 20 wide and 1024 high has bounds of
// 1024 by 20.
struct TurnCase {
    TKInterfaceOrientation orientation;
    Rect screenFrame;
    Size bounds;
};

} // namespace

// The window lies along the edge of the screen that is the top of the turned
// interface, its bounds as wide as that edge, and its bar across it.
TEST(TKStatusBarWindowTests, TheWindowLiesAlongTheTopEdgeOfTheTurnedInterface) {
    useTabletScreen();
    TKStatusBar& statusBar = TKStatusBar::applicationStatusBar();
    const auto& window = statusBar.statusBarWindow();
    const TurnCase cases[] = {
        {TKInterfaceOrientation::LandscapeLeft, Rect::make(0, 0, 20, 1024), {1024, 20}},
        {TKInterfaceOrientation::PortraitUpsideDown, Rect::make(0, 1004, 768, 20), {768, 20}},
        {TKInterfaceOrientation::LandscapeRight, Rect::make(748, 0, 20, 1024), {1024, 20}},
        {TKInterfaceOrientation::Portrait, Rect::make(0, 0, 768, 20), {768, 20}},
    };
    // One window goes through the turns without a reset, so each case also checks a turn away from
    // the orientation before it.
    for (const auto& turn : cases) {
        SCOPED_TRACE(TKInterfaceOrientationName(turn.orientation));
        window->setOrientationAnimationParameters(turn.orientation, std::nullopt);
        EXPECT_EQ(window->orientation(), turn.orientation);
        EXPECT_EQ(statusBar.orientation(), turn.orientation);
        EXPECT_EQ(window->frame(), turn.screenFrame);
        EXPECT_EQ(window->bounds().size, turn.bounds);
        EXPECT_EQ(statusBar.statusBarView()->frame().size, turn.bounds) << "the bar spans the turned top edge";
        EXPECT_EQ(statusBar.windowFrame(), (Rect{{0, 0}, turn.bounds}));
        EXPECT_EQ(TKStatusBar::standardWindowFrame(turn.orientation), (Rect{{0, 0}, turn.bounds}));
    }
}

TEST(TKStatusBarWindowTests, ATurnKeepsTheInsetsFromEitherEndOfTheTopEdge) {
    useTabletScreen();
    TKStatusBar& statusBar = TKStatusBar::applicationStatusBar();
    const auto& window = statusBar.statusBarWindow();
    // In portrait this leaves 10 points at the left and 768 - 10 - 738 = 20 at the right.
    statusBar.setWindowFrame(Rect::make(10, 0, 738, 20));
    window->setOrientationAnimationParameters(TKInterfaceOrientation::LandscapeRight, std::nullopt);
    // The insets stay and the width gives way: 1024 - 10 - 20 = 994.
    EXPECT_EQ(statusBar.windowFrame(), Rect::make(10, 0, 994, 20));
    // On the screen the inset of 10 from the interface's left is now a distance down the
    // right-hand edge, so it shows up as y.
    EXPECT_EQ(window->frame(), Rect::make(748, 10, 20, 994));
    window->setOrientationAnimationParameters(TKInterfaceOrientation::Portrait, std::nullopt);
    EXPECT_EQ(window->frame(), Rect::make(10, 0, 738, 20));
}

TEST(TKStatusBarWindowTests, AnAnimatedTurnEndsInPlaceAndKeepsItsParameters) {
    useTabletScreen();
    const auto& window = TKStatusBar::applicationStatusBar().statusBarWindow();
    window->setOrientationAnimationParameters(TKInterfaceOrientation::LandscapeLeft,
                                              TKStatusBarAnimationParameters::defaultParameters());
    ASSERT_TRUE(window->lastOrientationAnimationParameters().has_value());
    EXPECT_EQ(window->lastOrientationAnimationParameters()->duration, TKStatusBarAnimationParameters::kDefaultDuration);
    // The frame is read with no time passed, so it must hold the final place as soon as the
    // animated turn is asked for.
    EXPECT_EQ(window->frame(), Rect::make(0, 0, 20, 1024));
}

TEST(TKStatusBarWindowTests, AnOrientationThatIsNoneOfTheFourIsRefused) {
    useTabletScreen();
    const auto& window = TKStatusBar::applicationStatusBar().statusBarWindow();
    window->setOrientationAnimationParameters(TKInterfaceOrientation::LandscapeLeft, std::nullopt);
    // The 7 stands for a number cast into the enum without a name there; it must be refused just
    // as Unknown is.
    for (const auto orientation : {TKInterfaceOrientation::Unknown, static_cast<TKInterfaceOrientation>(7)}) {
        window->setOrientationAnimationParameters(orientation, std::nullopt);
        EXPECT_EQ(window->orientation(), TKInterfaceOrientation::LandscapeLeft);
        EXPECT_EQ(window->frame(), Rect::make(0, 0, 20, 1024));
    }
    // One record for each of the two refused values; the accepted turn to LandscapeLeft adds none.
    EXPECT_EQ(TestEnvironment::logs().recordsInCategory("com.orvane.toolkit", "StatusBar").size(), 2u);
}

// Hiding or showing the bar changes the room it takes, once per change, until
// the application keeps its hiding free of side effects.
TEST(TKStatusBarWindowTests, HidingTheBarChangesItsHeightUnlessSideEffectsAreSuppressed) {
    TKStatusBar& statusBar = TKStatusBar::applicationStatusBar();
    std::vector<double> durations;
    // The block writes to a local vector by reference, so the observer has to be removed before
    // the test returns.
    const auto observer = NotificationCenter::defaultCenter()->addObserverForName(
        TKStatusBar::kHeightDidChangeNotification, nullptr, nullptr, [&](const Notification& notification) {
            durations.push_back(notification.userInfo()[TKStatusBar::kHeightChangeDurationKey].doubleValue());
        });
    statusBar.setHidden(true);
    // The bar is hidden already, so this call is no change and posts nothing; the two durations
    // come from the first hiding and the showing.
    statusBar.setHidden(true);
    statusBar.setHidden(false);
    EXPECT_EQ(durations, (std::vector<double>{0.0, 0.0}));

    statusBar.setSuppressesHiddenSideEffects(true);
    statusBar.setHidden(true);
    statusBar.setHidden(false);
    EXPECT_EQ(durations.size(), 2u);
    NotificationCenter::defaultCenter()->removeObserver(observer);
}
