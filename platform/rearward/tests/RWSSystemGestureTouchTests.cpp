/*
 * Injects finger touches and checks how they are shared between the system gestures of a display
 * and the view in an ordinary window. The view and the pan recognizers write to one log, so a
 * single comparison covers both who heard of a touch and in which order. Recognizers go either to
 * a display through the system gesture manager or to the view through the gesture environment. The
 * tests then vary whether a system pan cancels or delays the view's touches, and which display it
 * belongs to.
 */
#include "rearward/RWSTouchInjector.h"

#include "welkin/WKDisplayManager.h"
#include "welkin/WKSystemGestureManager.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKGestureEnvironment.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The event server's touches reach the system gestures of their display
// before the windows, and the system gestures take them from the windows.

namespace {

using Log = std::vector<std::string>;

// A view that writes down the touch phases that reach it.
class TouchedView : public TKView {
public:
    TouchedView(std::shared_ptr<Log> log, const Rect& frame) : TKView(frame), log(std::move(log)) {}

    void touchesBeganWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) override {
        log->push_back("view began");
    }
    void touchesMovedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) override {
        // A drag sends many moves, and their number does not matter here, so a run of them is
        // written once.
        if (log->empty() || log->back() != "view moved") {
            log->push_back("view moved");
        }
    }
    void touchesEndedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) override {
        log->push_back("view ended");
    }
    void touchesCancelledWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) override {
        log->push_back("view cancelled");
    }

    std::shared_ptr<Log> log;
};

// A pan whose state changes are written down under its name (changes in a row once).
std::shared_ptr<TKPanGestureRecognizer> recordingPan(const std::string& name,
                                                     const std::shared_ptr<Log>& log) {
    auto pan = std::make_shared<TKPanGestureRecognizer>();
    // The action gets the recognizer as an argument and does not capture the pan, which would make
    // the pan own itself and never be freed. It does share ownership of the log.
    pan->addTargetAction(nullptr, [name, log](TKGestureRecognizer& recognizer) {
        const std::string line = name + " " + TKGestureRecognizerStateName(recognizer.state());
        if (log->empty() || log->back() != line) {
            log->push_back(line);
        }
    });
    return pan;
}

class RWSSystemGestureTouchTests : public ::testing::Test {
protected:
    // The view fills the main screen, so a touch anywhere on that display lands on it unless a
    // system gesture takes it.
    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(view);
    }

    // Without a display the gesture goes to the main one.
    void addSystemGesture(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                          const std::shared_ptr<WKSDisplay>& display = nullptr) {
        systemGestures->addGestureRecognizerToDisplay(recognizer,
                                                      display ? display : displays->mainDisplay());
    }

    // A finger pulled 200 points up from the bottom of the screen.
    void pullUp() {
        // Starts 2 points above the bottom edge, to stay on the screen, and ends at 202. The extra
        // second lets the 0.2 s swipe finish and the recognizers settle.
        const Size screen = TKScreen::mainScreen()->bounds().size;
        ASSERT_TRUE(touches->swipe({screen.width / 2, screen.height - 2},
                                   {screen.width / 2, screen.height - 202}, 0.2, 10));
        RunLoop::advance(1);
    }

    // Members are initialized in the order they are declared, and the view takes the log, so the
    // log has to come first.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<TouchedView> view = std::make_shared<TouchedView>(log, TKScreen::mainScreen()->bounds());
    std::shared_ptr<RWSTouchInjector> touches = RWSTouchInjector::sharedInstance();
    std::shared_ptr<WKDisplayManager> displays = WKDisplayManager::sharedInstance();
    std::shared_ptr<WKSystemGestureManager> systemGestures = WKSystemGestureManager::sharedInstance();
};

} // namespace

TEST_F(RWSSystemGestureTouchTests, ASystemGestureSeesTheDisplaysTouchesInItsWindowAndTakesThemFromTheScene) {
    const auto systemPan = recordingPan("system", log);
    addSystemGesture(systemPan);
    const auto scenePan = recordingPan("scene", log);
    TKGestureEnvironment::sharedInstance()->addGestureRecognizerToView(scenePan, view);

    const long finger = *touches->touchDown({200, 600});
    // The system pan holds the finger from touch down, before any movement shows whether it will
    // begin.
    ASSERT_EQ(systemPan->numberOfTouches(), 1u);
    const std::shared_ptr<TKWindow> systemWindow =
        systemGestures->windowForSystemGesturesForDisplay(displays->mainDisplay());
    ASSERT_NE(systemWindow, nullptr);
    EXPECT_TRUE(systemWindow->isHidden()) << "it only measures";
    EXPECT_EQ(systemWindow->bounds(), TKScreen::mainScreen()->bounds());
    EXPECT_EQ(systemPan->locationInView(nullptr), (Point{200, 600})) << "in the display's coordinates";
    EXPECT_EQ(touches->touchForFinger(finger)->view(), view) << "the scene still gets its own touch";

    RunLoop::advance(0.05);
    // The pan begins on this first 50 point move, reports a change on the second and ends when the
    // finger lifts. The scene's pan writes nothing, since its touch is cancelled before it can
    // begin.
    touches->touchMove(finger, {200, 550});
    RunLoop::advance(0.05);
    touches->touchMove(finger, {200, 500});
    touches->touchUp(finger);

    // Both saw the finger move past their hysteresis; the system gesture
    // heard first, began, and cancelled the scene's touch (its recognizers too).
    EXPECT_EQ(*log, (Log{"view began", "system began", "view cancelled", "system changed", "system ended"}));
    EXPECT_EQ(scenePan->state(), TKGestureRecognizerState::Possible) << "failed and reset";
}

TEST_F(RWSSystemGestureTouchTests, AGestureThatLeavesTheScenesTouchesRunsBesideIt) {
    const auto systemPan = recordingPan("system", log);
    // With cancelling off, the system pan may begin without ending the view's touch.
    systemPan->setCancelsTouchesInView(false);
    addSystemGesture(systemPan);
    const auto scenePan = recordingPan("scene", log);
    TKGestureEnvironment::sharedInstance()->addGestureRecognizerToView(scenePan, view);

    pullUp();

    // Neither fails the other for taking the same finger; the scene's own
    // recognizer still takes its view's touch.
    ASSERT_GE(log->size(), 4u);
    // Only the first four lines are compared. After them the two pans report changes in turn, so
    // the filter for repeated lines does not fold them and the length depends on the number of
    // moves. The view's touch is cancelled here by the scene's own pan, which keeps its cancelling
    // on.
    EXPECT_EQ((Log{log->begin(), log->begin() + 4}),
              (Log{"view began", "system began", "scene began", "view cancelled"}));
    EXPECT_NE(std::find(log->begin(), log->end(), "system ended"), log->end());
    EXPECT_NE(std::find(log->begin(), log->end(), "scene ended"), log->end());
}

TEST_F(RWSSystemGestureTouchTests, AGestureThatDelaysTouchesHoldsTheScenesPhasesUntilItFails) {
    const auto systemPan = recordingPan("system", log);
    // Delaying makes the view wait for touches the pan may still claim. The finger below never
    // moves, so the pan can neither begin nor fail until it lifts.
    systemPan->setDelaysTouchesBegan(true);
    addSystemGesture(systemPan);

    const long finger = *touches->touchDown({200, 300});
    RunLoop::advance(0.3);
    EXPECT_TRUE(log->empty()) << "held while the system gesture may still begin";
    touches->touchUp(finger);
    // Both phases come in order as soon as the finger lifts, with no turn of the run loop.
    EXPECT_EQ(*log, (Log{"view began", "view ended"})) << "a tap fails the pan, and the scene gets it all";
}

TEST_F(RWSSystemGestureTouchTests, EachDisplaysGesturesGetThatDisplaysTouchesOnly) {
    const std::shared_ptr<WKSDisplay> car = displays->connectCarDisplay({800, 480});
    ASSERT_NE(car, nullptr);
    const auto mainPan = recordingPan("main", log);
    const auto carPan = recordingPan("car", log);
    addSystemGesture(mainPan);
    addSystemGesture(carPan, car);
    EXPECT_EQ(systemGestures->windowForSystemGesturesForDisplay(car)->screen(),
              displays->screenForDisplay(car));

    // The display's identifier sends the swipe to the car, and the points are in its 800 by 480
    // space. The main display's pan hears nothing, and neither does the view, whose window is on
    // the main screen.
    ASSERT_TRUE(touches->swipe({700, 240}, {400, 240}, 0.1, 5, car->identifier()));
    RunLoop::advance(1);
    EXPECT_EQ(*log, (Log{"car began", "car changed", "car ended"}));

    // Taken off the display, a gesture hears no more touches.
    log->clear();
    // The same swipe is repeated below, so the removal is the only difference from the run that
    // was heard.
    systemGestures->removeGestureRecognizerFromDisplay(carPan, car);
    ASSERT_TRUE(touches->swipe({700, 240}, {400, 240}, 0.1, 5, car->identifier()));
    RunLoop::advance(1);
    EXPECT_TRUE(log->empty());
}

TEST_F(RWSSystemGestureTouchTests, ASystemGestureOnAViewGetsEachFingerOnce) {
    const auto systemPan = recordingPan("system", log);
    systemPan->setCancelsTouchesInView(false);
    addSystemGesture(systemPan);
    // The same pan is now reached in two ways, through the display and through the view. One
    // finger must still count as one touch, or a single finger would look like two.
    TKGestureEnvironment::sharedInstance()->addGestureRecognizerToView(systemPan, view);

    touches->touchDown({100, 100});
    EXPECT_EQ(systemPan->numberOfTouches(), 1u);
}
