/*
 * Plays fingers and button presses through the event injector and checks which views and gesture
 * recognizers hear of them. A touch is hit-tested when it goes down and keeps that view for its
 * later phases, which climb the responder chain through views that do not handle them. Views write
 * the phases they get to one shared log, so its order is the order of delivery. The injector, the
 * dispatcher and the main run loop are shared between tests, while a scene builds its own window
 * and views.
 */
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/Clock.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKEvent.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKExclusiveTouch.h"
#include "toolkit/TKGestureEnvironment.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKGestureRecognizerDelegate.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKPress.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A view that writes what reaches it to a log, and passes the phases on up
// the responder chain unless it handles them.
class ResponderView : public TKView {
public:
    // With handles false the view logs a phase and also gives it to the base class, which carries
    // it up the chain; with true the phase ends here.
    ResponderView(std::string name, std::shared_ptr<Log> log, const Rect& frame, bool handles = true)
        : TKView(frame), name(std::move(name)), log(std::move(log)), handles(handles) {}

    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override {
        // Kept for the began and moved phases, so a test can compare the set a superview received
        // with the touch itself.
        lastTouches = touches;
        record("touchesBegan", [&] { TKView::touchesBeganWithEvent(touches, event); });
    }
    void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override {
        lastTouches = touches;
        record("touchesMoved", [&] { TKView::touchesMovedWithEvent(touches, event); });
    }
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override {
        record("touchesEnded", [&] { TKView::touchesEndedWithEvent(touches, event); });
    }
    void touchesCancelledWithEvent(const TKTouchSet& touches,
                                   const std::shared_ptr<TKEvent>& event) override {
        record("touchesCancelled", [&] { TKView::touchesCancelledWithEvent(touches, event); });
    }
    void pressesBeganWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override {
        record("pressesBegan", [&] { TKView::pressesBeganWithEvent(presses, event); });
    }
    void pressesEndedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override {
        record("pressesEnded", [&] { TKView::pressesEndedWithEvent(presses, event); });
    }
    void pressesCancelledWithEvent(const TKPressSet& presses,
                                   const std::shared_ptr<TKEvent>& event) override {
        record("pressesCancelled", [&] { TKView::pressesCancelledWithEvent(presses, event); });
    }
    // Lets a test make a view first responder, which is where presses go.
    bool canBecomeFirstResponder() const override { return true; }

    template <class PassOn> void record(const std::string& what, PassOn passOn) {
        // Logged before passing on, so a view's line comes before its superview's. The other way
        // round, the panel would be listed ahead of the button.
        log->push_back(name + " " + what);
        if (!handles) {
            passOn();
        }
    }

    std::string name;
    std::shared_ptr<Log> log;
    bool handles;
    TKTouchSet lastTouches;
};

// Recognizes a press of the lock button when it comes up.
class LockPressRecognizer : public TKGestureRecognizer {
public:
    using TKGestureRecognizer::TKGestureRecognizer;

protected:
    // Ends on whatever press it is given. The button it responds to is chosen from outside, with
    // setAllowedPressTypes.
    void pressesEndedWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) override {
        setState(TKGestureRecognizerState::Ended);
    }
};

// Agrees to every pair of recognizers, so that two pans can begin on the same finger.
class AllowedTogether : public TKGestureRecognizerDelegate {
public:
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>&, const std::shared_ptr<TKGestureRecognizer>&) override {
        return true;
    }
};

// A shown window filling the main screen; in it a panel with its top left at
// (50, 100) on the screen, and in the panel a button at (20, 20).
struct Scene {
    // Declared before the views, which are built with it.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<ResponderView> panel =
        std::make_shared<ResponderView>("panel", log, Rect::make(50, 100, 275, 400));
    // The button does not handle phases, so what reaches it shows up in the log a second time for
    // the panel.
    std::shared_ptr<ResponderView> button =
        std::make_shared<ResponderView>("button", log, Rect::make(20, 20, 100, 100), false);
    TKEventInjector& injector = *TKEventInjector::sharedInstance();

    Scene() {
        window->makeKeyAndVisible();
        window->addSubview(panel);
        panel->addSubview(button);
    }
};

// In the window's coordinates. Taking off the panel's (50, 100) and the button's (20, 20) leaves
// (30, 30) inside the button.
constexpr Point kInButton{100, 150};

} // namespace

TEST(TKEventDeliveryTest, TheTargetIsFixedAtTouchDownAndPhasesClimbTheResponderChain) {
    Scene scene;
    const long finger = *scene.injector.touchDown(kInButton);
    // Held here because the injector stops knowing a finger once it is up, while the test still
    // reads the touch's last phase.
    const std::shared_ptr<TKTouch> touch = scene.injector.touchForFinger(finger);
    EXPECT_EQ(touch->view(), scene.button);
    EXPECT_EQ(touch->window(), scene.window);
    EXPECT_EQ(touch->locationInView(scene.button), (Point{30, 30}));
    EXPECT_EQ(touch->phase(), TKTouchPhase::Began);

    // Moves the clock on, so the timestamp check can tell the time of the move from the time of
    // the touch down.
    RunLoop::advance(0.25);
    // Far outside the button (and the panel): still the button's touch.
    scene.injector.touchMove(finger, {10, 600});
    EXPECT_EQ(touch->phase(), TKTouchPhase::Moved);
    EXPECT_EQ(touch->locationInView(nullptr), (Point{10, 600}));
    // The previous location is the touch down at (100, 150), which is (50, 50) once the panel's
    // origin is taken off.
    EXPECT_EQ(touch->previousLocationInView(scene.panel), (Point{50, 50}));
    EXPECT_DOUBLE_EQ(touch->timestamp(), Clock::current().mediaTime());
    EXPECT_EQ(scene.panel->lastTouches, (TKTouchSet{touch})) << "passed on with the same touches";
    scene.injector.touchUp(finger);
    EXPECT_EQ(touch->phase(), TKTouchPhase::Ended);

    // The button does not handle touches: each phase reaches it, then its superview.
    EXPECT_EQ(*scene.log, (Log{"button touchesBegan", "panel touchesBegan", "button touchesMoved",
                               "panel touchesMoved", "button touchesEnded", "panel touchesEnded"}));
}

TEST(TKEventDeliveryTest, TouchesGoToTheTopmostWindowThatTakesThem) {
    Scene scene;
    // The overlay covers the top 200 points, so the button's point at y 150 lies under it.
    auto overlay = std::make_shared<TKWindow>(Rect::make(0, 0, 375, 200));
    overlay->setWindowLevel(TKWindowLevelAlert);
    overlay->setHidden(false);
    auto banner = std::make_shared<ResponderView>("banner", scene.log, Rect::make(0, 0, 375, 200));
    overlay->addSubview(banner);
    overlay->setUserInteractionEnabled(false);

    scene.injector.tap(kInButton);
    EXPECT_EQ(scene.log->front(), "button touchesBegan")
        << "an overlay that takes no touches lets them through";
    overlay->setUserInteractionEnabled(true);
    scene.log->clear();
    scene.injector.tap(kInButton);
    // The banner handles its touches and sits in the higher window, so neither the button nor the
    // panel hears of this tap.
    EXPECT_EQ(*scene.log, (Log{"banner touchesBegan", "banner touchesEnded"}));

    scene.log->clear();
    const std::optional<long> outside = scene.injector.touchDown({-50, -50});
    ASSERT_TRUE(outside.has_value()) << "a touch nowhere is still a finger";
    // The finger is tracked and has a touch, but with no view there is nobody to deliver its
    // phases to.
    EXPECT_EQ(scene.injector.touchForFinger(*outside)->view(), nullptr);
    scene.injector.touchUp(*outside);
    EXPECT_TRUE(scene.log->empty());
}

TEST(TKEventDeliveryTest, AViewLeavingItsWindowMidTouchIsCancelled) {
    Scene scene;
    auto pan = std::make_shared<TKPanGestureRecognizer>();
    TKGestureEnvironment::sharedInstance()->addGestureRecognizerToView(pan, scene.window);
    auto lost = std::make_shared<TKPanGestureRecognizer>();
    TKGestureEnvironment::sharedInstance()->addGestureRecognizerToView(lost, scene.panel);
    std::vector<TKGestureRecognizerState> lostStates;
    lost->addTargetAction(nullptr, [&](TKGestureRecognizer& r) { lostStates.push_back(r.state()); });
    auto delegate = std::make_shared<AllowedTogether>();
    // One delegate on one of the two pans is enough for both to begin.
    pan->setDelegate(delegate);
    // A pan that begins would otherwise cancel the panel's touches itself. With that turned off on
    // both, the cancellation below can come from the removal alone.
    pan->setCancelsTouchesInView(false);
    lost->setCancelsTouchesInView(false);

    // Inside the panel but outside the button, so the panel is the touch's own view, and both pans
    // follow it.
    const long finger = *scene.injector.touchDown({300, 300});
    scene.injector.touchMove(finger, {300, 320});
    ASSERT_EQ(pan->state(), TKGestureRecognizerState::Began);
    ASSERT_EQ(lost->state(), TKGestureRecognizerState::Began);

    // The touch goes on although its view has gone: the pan on the window still follows it, while
    // the one on the panel is cancelled.
    scene.panel->removeFromSuperview();
    EXPECT_EQ(scene.log->back(), "panel touchesCancelled");
    EXPECT_EQ(lostStates.back(), TKGestureRecognizerState::Cancelled) << "its view left with it";

    scene.log->clear();
    scene.injector.touchMove(finger, {300, 340});
    scene.injector.touchUp(finger);
    EXPECT_TRUE(scene.log->empty()) << "nothing more for the view that left";
    // Counted from the touch down at y 300 to the last move at 340, so the removal in between
    // loses none of the distance.
    EXPECT_EQ(pan->translationInView(nullptr), (Point{0, 40})) << "the window's recognizer keeps the touch";
}

TEST(TKEventDeliveryTest, AViewLeavingItsWindowMidTouchIsCancelledAtOnce) {
    Scene scene;
    const long first = *scene.injector.touchDown(kInButton);
    scene.log->clear();
    scene.button->removeFromSuperview();
    // By the time of the cancellation the button has no superview, so the phase it passes on does
    // not reach the panel.
    EXPECT_EQ(*scene.log, (Log{"button touchesCancelled"}));
    // The first finger is still down but has lost its view; a new one on the panel is delivered as
    // usual.
    const long second = *scene.injector.touchDown({300, 400});
    EXPECT_EQ(scene.log->back(), "panel touchesBegan");
    scene.injector.touchUp(first);
    scene.injector.touchUp(second);
    // The first finger's lift reaches no view, so this last line belongs to the second finger.
    EXPECT_EQ(scene.log->back(), "panel touchesEnded");
}

TEST(TKEventDeliveryTest, TapCountsOnTheClock) {
    struct Case {
        const char* name;
        TimeInterval gap;
        Point second;
        unsigned long expected;
    };
    // Each case changes the gap or the distance from the first tap. 0.2 s and 10 points each way
    // still make a double tap; 0.4 s on the same spot, or 100 points away after 0.1 s, start again
    // at 1.
    const std::vector<Case> cases = {
        {"quick and close", 0.2, {110, 160}, 2},
        {"too late", 0.4, kInButton, 1},
        {"too far", 0.1, {200, 150}, 1},
    };
    for (const Case& test : cases) {
        Scene scene;
        scene.injector.tap(kInButton);
        RunLoop::advance(test.gap);
        const long finger = *scene.injector.touchDown(test.second);
        // The count is settled at touch down, so it is read before the finger lifts.
        EXPECT_EQ(scene.injector.touchForFinger(finger)->tapCount(), test.expected) << test.name;
        scene.injector.touchUp(finger);
        // Longer than the gap that already counts as too late, so a case's taps do not run on into
        // the next one's count.
        RunLoop::advance(1);
    }
}

TEST(TKEventDeliveryTest, TheEventListsTheTouchesDown) {
    Scene scene;
    const long first = *scene.injector.touchDown(kInButton);
    const long second = *scene.injector.touchDown({300, 400});
    // This one object follows the touches: the checks after each lift read it again without
    // fetching it anew.
    const auto event = TKEventDispatcher::sharedInstance()->touchesEvent();
    const auto touchInButton = scene.injector.touchForFinger(first);
    const auto touchInPanel = scene.injector.touchForFinger(second);
    EXPECT_EQ(event->type(), TKEventType::Touches);
    EXPECT_EQ(event->allTouches(), (TKTouchSet{touchInButton, touchInPanel}));
    EXPECT_EQ(event->touchesForView(scene.button), (TKTouchSet{touchInButton}));
    EXPECT_EQ(event->touchesForView(scene.panel), (TKTouchSet{touchInButton, touchInPanel}))
        << "a view's touches include its subviews'";
    // Both fingers are in the same window, whichever view they landed on.
    EXPECT_EQ(event->touchesForWindow(scene.window).size(), 2U);
    scene.injector.touchUp(first);
    EXPECT_EQ(event->allTouches(), (TKTouchSet{touchInPanel}));
    scene.injector.touchUp(second);
    EXPECT_TRUE(event->allTouches().empty());
}

// Each finger's move is its own event: in it the other fingers stand still,
// so a reader of the event's motion counts each step once.
TEST(TKEventDeliveryTest, FingersThatDoNotMoveInAnEventHaveNotMovedSinceTheLastOne) {
    Scene scene;
    const long first = *scene.injector.touchDown({100, 150});
    const long second = *scene.injector.touchDown({300, 400});
    const auto firstTouch = scene.injector.touchForFinger(first);
    const auto secondTouch = scene.injector.touchForFinger(second);
    scene.injector.touchMove(first, {110, 150});
    scene.injector.touchMove(second, {310, 400});
    EXPECT_EQ(secondTouch->previousLocationInView(nullptr), (Point{300, 400}));
    EXPECT_EQ(firstTouch->locationInView(nullptr), (Point{110, 150}));
    // The first finger went from 100 to 110 in its own event. In the second finger's event its
    // previous place catches up with its present one, so its motion there is zero and not another
    // 10.
    EXPECT_EQ(firstTouch->previousLocationInView(nullptr), (Point{110, 150}));
    scene.injector.touchUp(first);
    scene.injector.touchUp(second);
}

TEST(TKEventDeliveryTest, TheInjectorRefusesBadInput) {
    Scene scene;
    // The second argument asks for a particular finger number; without it the injector picks one.
    const long finger = *scene.injector.touchDown(kInButton, 3);
    EXPECT_EQ(finger, 3);
    EXPECT_FALSE(scene.injector.touchDown(kInButton, 3).has_value()) << "already down";
    // Finger numbers start at 0 and end below kMaximumFingers, so the limit itself is refused, as
    // is -1.
    EXPECT_FALSE(scene.injector.touchDown(kInButton, TKEventInjector::kMaximumFingers).has_value());
    EXPECT_FALSE(scene.injector.touchDown(kInButton, -1).has_value());
    // Finger 3 is taken but 0 is free, so 0 is chosen and not the number after the highest one in
    // use.
    EXPECT_EQ(*scene.injector.touchDown(kInButton), 0) << "the lowest free finger";
    EXPECT_FALSE(scene.injector.touchMove(7, {1, 1}));
    EXPECT_FALSE(scene.injector.touchUp(7));
    // A swipe needs at least one step, and its duration must not be negative.
    EXPECT_FALSE(scene.injector.swipe({1, 1}, {2, 2}, 0.1, 0).has_value());
    EXPECT_FALSE(scene.injector.swipe({1, 1}, {2, 2}, -1, 3).has_value());
    // A button has to go down before it can come up, and cannot go down twice in a row.
    EXPECT_FALSE(scene.injector.press(TKPressType::HomeButton, false)) << "not down";
    EXPECT_TRUE(scene.injector.press(TKPressType::HomeButton, true));
    EXPECT_FALSE(scene.injector.press(TKPressType::HomeButton, true)) << "already down";
    // A refusal also leaves a record in the log naming the finger and the reason, beside the empty
    // or false result.
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("finger 3: it is already down").empty());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("finger 7: it is not down").empty());
}

TEST(TKEventDeliveryTest, ASwipePlaysOnTheClockInEveryRunLoopMode) {
    Scene scene;
    // While a scroller tracks, default-mode timers wait; the swipe goes on.
    RunLoop::main().setCurrentMode(RunLoopMode::Tracking);
    bool defaultTimerFired = false;
    RunLoop::main().addTimerForMode(
        RunLoopTimer::withTimeInterval(0.05, false, [&](RunLoopTimer&) { defaultTimerFired = true; }),
        RunLoopMode::Default);
    // From y 150 to 450 in 0.3 s with 3 steps: a move of 100 points each tenth of a second.
    const long finger = *scene.injector.swipe(kInButton, {100, 450}, 0.3, 3);
    RunLoop::advance(0.15);
    // After 0.15 s one step has been played, so the finger is at 250; it does not glide between
    // steps.
    EXPECT_EQ(scene.injector.touchForFinger(finger)->locationInView(nullptr), (Point{100, 250}));
    RunLoop::advance(0.15);
    EXPECT_EQ(scene.injector.touchForFinger(finger), nullptr) << "up with the last step";
    EXPECT_FALSE(defaultTimerFired);
    EXPECT_EQ(*scene.log,
              (Log{"button touchesBegan", "panel touchesBegan", "button touchesMoved", "panel touchesMoved",
                   "button touchesMoved", "panel touchesMoved", "button touchesMoved", "panel touchesMoved",
                   "button touchesEnded", "panel touchesEnded"}));
    // Back in the default mode, the timer that came due long ago fires on the next advance.
    RunLoop::main().setCurrentMode(RunLoopMode::Default);
    RunLoop::advance(0.01);
    EXPECT_TRUE(defaultTimerFired);
}

TEST(TKEventDeliveryTest, CancellingAllTouchesStopsASwipe) {
    Scene scene;
    scene.injector.swipe(kInButton, {100, 450}, 0.3, 3);
    RunLoop::advance(0.15);
    // At 0.15 s the swipe has made one of its three moves. The full second that follows would play
    // the other two if its timer were still running.
    scene.injector.cancelAllTouches();
    RunLoop::advance(1);
    EXPECT_EQ(*scene.log, (Log{"button touchesBegan", "panel touchesBegan", "button touchesMoved",
                               "panel touchesMoved", "button touchesCancelled", "panel touchesCancelled"}));
}

TEST(TKEventDeliveryTest, PressesGoToTheFirstResponderAndPressRecognizers) {
    Scene scene;
    // Nobody has become first responder yet, so the press stays with the window and no view logs
    // it.
    scene.injector.press(TKPressType::LockButton, true);
    scene.injector.press(TKPressType::LockButton, false);
    EXPECT_TRUE(scene.log->empty()) << "no first responder: the window takes it";

    ASSERT_TRUE(scene.button->becomeFirstResponder());
    scene.injector.press(TKPressType::HomeButton, true);
    // The event lists a press while it is held, so it is read before the button comes up.
    EXPECT_EQ(TKEventDispatcher::sharedInstance()->pressesEvent()->allPresses().size(), 1U);
    scene.injector.press(TKPressType::HomeButton, false);
    EXPECT_EQ(*scene.log, (Log{"button pressesBegan", "panel pressesBegan", "button pressesEnded",
                               "panel pressesEnded"}));

    // A recognizer on the panel that takes lock presses takes them away from the responders.
    auto lock = std::make_shared<LockPressRecognizer>();
    // Keeps home presses away from the recognizer, which itself would end on any type.
    lock->setAllowedPressTypes({TKPressType::LockButton});
    int recognized = 0;
    lock->addTargetAction(nullptr, [&](TKGestureRecognizer&) { ++recognized; });
    TKGestureEnvironment::sharedInstance()->addGestureRecognizerToView(lock, scene.panel);
    scene.log->clear();
    scene.injector.press(TKPressType::LockButton, true);
    scene.injector.press(TKPressType::LockButton, false);
    EXPECT_EQ(recognized, 1);
    // The responders do hear the press begin. Once the recognizer succeeds as the button comes up,
    // they get a cancellation in place of the end.
    EXPECT_EQ(*scene.log, (Log{"button pressesBegan", "panel pressesBegan", "button pressesCancelled",
                               "panel pressesCancelled"}));

    scene.log->clear();
    scene.injector.press(TKPressType::HomeButton, true);
    scene.injector.press(TKPressType::HomeButton, false);
    EXPECT_EQ(recognized, 1) << "a type it does not take";
    // The recognizer ignores the home button, so the responders see this press through to its end.
    EXPECT_EQ(scene.log->back(), "panel pressesEnded");
}

TEST(TKEventDeliveryTest, AViewThatTakesExclusiveTouchSharesItsWindowWithNoOtherTouch) {
    Scene scene;
    // Directly in the window and clear of the panel, so it shares nothing but the window with the
    // exclusive button.
    auto other = std::make_shared<ResponderView>("other", scene.log, Rect::make(0, 600, 100, 60));
    scene.window->addSubview(other);
    TKViewSetExclusiveTouch(*scene.button, true);
    EXPECT_TRUE(TKViewIsExclusiveTouch(*scene.button));
    EXPECT_FALSE(TKViewIsExclusiveTouch(*other));

    // A finger on the exclusive view keeps a second one off the other view.
    const long first = *scene.injector.touchDown(kInButton);
    const long second = *scene.injector.touchDown({50, 630});
    // The second finger is accepted, but is given no view, since the exclusive view already holds
    // a touch in this window.
    EXPECT_EQ(scene.injector.touchForFinger(second)->view(), nullptr);
    scene.injector.touchUp(second);
    scene.injector.touchUp(first);

    // And a finger elsewhere keeps the exclusive view from a second one.
    const long elsewhere = *scene.injector.touchDown({50, 630});
    EXPECT_EQ(scene.injector.touchForFinger(elsewhere)->view(), other);
    const long late = *scene.injector.touchDown(kInButton);
    // The rule works the other way too: the exclusive view does not join a window where another
    // view already has a touch.
    EXPECT_EQ(scene.injector.touchForFinger(late)->view(), nullptr);
    scene.injector.touchUp(late);
    scene.injector.touchUp(elsewhere);

    // Alone, it takes touches as any view; and views share by default.
    scene.log->clear();
    scene.injector.tap(kInButton);
    EXPECT_EQ(scene.log->front(), "button touchesBegan");
    // Without the flag, the same two fingers that were kept apart above each get their view.
    TKViewSetExclusiveTouch(*scene.button, false);
    const long a = *scene.injector.touchDown(kInButton);
    const long b = *scene.injector.touchDown({50, 630});
    EXPECT_EQ(scene.injector.touchForFinger(b)->view(), other);
    scene.injector.touchUp(b);
    scene.injector.touchUp(a);
}
