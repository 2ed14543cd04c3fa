/*
 * Checks when one or two fingers on a divider start, change and end a resize. The fixture attaches
 * the recognizer to a full-window view, and its action appends each reported state to a list that
 * the tests read. A delegate with plain fields supplies the limits, so a test changes a field
 * before it puts a finger down. Touch helpers let the run loop go idle after an event, so the
 * recognizer has made up its mind before the list is read. Tests with several rounds clear the
 * list between them.
 */
#include "multitasking/KSSceneResizeFangleGestureRecognizer.h"

#include "dispatch/RunLoop.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKGestureEnvironment.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A divider across a full-screen view, with a grab region around y = 400.
class DividerDelegate final : public KSSceneResizeFangleGestureRecognizerDelegate {
public:
    // Filled in by SetUp from the view. Both conversions below depend on it, and dividing by 0
    // would give no usable location.
    double width = 0;
    // A fraction of the width and not points: 0.5 puts the divider in the middle.
    double dividerLocation = 0.5;
    // The full height of the grab region, centred on y = 400, so it reaches 36 points up and down.
    double singleTapHeight = 72;
    double minimumDuration = 0;
    double minimumDistance = 20;
    bool letsTouchesWait = true;
    bool singleTouchOnly = false;

    double locationOfDividerForSceneResizeGestureRecognizer(KSSceneResizeFangleGestureRecognizer&) override {
        return dividerLocation;
    }
    double sceneResizeGestureRecognizerLocationForViewOffset(KSSceneResizeFangleGestureRecognizer&,
                                                             double offset) override {
        // The exact inverse of the next conversion: with a width of 800, offset 400 becomes
        // location 0.5, and 0.5 becomes 400 again. If they disagreed, the divider position checks
        // would drift.
        return offset / width;
    }
    double sceneResizeGestureRecognizerViewOffsetForLocation(KSSceneResizeFangleGestureRecognizer&,
                                                             double location) override {
        return location * width;
    }
    double heightOfSingleTapAreaInDividerForSceneResizeGestureRecognizer(KSSceneResizeFangleGestureRecognizer&) override {
        return singleTapHeight;
    }
    double heightOfPinningAreaInDividerForSceneResizeGestureRecognizer(KSSceneResizeFangleGestureRecognizer&) override {
        return 72;
    }
    TKInterfaceOrientation interfaceOrientationForSceneResizeGestureRecognizer(KSSceneResizeFangleGestureRecognizer&) override {
        return TKInterfaceOrientation::Portrait;
    }
    double minimumDurationForSingleTouchForSceneResizeGestureRecognizer(KSSceneResizeFangleGestureRecognizer&) override {
        return minimumDuration;
    }
    double minimumDistanceForSingleTouchForSceneResizeGestureRecognizer(KSSceneResizeFangleGestureRecognizer&) override {
        return minimumDistance;
    }
    double verticalCenterOfSingleTouchRegionForSceneResizeGestureRecognizer(KSSceneResizeFangleGestureRecognizer&) override {
        return 400;
    }
    bool sceneResizeGestureRecognizerShouldWaitForInvalidSingleTouchToBecomeValidWithDistanceFromDivider(
        KSSceneResizeFangleGestureRecognizer&, double) override {
        // The distance is ignored, so the flag alone decides whether a touch outside the grab
        // region may wait.
        return letsTouchesWait;
    }
    bool sceneResizeGestureRecognizerShouldOnlyRecognizeForSingleTouch(KSSceneResizeFangleGestureRecognizer&) override {
        return singleTouchOnly;
    }
};

using State = TKGestureRecognizerState;

class KSSceneResizeFangleGestureRecognizerTests : public ::testing::Test {
protected:
    void SetUp() override {
        window->setHidden(false);
        view = std::make_shared<TKView>(window->bounds());
        window->addSubview(view);
        // The width has to be known before the recognizer gets its first touch, as it turns
        // offsets into locations through the delegate.
        delegate->width = view->bounds().width();
        recognizer->setDelegate(delegate);
        recognizer->addTargetAction(nullptr, [this](TKGestureRecognizer& changed) { states.push_back(changed.state()); });
        TKGestureEnvironment::sharedInstance()->addGestureRecognizerToView(recognizer, view);
    }
    void TearDown() override { injector->cancelAllTouches(); }

    double divider() const { return delegate->width * delegate->dividerLocation; }
    long down(double x, double y) {
        const long finger = *injector->touchDown({x, y});
        RunLoop::runUntilIdle();
        return finger;
    }
    // Time passes before the finger moves, so the distance and seconds given here make up the
    // speed the recognizer sees. The height is kept, which makes every such move purely
    // horizontal.
    void moveBy(long finger, double dx, double seconds = 0.05) {
        RunLoop::advance(seconds);
        const Point location = injector->touchForFinger(finger)->locationInView(view);
        injector->touchMove(finger, {location.x + dx, location.y});
        RunLoop::runUntilIdle();
    }
    // Looks at the first state and not the last, so it stays true after the gesture has ended. A
    // later round would inherit that answer if the list were not cleared.
    bool began() const { return !states.empty() && states.front() == State::Began; }
    // An empty list reads as Possible, which stands for a recognizer that never reported anything.
    State lastState() const { return states.empty() ? State::Possible : states.back(); }

    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<TKView> view;
    std::shared_ptr<DividerDelegate> delegate = std::make_shared<DividerDelegate>();
    std::shared_ptr<KSSceneResizeFangleGestureRecognizer> recognizer =
        std::make_shared<KSSceneResizeFangleGestureRecognizer>();
    std::shared_ptr<TKEventInjector> injector = TKEventInjector::sharedInstance();
    std::vector<State> states;
};

} // namespace

TEST_F(KSSceneResizeFangleGestureRecognizerTests, TwoFingersAstrideTheDividerBeginWithinTheirLimits) {
    // The first finger waits for its partner; the pair is then judged.
    struct Case {
        const char* name;
        double firstX;  // from the divider
        double secondX; // from the divider
        double secondDy;
        bool begins;
    };
    // The limits themselves still count: 50 and 200 points apart begin, 49.9 and 200.1 do not, and
    // the same holds for 100 points of height. In the case of both fingers on one side they are 70
    // apart, well within the limits, so only their side of the divider can make it fail.
    for (const Case& c : {
             Case{"50 apart", -25, 25, 0, true},
             Case{"49.9 apart", -25, 24.9, 0, false},
             Case{"200 apart", -100, 100, 0, true},
             Case{"200.1 apart", -100, 100.1, 0, false},
             Case{"one exactly on the divider", 0, 60, 0, true},
             Case{"both on one side", 10, 80, 0, false},
             Case{"100 apart vertically", -40, 40, 100, true},
             Case{"100.1 apart vertically", -40, 40, 100.1, false},
         }) {
        SCOPED_TRACE(c.name);
        states.clear();
        // At y = 300 the finger is 100 points above the centre of the grab region, which reaches
        // only 36. It therefore cannot start a resize alone, and what begins is the pair.
        const long first = down(divider() + c.firstX, 300);
        const long second = down(divider() + c.secondX, 300 + c.secondDy);
        EXPECT_EQ(began(), c.begins);
        injector->touchUp(first);
        injector->touchUp(second);
        RunLoop::runUntilIdle();
        EXPECT_EQ(lastState(), c.begins ? State::Ended : State::Possible) << "lifting a finger of a pair ends it";
    }
}

TEST_F(KSSceneResizeFangleGestureRecognizerTests, APairReportsTheDividerPositionVelocityAndDistances) {
    const long left = down(divider() - 30, 300);
    const long right = down(divider() + 30, 300);
    ASSERT_TRUE(began());
    EXPECT_DOUBLE_EQ(recognizer->dividerPosition(), 0.5);
    EXPECT_TRUE(recognizer->beganTrackingNearDivider());

    // Each finger moves in turn; the middle of the pair is what counts.
    moveBy(left, 20, 0.1);
    moveBy(right, 20, 0.1);
    moveBy(left, -10, 0.1);
    EXPECT_EQ(lastState(), State::Changed);
    // Measured from the divider, the left finger goes from -30 to -10 and ends at -20, while the
    // right goes from 30 to 50. Their middle passes through 10 and 20 and ends at 15.
    EXPECT_DOUBLE_EQ(recognizer->dividerPosition(), (divider() + 15) / delegate->width);
    EXPECT_DOUBLE_EQ(recognizer->distanceTraveledFromInitialLocation(), 15);
    // The middle moved 10, 10 and then back 5. The net distance is 15, but the path adds up to 25.
    EXPECT_DOUBLE_EQ(recognizer->absoluteDistanceTraveled(), 25);
    // The last step moved the middle by -5 points in 0.1 seconds, hence -50. An average over the
    // whole drag would have been positive.
    EXPECT_NEAR(recognizer->velocity(), -50, 1e-6);
    (void)right;
}

TEST_F(KSSceneResizeFangleGestureRecognizerTests, CrossingTheFingersOrAThirdFingerEndsTheResize) {
    for (const bool cross : {true, false}) {
        SCOPED_TRACE(cross ? "crossed" : "third finger");
        states.clear();
        const long left = down(divider() - 30, 300);
        down(divider() + 30, 300);
        ASSERT_TRUE(began());
        if (cross) {
            // Takes the left finger from -30 to 50, past the right one at 30.
            moveBy(left, 80);
        } else {
            down(divider() + 100, 500);
        }
        // The toolkit ends a gesture under way by cancelling it.
        EXPECT_EQ(lastState(), State::Cancelled);
        // The fingers are cancelled together, because the second one was never kept in a variable.
        // The next round must find none of them down.
        injector->cancelAllTouches();
        RunLoop::runUntilIdle();
    }
}

TEST_F(KSSceneResizeFangleGestureRecognizerTests, ALoneTouchStartsAtOnceOnlyInsideTheGrabRegion) {
    delegate->letsTouchesWait = false;
    struct Case {
        double fromDivider;
        double y;
        bool begins;
    };
    // The edges are outside the region: 19.9 points from the divider begins and 20 does not, 35.9
    // points from the centre line begins and 36 does not. The 36 is half of the delegate's 72.
    // With waiting switched off, a touch outside gets no second chance.
    for (const Case& c : {Case{19.9, 400, true}, Case{-19.9, 400, true}, Case{20, 400, false},
                          Case{0, 400 + 35.9, true}, Case{0, 400 + 36, false}}) {
        SCOPED_TRACE(c.fromDivider);
        SCOPED_TRACE(c.y);
        states.clear();
        const long finger = down(divider() + c.fromDivider, c.y);
        EXPECT_EQ(began(), c.begins);
        injector->touchUp(finger);
        RunLoop::runUntilIdle();
    }
}

TEST_F(KSSceneResizeFangleGestureRecognizerTests, AWaitingTouchBecomesAResizeByMovingOntoTheDividerOrFails) {
    // Exactly 200 points away it may still start; it waits for its chance.
    delegate->dividerLocation = 0.2;
    long finger = down(divider() + 200, 400);
    EXPECT_TRUE(recognizer->isWaitingForInvalidTouchToBecomeValid());
    // The finger lands 10 points from the divider after 0.02 seconds, inside the 20-point reach
    // and before the wait of 0.1 seconds is over.
    moveBy(finger, -190, 0.02);
    EXPECT_TRUE(began()) << "it moved into the grab region within the wait";
    injector->touchUp(finger);
    RunLoop::runUntilIdle();

    states.clear();
    finger = down(divider() + 100, 400);
    RunLoop::advance(0.11);
    // This move ends 5 points from the divider, a place where a touch would normally start a
    // resize. Lateness is the only thing against it.
    moveBy(finger, -95, 0.01);
    EXPECT_FALSE(began()) << "the 0.1 s wait ran out";
    injector->touchUp(finger);
    RunLoop::runUntilIdle();

    // Further than 200 points, a touch that may not wait fails at once.
    delegate->letsTouchesWait = false;
    states.clear();
    finger = down(divider() + 200.1, 400);
    // The finger arrives 5.1 points from the divider after just 0.01 seconds. Both would do for a
    // waiting touch, so the failure was settled when the finger came down.
    moveBy(finger, -195, 0.01);
    EXPECT_FALSE(began());
}

TEST_F(KSSceneResizeFangleGestureRecognizerTests, AOneFingerDragMustLastOrTravelLongEnough) {
    delegate->minimumDuration = 0.25;
    struct Case {
        const char* name;
        double held;
        double moved;
        State end;
    };
    // Either limit is enough by itself: 0.3 seconds passes the 0.25 needed with only 10 points
    // moved, and 20 points meets the distance exactly after 0.1 seconds. With neither met, the
    // resize has already begun, so lifting the finger cancels it.
    for (const Case& c : {Case{"a short small tap", 0.1, 10, State::Cancelled},
                          Case{"held long enough", 0.3, 10, State::Ended},
                          Case{"moved far enough", 0.1, 20, State::Ended}}) {
        SCOPED_TRACE(c.name);
        states.clear();
        const long finger = down(divider(), 400);
        ASSERT_TRUE(began());
        EXPECT_FALSE(recognizer->beganTrackingNearDivider() == false) << "inside the pinning area";
        moveBy(finger, c.moved, c.held);
        injector->touchUp(finger);
        RunLoop::runUntilIdle();
        EXPECT_EQ(lastState(), c.end);
    }
}

TEST_F(KSSceneResizeFangleGestureRecognizerTests, AMoveInTheTurnOfTheBeginningIsIgnored) {
    // Touches the injector directly, because down() would let the run loop go idle and the move
    // would then fall into a later turn.
    const long finger = *injector->touchDown({divider(), 400});
    injector->touchMove(finger, {divider() + 15, 400});
    RunLoop::runUntilIdle();
    EXPECT_EQ(states, std::vector<State>{State::Began});
    EXPECT_DOUBLE_EQ(recognizer->absoluteDistanceTraveled(), 0);
    moveBy(finger, 15);
    EXPECT_EQ(lastState(), State::Changed);
    // The ignored 15 points are not lost. The distance is measured from where the finger came
    // down, so the second 15 brings it to 30.
    EXPECT_DOUBLE_EQ(recognizer->distanceTraveledFromInitialLocation(), 30);
}

TEST_F(KSSceneResizeFangleGestureRecognizerTests, WithTwoFingerResizingOffASecondFingerFails) {
    delegate->singleTouchOnly = true;
    // The same two places begin a resize in the test of a pair's position, so the refusal comes
    // from the single-touch setting.
    down(divider() - 30, 300);
    down(divider() + 30, 300);
    EXPECT_FALSE(began());
}
