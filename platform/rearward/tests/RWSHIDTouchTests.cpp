/*
 * Plays swipes, pinches and single fingers through the shared touch injector and compares the
 * outcome with the history's touch records. Time moves only when a test calls RunLoop::advance, so
 * the later steps of a gesture wait for that call and their times can be compared exactly. Where a
 * record says too little, the tests look at the live TKTouch objects, at the window each finger
 * landed in, or at the log.
 */
#include "rearward/RWSHistory.h"
#include "rearward/RWSTouchInjector.h"

#include "welkin/WKDisplayManager.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The touch records as "time request finger x,y" lines.
std::vector<std::string> touchLines() {
    std::vector<std::string> lines;
    for (const RWSHistoryRecord& record : RWSHistory::sharedInstance()->recordsWithPrefix("touch")) {
        std::ostringstream line;
        line << record.time << " " << record.request << " " << record.arguments["finger"].integerValue();
        // A touchUp record has no position, so its line ends at the finger number. The "on" suffix
        // appears only for records that name a display; touches sent without a display identifier
        // have none.
        if (record.arguments.contains("x")) {
            line << " " << record.arguments["x"].doubleValue() << "," << record.arguments["y"].doubleValue();
        }
        if (record.arguments.contains("display")) {
            line << " on " << record.arguments["display"].stringValue();
        }
        lines.push_back(line.str());
    }
    return lines;
}

class RWSHIDTouchTests : public ::testing::Test {
protected:
    std::shared_ptr<RWSTouchInjector> touches = RWSTouchInjector::sharedInstance();
};

TEST_F(RWSHIDTouchTests, ASwipeMovesInStepsOverItsDurationAndLiftsWithTheLast) {
    // Two steps over 0.5 s come 0.25 s apart and cover 200 of the 400 points each, so y goes 500,
    // 300, 100. The lift shares the time of the last move.
    ASSERT_TRUE(touches->swipe({100, 500}, {100, 100}, 0.5, 2));
    EXPECT_NE(touches->touchForFinger(0), nullptr);
    RunLoop::advance(1);
    EXPECT_EQ(touchLines(), (std::vector<std::string>{"0 touchDown 0 100,500", "0.25 touchMove 0 100,300",
                                                      "0.5 touchMove 0 100,100", "0.5 touchUp 0"}));
    EXPECT_EQ(touches->touchForFinger(0), nullptr);
}

TEST_F(RWSHIDTouchTests, APinchMovesTwoFingersAboutItsCenter) {
    // The two numbers after the center are the start and end distance between the fingers: 200
    // puts them at x 200 - 100 and 200 + 100, and 50 at 200 - 25 and 200 + 25.
    ASSERT_TRUE(touches->pinch({200, 300}, 200, 50, 0.2, 1));
    RunLoop::advance(1);
    EXPECT_EQ(touchLines(), (std::vector<std::string>{"0 touchDown 0 100,300", "0 touchDown 1 300,300",
                                                      "0.2 touchMove 0 175,300", "0.2 touchMove 1 225,300",
                                                      "0.2 touchUp 0", "0.2 touchUp 1"}));
}

TEST_F(RWSHIDTouchTests, CancelledFingersEndTheirGesture) {
    ASSERT_TRUE(touches->swipe({0, 0}, {0, 400}, 1, 4));
    // Four steps over 1 s are 0.25 s apart, so at 0.3 s exactly one move has happened.
    RunLoop::advance(0.3);
    // Kept in a local because the injector forgets a finger once it is cancelled; the phase can
    // then be read only through this pointer.
    const std::shared_ptr<TKTouch> touch = touches->touchForFinger(0);
    ASSERT_NE(touch, nullptr);
    RWSHIDServicesCancelTouchesOnDisplay(WKDisplayManager::sharedInstance()->mainDisplay()->identifier());
    EXPECT_EQ(touch->phase(), TKTouchPhase::Cancelled);
    // A new finger 0 is not taken over by the cancelled swipe.
    ASSERT_EQ(touches->touchDown({50, 50}), 0);
    RunLoop::advance(1);
    // Cancelling writes no touch record of its own, and the steps the old swipe had left add none
    // either.
    EXPECT_EQ(touchLines().size(), 3u) << "down, one move, the new finger's down";
    EXPECT_NE(touches->touchForFinger(0), nullptr);
    RWSHIDServicesCancelAllTouches();
    EXPECT_EQ(touches->touchForFinger(0), nullptr);
}

TEST_F(RWSHIDTouchTests, FingersOnTheCarDisplayTouchItsScreen) {
    const std::shared_ptr<WKDisplayManager> displays = WKDisplayManager::sharedInstance();
    const std::shared_ptr<WKSDisplay> car = displays->connectCarDisplay({800, 480});
    ASSERT_NE(car, nullptr);
    auto mainWindow = std::make_shared<TKWindow>();
    mainWindow->makeKeyAndVisible();
    auto carWindow = std::make_shared<TKWindow>(Rect{{0, 0}, {800, 480}});
    carWindow->setScreen(displays->screenForDisplay(car));
    carWindow->setHidden(false);

    const std::optional<long> onCar = touches->touchDown({600, 100}, car->identifier());
    const std::optional<long> onMain = touches->touchDown({100, 100});
    // Finger numbers are shared by all displays, so the first finger on the main display gets 1,
    // not 0.
    ASSERT_EQ(onCar, 0);
    ASSERT_EQ(onMain, 1);
    EXPECT_EQ(touches->touchForFinger(0)->window(), carWindow);
    EXPECT_EQ(touches->touchForFinger(1)->window(), mainWindow);

    // Cancelling one display's fingers leaves the other's down.
    const std::shared_ptr<TKTouch> carTouch = touches->touchForFinger(0);
    RWSHIDServicesCancelTouchesOnDisplay(car->identifier());
    EXPECT_EQ(carTouch->phase(), TKTouchPhase::Cancelled);
    EXPECT_EQ(touches->touchForFinger(0), nullptr);
    ASSERT_NE(touches->touchForFinger(1), nullptr);
    // The cancelled car finger gave its number back, so this swipe runs as finger 0 while finger 1
    // stays down on the main display.
    ASSERT_TRUE(touches->swipe({700, 400}, {100, 400}, 0.1, 1, car->identifier()));
    RunLoop::advance(1);
    EXPECT_EQ(touchLines(),
              (std::vector<std::string>{"0 touchDown 0 600,100 on car-1", "0 touchDown 1 100,100",
                                        "0 touchDown 0 700,400 on car-1", "0.1 touchMove 0 100,400 on car-1",
                                        "0.1 touchUp 0 on car-1"}));
}

TEST_F(RWSHIDTouchTests, BadTouchInputIsRefused) {
    // An empty optional means refusal, while finger 0 would still count as true. No car display is
    // connected in this test, so "car-1" is as unknown as the made-up name below; these two calls
    // give the two log records counted at the end.
    EXPECT_FALSE(touches->touchDown({10, 10}, "car-1"));
    EXPECT_FALSE(touches->tap({10, 10}, "no-such-display"));
    EXPECT_FALSE(touches->touchDown({NAN, 10}));
    EXPECT_FALSE(touches->swipe({0, 0}, {10, 10}, 1, 0));
    EXPECT_FALSE(touches->swipe({0, 0}, {10, 10}, -1, 2));
    EXPECT_FALSE(touches->pinch({0, 0}, 100, 0, 1, 2));
    EXPECT_FALSE(touches->touchMove(3, {1, 1}));
    EXPECT_FALSE(touches->touchUp(3));
    for (long finger = 0; finger < RWSTouchInjector::kMaximumFingers; ++finger) {
        ASSERT_EQ(touches->touchDown({1, 1}), finger);
    }
    // Every finger number is taken by now, so one more finger is refused.
    EXPECT_FALSE(touches->touchDown({1, 1}));
    EXPECT_FALSE(touches->touchMove(0, {INFINITY, 1}));
    RunLoop::advance(2);
    // Only the accepted downs are on record: refused calls leave no trace in the history.
    EXPECT_EQ(touchLines().size(), static_cast<std::size_t>(RWSTouchInjector::kMaximumFingers));
    EXPECT_EQ(TestEnvironment::logs()
                  .recordsContaining("only the main display and a connected car display have touch screens")
                  .size(),
              2u);
}

} // namespace
