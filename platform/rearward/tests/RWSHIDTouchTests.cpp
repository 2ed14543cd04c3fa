#include "rearward/RWSHistory.h"
#include "rearward/RWSTouchInjector.h"

#include "welkin/WKDisplayManager.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKTouch.h"

#include <gtest/gtest.h>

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
        if (record.arguments.contains("x")) {
            line << " " << record.arguments["x"].doubleValue() << "," << record.arguments["y"].doubleValue();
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
    ASSERT_TRUE(touches->swipe({100, 500}, {100, 100}, 0.5, 2));
    EXPECT_NE(TKEventInjector::sharedInstance()->touchForFinger(0), nullptr);
    RunLoop::advance(1);
    EXPECT_EQ(touchLines(), (std::vector<std::string>{"0 touchDown 0 100,500", "0.25 touchMove 0 100,300",
                                                      "0.5 touchMove 0 100,100", "0.5 touchUp 0"}));
    EXPECT_EQ(TKEventInjector::sharedInstance()->touchForFinger(0), nullptr);
}

TEST_F(RWSHIDTouchTests, APinchMovesTwoFingersAboutItsCenter) {
    ASSERT_TRUE(touches->pinch({200, 300}, 200, 50, 0.2, 1));
    RunLoop::advance(1);
    EXPECT_EQ(touchLines(), (std::vector<std::string>{"0 touchDown 0 100,300", "0 touchDown 1 300,300",
                                                      "0.2 touchMove 0 175,300", "0.2 touchMove 1 225,300",
                                                      "0.2 touchUp 0", "0.2 touchUp 1"}));
}

TEST_F(RWSHIDTouchTests, CancelledFingersEndTheirGesture) {
    ASSERT_TRUE(touches->swipe({0, 0}, {0, 400}, 1, 4));
    RunLoop::advance(0.3);
    const std::shared_ptr<TKTouch> touch = TKEventInjector::sharedInstance()->touchForFinger(0);
    ASSERT_NE(touch, nullptr);
    RWSHIDServicesCancelTouchesOnDisplay(WKDisplayManager::sharedInstance()->mainDisplay()->identifier());
    EXPECT_EQ(touch->phase(), TKTouchPhase::Cancelled);
    // A new finger 0 is not taken over by the cancelled swipe.
    ASSERT_EQ(touches->touchDown({50, 50}), 0);
    RunLoop::advance(1);
    EXPECT_EQ(touchLines().size(), 3u) << "down, one move, the new finger's down";
    EXPECT_NE(TKEventInjector::sharedInstance()->touchForFinger(0), nullptr);
    RWSHIDServicesCancelAllTouches();
    EXPECT_EQ(TKEventInjector::sharedInstance()->touchForFinger(0), nullptr);
}

TEST_F(RWSHIDTouchTests, BadTouchInputIsRefused) {
    const std::shared_ptr<WKSDisplay> car = WKDisplayManager::sharedInstance()->connectCarDisplay({800, 480});
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(touches->touchDown({10, 10}, car->identifier()));
    EXPECT_FALSE(touches->tap({10, 10}, "no-such-display"));
    EXPECT_FALSE(touches->swipe({0, 0}, {10, 10}, 1, 0));
    EXPECT_FALSE(touches->swipe({0, 0}, {10, 10}, -1, 2));
    EXPECT_FALSE(touches->pinch({0, 0}, 100, 0, 1, 2));
    EXPECT_FALSE(touches->touchMove(3, {1, 1}));
    EXPECT_FALSE(touches->touchUp(3));
    RunLoop::advance(2);
    EXPECT_TRUE(touchLines().empty());
    EXPECT_FALSE(
        TestEnvironment::logs().recordsContaining("only the main display has a touch screen").empty());
}

} // namespace
