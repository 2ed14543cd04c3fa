/*
 * Feeds injected touches and button presses to gesture recognizers and compares what they and the
 * views report with expected logs. Each test builds a Scene, attaches recognizers to its views,
 * drives fingers through the shared injector and moves time with RunLoop::advance. Views and
 * recognizer actions write to one log, so the order of its lines is the order of delivery, and the
 * stamps are seconds since the scene was made. The injector, the dispatcher and the gesture
 * environment are shared between tests, so touches and system recognizers have to be ended or
 * removed before the next scene.
 */
#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKGestureEnvironment.h"
#include "toolkit/TKGestureRecognizerDelegate.h"
#include "toolkit/TKLongPressGestureRecognizer.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKPinchGestureRecognizer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScreenEdgePanGestureRecognizer.h"
#include "toolkit/TKSwipeGestureRecognizer.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Each scene reads the clock from when it was made.
TimeInterval& timeOrigin() {
    static TimeInterval origin = 0;
    return origin;
}

// Two decimals hide the small rounding errors that summed clock steps leave, so the expected lines
// can be compared as plain strings. After steps of 0.49 and 0.01 the stamp reads "0.50".
std::string now() {
    return fmt::format("{:.2f}", Clock::current().mediaTime() - timeOrigin());
}

// A view that writes the touch phases it gets, with the time, to a log.
class TouchLoggingView : public TKView {
public:
    TouchLoggingView(std::string name, std::shared_ptr<Log> log, const Rect& frame)
        : TKView(frame), _name(std::move(name)), _log(std::move(log)) {}

    void touchesBeganWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) override {
        record("began");
    }
    void touchesMovedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) override {
        record("moved");
    }
    void touchesEndedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) override {
        record("ended");
    }
    void touchesCancelledWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) override {
        record("cancelled");
    }

private:
    // One line is written per callback, however many touches the set holds. The log is shared with
    // the other views and the recognizer actions, which is what makes the relative order of their
    // lines meaningful.
    void record(const std::string& phase) { _log->push_back(now() + " " + _name + " " + phase); }

    std::string _name;
    std::shared_ptr<Log> _log;
};

// Answers the recognizer's questions from plain flags, ignoring which recognizer or touch is asked
// about. With the defaults a recognizer may begin and sees its touches, but doesn't share a
// gesture with another. Tests set the flags before the touch goes down.
class ScriptedDelegate : public TKGestureRecognizerDelegate {
public:
    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>&) override {
        return shouldBegin;
    }
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<TKGestureRecognizer>&,
                                             const std::shared_ptr<TKTouch>&) override {
        return shouldReceiveTouch;
    }
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>&, const std::shared_ptr<TKGestureRecognizer>&) override {
        return simultaneous;
    }

    bool shouldBegin = true;
    bool shouldReceiveTouch = true;
    bool simultaneous = false;
};

// A shown window filling the main screen, with a panel in it (its top left
// at (50, 100) on the screen) and a button in the panel. Every recognizer
// attached through it logs its reported states with the time.
struct Scene {
    // Has to stay ahead of panel and button: members are initialized in the order they are
    // declared, and both views copy this pointer while they are built.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<TouchLoggingView> panel =
        std::make_shared<TouchLoggingView>("panel", log, Rect::make(50, 100, 275, 400));
    std::shared_ptr<TouchLoggingView> button =
        std::make_shared<TouchLoggingView>("button", log, Rect::make(20, 20, 100, 100));
    TKEventInjector& injector = *TKEventInjector::sharedInstance();

    Scene() {
        // Resets the origin for this scene, so a table test that builds a scene per case gets
        // stamps starting at 0.00 each time, although the clock itself runs on.
        timeOrigin() = Clock::current().mediaTime();
        window->setHidden(false);
        window->addSubview(panel);
        panel->addSubview(button);
    }

    // Builds the recognizer with a null target and an action that logs its state, then adds it to
    // the view. The action holds its own copies of the log pointer and the name, so it doesn't
    // depend on the Scene staying alive. A recognizer that fails writes no line; tests read that
    // from the missing lines or from state(). The order of attaching matters where several
    // recognizers compete on one view.
    template <class Recognizer>
    std::shared_ptr<Recognizer> attach(const std::string& name, const std::shared_ptr<TKView>& view) {
        auto recognizer = std::make_shared<Recognizer>(nullptr, [log = log, name](TKGestureRecognizer& r) {
            log->push_back(now() + " " + name + " " + TKGestureRecognizerStateName(r.state()));
        });
        TKGestureEnvironment::sharedInstance()->addGestureRecognizerToView(recognizer, view);
        return recognizer;
    }

    // Down, moves in steps of one point to `to`, up, all at once.
    void drag(const Point& from, const Point& to) {
        const long finger = *injector.touchDown(from);
        dragFinger(finger, from, to);
        injector.touchUp(finger);
    }
    // Moves a finger that is already down and leaves it down, so a test can look at the state in
    // mid-gesture or carry on from there. The clock doesn't advance, so each move carries the same
    // time.
    void dragFinger(long finger, const Point& from, const Point& to) {
        // The longer axis sets the number of steps: from (5, 300) to (25, 360) takes 60 moves,
        // each one point down and a third of a point right. A distance under one point truncates
        // to 0 steps; the loop is then skipped and the division by steps is not reached.
        const int steps = static_cast<int>(std::max(std::fabs(to.x - from.x), std::fabs(to.y - from.y)));
        for (int step = 1; step <= steps; ++step) {
            // Each position is worked out from the start instead of being added to the last one,
            // so rounding doesn't build up, and f is exactly 1 on the last step.
            const double f = static_cast<double>(step) / steps;
            injector.touchMove(finger, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        }
    }
};

// In the panel, away from the button.
constexpr Point kInPanel{200, 300};
// The button covers (70, 120) to (170, 220) on the screen: the panel's origin (50, 100) plus its
// own (20, 20). A touch here is also inside the panel, so recognizers on both views can take part.
constexpr Point kInButton{100, 150};

} // namespace

// The single tap may not be reported until the double tap has failed, which costs a wait of 0.35 s
// after a lone tap. While that is open the panel has seen its touch begin but not end; the touch
// is cancelled once a tap is recognized.
TEST(TKGestureTest, TapVersusDoubleTapWithAFailureRequirement) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> script;
        Log expected;
    };
    const std::vector<Case> cases = {
        {"one tap: the single tap waits for the double tap to fail",
         [](Scene& s) { s.injector.tap(kInPanel); },
         {"0.00 panel began", "0.35 single ended", "0.35 panel cancelled"}},
        {"two quick taps: the double tap, and the single tap fails",
         [](Scene& s) {
             // The second tap comes at 0.20, inside the 0.35 s wait, and 20 points away still
             // counts as the same double tap. Both of the panel's touches are then cancelled,
             // hence the two equal lines at the end.
             s.injector.tap(kInPanel);
             RunLoop::advance(0.2);
             s.injector.tap({kInPanel.x + 20, kInPanel.y});
         },
         {"0.00 panel began", "0.20 panel began", "0.20 double ended", "0.20 panel cancelled",
          "0.20 panel cancelled"}},
        {"two slow taps: two single taps",
         [](Scene& s) {
             // At 0.50 the first wait has already run out at 0.35, so the second tap starts a
             // sequence of its own and is reported at 0.50 + 0.35 = 0.85.
             s.injector.tap(kInPanel);
             RunLoop::advance(0.5);
             s.injector.tap(kInPanel);
         },
         {"0.00 panel began", "0.35 single ended", "0.35 panel cancelled", "0.50 panel began",
          "0.85 single ended", "0.85 panel cancelled"}},
        {"a touch that moves too far is no tap: the panel keeps its touch",
         [](Scene& s) {
             // 46 moves of one point. Both taps fail on the movement while the finger is down, so
             // the panel's touch ends normally at 0.00 with no wait.
             s.drag(kInPanel, {kInPanel.x + 46, kInPanel.y});
         },
         {"0.00 panel began", "0.00 panel moved", "0.00 panel ended"}},
    };
    for (const Case& test : cases) {
        Scene scene;
        auto single = scene.attach<TKTapGestureRecognizer>("single", scene.panel);
        auto twice = scene.attach<TKTapGestureRecognizer>("double", scene.panel);
        twice->setNumberOfTapsRequired(2);
        // Without this the single tap would have no reason to hold back when the first finger
        // lifts, and the 0.35 stamps would not come about.
        single->requireGestureRecognizerToFail(twice);

        test.script(scene);
        // Runs past the 0.35 s wait, so a lone tap has been settled before the log is compared.
        RunLoop::advance(1);
        // The moves after the first repeat the same line; keep one.
        scene.log->erase(
            std::unique(scene.log->begin(), scene.log->end(),
                        [](const auto& a, const auto& b) { return a == b && a.ends_with("moved"); }),
            scene.log->end());
        EXPECT_EQ(*scene.log, test.expected) << test.name;
        // Recognizers must be back at Possible, with none still active in the shared environment,
        // or the next gesture would meet leftovers of this one.
        EXPECT_EQ(single->state(), TKGestureRecognizerState::Possible) << test.name;
        EXPECT_EQ(twice->state(), TKGestureRecognizerState::Possible) << test.name;
        EXPECT_TRUE(TKGestureEnvironment::sharedInstance()->activeGestureRecognizers().empty()) << test.name;
    }
}

TEST(TKGestureTest, ALongPressIsRecognizedAtItsMinimumDurationAndNotBefore) {
    Scene scene;
    auto press = scene.attach<TKLongPressGestureRecognizer>("press", scene.panel);
    const long finger = *scene.injector.touchDown(kInPanel);
    // Stops just short of the 0.50 s minimum. The panel has its touch by now, because the press
    // doesn't hold touches back by default.
    RunLoop::advance(0.49);
    EXPECT_EQ(press->state(), TKGestureRecognizerState::Possible);
    EXPECT_EQ(*scene.log, (Log{"0.00 panel began"}));

    RunLoop::advance(0.01);
    EXPECT_EQ(press->state(), TKGestureRecognizerState::Began);
    // 30 points is far more than a waiting press tolerates (11 points already fail it in the table
    // of the next test), but once it has begun, movement is reported as a change. The panel's
    // touch was cancelled when the press began, so no panel line follows.
    scene.injector.touchMove(finger, {kInPanel.x + 30, kInPanel.y});
    RunLoop::advance(0.1);
    scene.injector.touchUp(finger);
    EXPECT_EQ(*scene.log, (Log{"0.00 panel began", "0.50 press began", "0.50 panel cancelled",
                               "0.50 press changed", "0.60 press ended"}));
    EXPECT_EQ(press->state(), TKGestureRecognizerState::Possible) << "reset once the finger is up";
}

TEST(TKGestureTest, LongPressFailures) {
    // setUp changes the recognizer before any touch; script runs with the first finger already
    // down at kInPanel and gets its number. An empty expected log means that the press failed
    // without reporting anything.
    struct Case {
        const char* name;
        std::function<void(TKLongPressGestureRecognizer&)> setUp;
        std::function<void(Scene&, long finger)> script;
        Log expected;
    };
    const std::vector<Case> cases = {
        {"lifted before the duration",
         [](TKLongPressGestureRecognizer&) {},
         [](Scene& s, long finger) {
             RunLoop::advance(0.4);
             s.injector.touchUp(finger);
         },
         {}},
        {"moved past the allowable movement",
         [](TKLongPressGestureRecognizer&) {},
         [](Scene& s, long finger) {
             RunLoop::advance(0.2);
             // 11 points to the side ends the press's chances, so nothing is logged although the
             // finger stays down well past 0.50.
             s.injector.touchMove(finger, {kInPanel.x + 11, kInPanel.y});
         },
         {}},
        {"moved within the allowable movement",
         [](TKLongPressGestureRecognizer&) {},
         [](Scene& s, long finger) {
             RunLoop::advance(0.2);
             // 6 points on both axes is about 8.5 points in a straight line, less than the 11 that
             // fail. Adding the axes up would give 12, so this case also pins down how the
             // distance is measured.
             s.injector.touchMove(finger, {kInPanel.x + 6, kInPanel.y + 6});
         },
         {"0.50 press began"}},
        {"a second finger",
         [](TKLongPressGestureRecognizer&) {},
         [](Scene& s, long) {
             RunLoop::advance(0.2);
             // A finger too many fails the waiting press, even though the first one hasn't moved.
             s.injector.touchDown({kInPanel.x + 40, kInPanel.y});
         },
         {}},
        {"two fingers required",
         [](TKLongPressGestureRecognizer& r) { r.setNumberOfTouchesRequired(2); },
         [](Scene& s, long) {
             RunLoop::advance(0.2);
             // The duration counts from the moment the required number of fingers is down: 0.2 +
             // 0.5 = 0.70, not 0.50.
             s.injector.touchDown({kInPanel.x + 40, kInPanel.y});
         },
         {"0.70 press began"}},
        {"no minimum duration: at touch-down",
         [](TKLongPressGestureRecognizer& r) { r.setMinimumPressDuration(0); },
         [](Scene&, long) {},
         {"0.00 press began"}},
        {"a longer minimum",
         [](TKLongPressGestureRecognizer& r) { r.setMinimumPressDuration(0.75); },
         [](Scene&, long) {},
         {"0.75 press began"}},
    };
    for (const Case& test : cases) {
        Scene scene;
        auto press = scene.attach<TKLongPressGestureRecognizer>("press", scene.panel);
        press->setCancelsTouchesInView(false);
        test.setUp(*press);
        // The setup and the touch belong to separate steps; starting from an empty log keeps
        // anything logged earlier out of the comparison.
        scene.log->clear();
        const long finger = *scene.injector.touchDown(kInPanel);
        test.script(scene, finger);
        // Longer than the largest minimum in the table (0.75), so a press that wrongly survived
        // its failure would have had time to begin and show up.
        RunLoop::advance(2);
        // The panel keeps its touches here and logs them too; with its lines removed, the expected
        // logs hold the press alone.
        std::erase_if(*scene.log,
                      [](const std::string& line) { return line.find("panel") != std::string::npos; });
        EXPECT_EQ(*scene.log, test.expected) << test.name;
        // Most cases leave a finger down. Cancelling comes after the comparison, so its effects on
        // the press are not part of the expected log, and the shared injector starts the next case
        // with no finger down.
        scene.injector.cancelAllTouches();
    }
}

TEST(TKGestureTest, DisablingARecognizerMidGestureCancelsIt) {
    Scene scene;
    auto pan = scene.attach<TKPanGestureRecognizer>("pan", scene.panel);
    const long finger = *scene.injector.touchDown(kInPanel);
    scene.dragFinger(finger, kInPanel, {kInPanel.x + 20, kInPanel.y});
    // Twenty moves take the pan past its hysteresis and on into Changed, so disabling it now hits
    // a gesture in progress.
    ASSERT_EQ(pan->state(), TKGestureRecognizerState::Changed);

    // The cancellation is reported and the state reset within this call; the checks below run with
    // no run loop turn in between.
    pan->setEnabled(false);
    EXPECT_EQ(scene.log->back(), "0.00 pan cancelled");
    EXPECT_EQ(pan->state(), TKGestureRecognizerState::Possible) << "reset at once";
    // Marks the log's length so that the rest of this touch can be shown to add nothing. The panel
    // lost the touch when the pan began, and it doesn't get it back when the pan is cancelled.
    const std::size_t lines = scene.log->size();
    scene.dragFinger(finger, {kInPanel.x + 20, kInPanel.y}, {kInPanel.x + 40, kInPanel.y});
    scene.injector.touchUp(finger);
    EXPECT_EQ(scene.log->size(), lines) << "neither the pan nor the panel sees the rest of the touch";

    pan->setEnabled(true);
    // A new touch is needed for the pan to work again. The search below starts at the mark, so
    // lines of the cancelled gesture can't satisfy it.
    scene.drag(kInPanel, {kInPanel.x, kInPanel.y + 20});
    EXPECT_EQ(pan->state(), TKGestureRecognizerState::Possible);
    EXPECT_NE(std::find(scene.log->begin() + static_cast<long>(lines), scene.log->end(), "0.00 pan ended"),
              scene.log->end())
        << "the next gesture is recognized again";
}

TEST(TKGestureTest, DisablingARecognizerThatIsStillPossibleFailsIt) {
    // The single tap waits for the double tap; disabling the double tap fails
    // it, and the single tap goes on without waiting for the interval.
    Scene scene;
    auto single = scene.attach<TKTapGestureRecognizer>("single", scene.panel);
    auto twice = scene.attach<TKTapGestureRecognizer>("double", scene.panel);
    twice->setNumberOfTapsRequired(2);
    single->requireGestureRecognizerToFail(twice);
    scene.injector.tap(kInPanel);
    // The double tap is still waiting for its second tap: 0.1 s is well inside the 0.35 s wait.
    RunLoop::advance(0.1);
    // Failing the double tap releases the single tap at once. It is logged at 0.10 instead of
    // 0.35, without the run loop having to advance again.
    twice->setEnabled(false);
    EXPECT_EQ(*scene.log, (Log{"0.00 panel began", "0.10 single ended", "0.10 panel cancelled"}));
    EXPECT_EQ(twice->state(), TKGestureRecognizerState::Possible);
}

// Two pans follow the same finger, and the second to ask may begin if either delegate allows it.
// Without a yes from one of them, the pan that begins first shuts the other out.
TEST(TKGestureTest, TwoRecognizersAllowedTogetherBothBegin) {
    struct Case {
        const char* name;
        bool firstAllows;
        bool secondAllows;
        bool secondOnButton;
        Log expected;
    };
    // Order in the expected logs is part of the check. On one view the recognizer attached first
    // asks first; across views the one on the deeper view does, which is why "second" leads once
    // it sits on the button.
    const std::vector<Case> cases = {
        {"exclusive: the first to ask takes the gesture", false, false, false, {"0.00 first began"}},
        {"allowed by the first's delegate", true, false, false, {"0.00 first began", "0.00 second began"}},
        {"allowed by the second's delegate", false, true, false, {"0.00 first began", "0.00 second began"}},
        {"exclusive across views: the deeper view's goes first", false, false, true, {"0.00 second began"}},
        {"allowed across views", true, false, true, {"0.00 second began", "0.00 first began"}},
    };
    for (const Case& test : cases) {
        Scene scene;
        auto first = scene.attach<TKPanGestureRecognizer>("first", scene.panel);
        auto second =
            scene.attach<TKPanGestureRecognizer>("second", test.secondOnButton ? scene.button : scene.panel);
        auto firstDelegate = std::make_shared<ScriptedDelegate>();
        auto secondDelegate = std::make_shared<ScriptedDelegate>();
        firstDelegate->simultaneous = test.firstAllows;
        secondDelegate->simultaneous = test.secondAllows;
        first->setDelegate(firstDelegate);
        second->setDelegate(secondDelegate);

        // Inside the button and so inside the panel too: a recognizer on either view sees this
        // finger.
        const long finger = *scene.injector.touchDown(kInButton);
        // 11 points is enough movement for a pan to begin.
        scene.dragFinger(finger, kInButton, {kInButton.x, kInButton.y + 11});
        Log states;
        std::copy_if(scene.log->begin(), scene.log->end(), std::back_inserter(states),
                     [](const std::string& line) { return line.ends_with("began"); });
        // The views log "began" for their touches as well, so those lines have to go. What is left
        // is the order in which the pans began.
        std::erase_if(states, [](const std::string& line) {
            return line.find("panel") != std::string::npos || line.find("button") != std::string::npos;
        });
        EXPECT_EQ(states, test.expected) << test.name;
        scene.injector.touchUp(finger);
    }
}

// The two answers stop a pan in different ways. Refusing to begin makes it fail when it has moved
// far enough; refusing the touch means there is nothing to judge, so it stays Possible.
TEST(TKGestureTest, TheDelegateDecidesWhetherARecognizerBeginsAndWhatItSees) {
    struct Case {
        const char* name;
        bool shouldBegin;
        bool shouldReceiveTouch;
        TKGestureRecognizerState stateAfterMove;
    };
    const std::vector<Case> cases = {
        {"begins", true, true, TKGestureRecognizerState::Began},
        {"should not begin: fails", false, true, TKGestureRecognizerState::Failed},
        {"does not receive the touch: stays possible", true, false, TKGestureRecognizerState::Possible},
    };
    for (const Case& test : cases) {
        Scene scene;
        auto pan = scene.attach<TKPanGestureRecognizer>("pan", scene.panel);
        auto delegate = std::make_shared<ScriptedDelegate>();
        delegate->shouldBegin = test.shouldBegin;
        delegate->shouldReceiveTouch = test.shouldReceiveTouch;
        pan->setDelegate(delegate);
        TKGestureRecognizerState seen = TKGestureRecognizerState::Possible;
        pan->addTargetAction(nullptr, [&](TKGestureRecognizer& r) {
            // Keeps the first state reported and ignores later ones, so the Began seen during the
            // move isn't overwritten when the finger lifts.
            if (seen == TKGestureRecognizerState::Possible) {
                seen = r.state();
            }
        });

        const long finger = *scene.injector.touchDown(kInPanel);
        scene.injector.touchMove(finger, {kInPanel.x + 11, kInPanel.y});
        // A pan that failed or never got the touch reports no action, so its state is read
        // directly. This has to happen while the finger is still down, since a recognizer goes
        // back to Possible once the gesture is over.
        EXPECT_EQ(test.stateAfterMove == TKGestureRecognizerState::Began ? seen : pan->state(),
                  test.stateAfterMove)
            << test.name;
        // A pan that begins cancels the panel's touch, so the last line is then "pan ended". In
        // the other two cases the touch stays with the panel, and its "ended" comes last.
        const bool panelKeepsTouch = test.stateAfterMove != TKGestureRecognizerState::Began;
        scene.injector.touchUp(finger);
        EXPECT_EQ(scene.log->back() == "0.00 panel ended", panelKeepsTouch) << test.name;
    }
}

// Covers the three arrangements between a pan and the view under it: the view's touch is cancelled
// when the pan begins, it goes on alongside the pan, or it is held back until the pan has decided.
TEST(TKGestureTest, CancellingAndDelayingTheViewsTouches) {
    struct Case {
        const char* name;
        std::function<void(TKPanGestureRecognizer&)> setUp;
        Log expected;
    };
    // In each case the pan hears of a move before the view does, as "pan began" ahead of "panel
    // moved" shows. With touches delayed, the view gets no line at all, not even a cancellation,
    // because it was never told of the touch.
    const std::vector<Case> cases = {
        {"cancels touches in the view when it begins",
         [](TKPanGestureRecognizer&) {},
         {"0.00 panel began", "0.00 panel moved", "0.00 pan began", "0.00 panel cancelled",
          "0.00 pan changed", "0.00 pan ended"}},
        {"leaves the view its touches",
         [](TKPanGestureRecognizer& pan) { pan.setCancelsTouchesInView(false); },
         {"0.00 panel began", "0.00 panel moved", "0.00 pan began", "0.00 panel moved", "0.00 pan changed",
          "0.00 panel moved", "0.00 pan ended", "0.00 panel ended"}},
        {"delays touches began: the view never sees a touch the pan takes",
         [](TKPanGestureRecognizer& pan) { pan.setDelaysTouchesBegan(true); },
         {"0.00 pan began", "0.00 pan changed", "0.00 pan ended"}},
    };
    for (const Case& test : cases) {
        Scene scene;
        auto pan = scene.attach<TKPanGestureRecognizer>("pan", scene.panel);
        // Lets a three-point drag cover all the phases: the move to 1 is below 1.5 and goes to the
        // panel alone, the move to 2 begins the pan, the move to 3 changes it, and lifting ends
        // it.
        pan->_setHysteresis(1.5);
        test.setUp(*pan);
        scene.drag(kInPanel, {kInPanel.x + 3, kInPanel.y});
        EXPECT_EQ(*scene.log, test.expected) << test.name;
    }
}

TEST(TKGestureTest, ADelayedTouchReachesTheViewWhenTheRecognizerFails) {
    Scene scene;
    auto press = scene.attach<TKLongPressGestureRecognizer>("press", scene.panel);
    press->setDelaysTouchesBegan(true);
    const long finger = *scene.injector.touchDown(kInPanel);
    // This move and the next, 3 and 6 points from the start, stay within what the press allows. It
    // therefore remains undecided and the touch remains held.
    scene.injector.touchMove(finger, {kInPanel.x + 3, kInPanel.y});
    scene.injector.touchMove(finger, {kInPanel.x + 6, kInPanel.y});
    RunLoop::advance(0.2);
    EXPECT_TRUE(scene.log->empty());
    // Lifting at 0.20, before the 0.50 minimum, fails the press and releases the held phases. They
    // carry the time of release, 0.20, rather than the time of the touch, because the view logs
    // when it is called.
    scene.injector.touchUp(finger);
    EXPECT_EQ(*scene.log, (Log{"0.20 panel began", "0.20 panel moved", "0.20 panel ended"}))
        << "held phases arrive in order, the moves as one";
}

TEST(TKGestureTest, ThePansTranslationAndVelocityOnTheClock) {
    Scene scene;
    auto pan = scene.attach<TKPanGestureRecognizer>("pan", scene.panel);
    std::vector<Point> translations;
    Point velocity;
    pan->addTargetAction(nullptr, [&](TKGestureRecognizer& r) {
        // The cast holds because this action is added to a pan and is called with the recognizer
        // it was added to.
        auto& p = static_cast<TKPanGestureRecognizer&>(r);
        translations.push_back(p.translationInView(scene.panel));
        velocity = p.velocityInView(scene.panel);
    });
    // 200 points right in 0.2 s, in steps of 20 points.
    scene.injector.swipe({60, 300}, {260, 300}, 0.2, 10);
    // One step falls every 0.02 s, so 0.11 s lies between two steps: five have been delivered, the
    // finger is at x = 160 and the translation is 100.
    RunLoop::advance(0.11);
    ASSERT_EQ(pan->state(), TKGestureRecognizerState::Changed);
    // Moves the zero point to where the finger is now. The five remaining steps of 20 points then
    // add up to 100, where the distance from the touch-down would be 200.
    pan->setTranslationInView({0, 0}, scene.panel);
    RunLoop::advance(0.1);

    ASSERT_FALSE(translations.empty());
    // The translation counts from the touch-down, with nothing taken off for the hysteresis: the
    // first step is 20 points and is reported as 20.
    EXPECT_NEAR(translations.front().x, 20, 1e-9) << "began at the first step past the hysteresis";
    EXPECT_EQ(translations.back(), (Point{100, 0})) << "measured from where it was set to 0";
    // 200 points in 0.2 s is 1000 points per second. Resetting the translation halfway doesn't
    // disturb the velocity.
    EXPECT_NEAR(velocity.x, 1000, 1e-6);
    EXPECT_NEAR(velocity.y, 0, 1e-6);
    EXPECT_EQ(scene.log->back(), "0.20 pan ended");
}

TEST(TKGestureTest, AFingerThatJoinsThePanDoesNotMoveTheTranslation) {
    Scene scene;
    auto pan = scene.attach<TKPanGestureRecognizer>("pan", scene.panel);
    const long first = *scene.injector.touchDown(kInPanel);
    scene.dragFinger(first, kInPanel, {kInPanel.x + 20, kInPanel.y});
    // The centre of the touches jumps from (220, 300) to (210, 350) when this finger lands. The
    // pan has to absorb that jump, or the content following it would leap by the same amount.
    const long second = *scene.injector.touchDown({kInPanel.x, kInPanel.y + 100});
    EXPECT_EQ(pan->translationInView(nullptr), (Point{20, 0}));
    // The centre goes from x = 210 to 215, so 5 points are added to the 20 already there.
    scene.injector.touchMove(second, {kInPanel.x + 10, kInPanel.y + 100});
    EXPECT_EQ(pan->translationInView(nullptr), (Point{25, 0}))
        << "the centre moved by half the finger's move";
    // The centre jumps again, from (215, 350) to the remaining finger at (210, 400), and again the
    // translation stays as it was.
    scene.injector.touchUp(first);
    EXPECT_EQ(pan->translationInView(nullptr), (Point{25, 0}));
    EXPECT_EQ(pan->state(), TKGestureRecognizerState::Changed) << "one finger is enough to go on";
    scene.injector.touchUp(second);
    EXPECT_EQ(scene.log->back(), "0.00 pan ended");
}

TEST(TKGestureTest, AScreenEdgePanBeginsOnlyFromItsEdgeAndAwayFromIt) {
    struct Case {
        const char* name;
        TKRectEdge edges;
        Point from; // in the window
        Point to;
        bool begins;
    };
    // A start point has to be close to one of the edges asked for, and the drag has to lead mainly
    // away from it: 20 points right with 60 down is refused. Edges combine as bits, so a
    // recognizer for left or right accepts a start at either side.
    const std::vector<Case> cases = {
        {"from the left edge to the right", TKRectEdgeLeft, {5, 300}, {60, 300}, true},
        {"from the left edge, mostly down", TKRectEdgeLeft, {5, 300}, {25, 360}, false},
        {"from 21 points in", TKRectEdgeLeft, {21, 300}, {80, 300}, false},
        {"from the right edge to the left", TKRectEdgeLeft | TKRectEdgeRight, {370, 300}, {300, 300}, true},
        {"from the bottom edge up", TKRectEdgeBottom, {180, 660}, {180, 600}, true},
        {"an edge not asked for", TKRectEdgeTop, {5, 300}, {60, 300}, false},
    };
    for (const Case& test : cases) {
        Scene scene;
        // Attached to the window because these starting points lie outside the panel, which covers
        // x from 50 to 325 and y from 100 to 500.
        auto edge = scene.attach<TKScreenEdgePanGestureRecognizer>("edge", scene.window);
        edge->setEdges(test.edges);
        scene.drag(test.from, test.to);
        // A drag takes no clock time, so a pan that begins is stamped 0.00 and the whole line can
        // be looked up.
        EXPECT_EQ(std::find(scene.log->begin(), scene.log->end(), "0.00 edge began") != scene.log->end(),
                  test.begins)
            << test.name;
    }
}

// Puts a turned window above the scene's own. "Left" then has to mean the left of that window's
// coordinates, not the left of the screen.
TEST(TKGestureTest, TheScreenEdgesFollowTheWindowsOrientation) {
    Scene scene;
    const Size screen = TKScreen::mainScreen()->bounds().size;
    auto landscape = std::make_shared<TKWindow>();
    landscape->setBounds(
        {{0, 0}, TKSizeForInterfaceOrientation(screen, TKInterfaceOrientation::LandscapeRight)});
    landscape->setTransform(TKInterfaceOrientationTransform(TKInterfaceOrientation::LandscapeRight));
    // Has to be above the scene's window, which fills the same screen, for the touches to reach
    // this one.
    landscape->setWindowLevel(TKWindowLevelAlert);
    landscape->setHidden(false);
    landscape->_setRotatableViewOrientationDurationForce(TKInterfaceOrientation::LandscapeRight, 0, true);
    auto edge = scene.attach<TKScreenEdgePanGestureRecognizer>("edge", landscape);
    edge->setEdges(TKRectEdgeLeft);

    // From the landscape window's left edge, inwards in its own coordinates.
    scene.drag(landscape->convertPointToScreen({5, 180}), landscape->convertPointToScreen({60, 180}));
    // Calling back() on an empty log would be undefined, so an edge pan that never began has to
    // stop the test here.
    ASSERT_FALSE(scene.log->empty());
    EXPECT_EQ(scene.log->back(), "0.00 edge ended");
    // 60 - 5 = 55 points along the window's own x axis, although the converted points run another
    // way on the screen. The translation can still be read after the pan has ended.
    EXPECT_EQ(edge->translationInView(nullptr), (Point{55, 0}));
}

namespace {

// An edge pan whose owner turns the touch controller's edge flags off, or
// reads the edges of an interface turned another way than its window.
class HookedEdgePan final : public TKScreenEdgePanGestureRecognizer {
public:
    using TKScreenEdgePanGestureRecognizer::TKScreenEdgePanGestureRecognizer;
    bool _shouldUsePomaceFlags() const override { return usesFlags; }
    TKInterfaceOrientation _touchInterfaceOrientation() const override { return orientation; }

    // Both overrides read these fields on each call, so a test can change them between drags
    // without building a new recognizer.
    bool usesFlags = true;
    TKInterfaceOrientation orientation = TKInterfaceOrientation::Portrait;
};

} // namespace

TEST(TKGestureTest, AnEdgePanReadsTheTouchControllersFlagsOrItsOwnRegion) {
    struct Case {
        const char* name;
        bool usesFlags;
        double regionSize;
        Point from;
        bool begins;
    };
    // The region size is 60 throughout, so the flag setting decides the middle cases: a start at x
    // = 50 is inside the region but too deep for the flags. Past the region, at 65, the pan
    // doesn't begin without flags either.
    const std::vector<Case> cases = {
        {"flagged at the edge", true, 60, {15, 300}, true},
        {"the flags ignore a deeper region", true, 60, {50, 300}, false},
        {"without flags the region counts", false, 60, {50, 300}, true},
        {"without flags, past the region", false, 60, {65, 300}, false},
    };
    for (const Case& test : cases) {
        Scene scene;
        auto edge = scene.attach<HookedEdgePan>("edge", scene.window);
        edge->setEdges(TKRectEdgeLeft);
        edge->usesFlags = test.usesFlags;
        edge->_setEdgeRegionSize(test.regionSize);
        // Each drag goes 60 points straight right, away from the left edge, so the direction is
        // never the reason for a refusal.
        scene.drag(test.from, {test.from.x + 60, test.from.y});
        EXPECT_EQ(std::find(scene.log->begin(), scene.log->end(), "0.00 edge began") != scene.log->end(),
                  test.begins)
            << test.name;
    }
}

TEST(TKGestureTest, AnEdgePanCountsTheEdgesOfTheInterfaceItIsToldOf) {
    Scene scene;
    auto edge = scene.attach<HookedEdgePan>("edge", scene.window);
    edge->setEdges(TKRectEdgeTop);
    // Turned to landscape right, the interface's top runs along the screen's right side.
    edge->orientation = TKInterfaceOrientation::LandscapeRight;
    // Both ways of finding the edge have to agree on the turned interface. One recognizer serves
    // both rounds, which also shows that switching between gestures takes effect.
    for (const bool usesFlags : {true, false}) {
        scene.log->clear();
        edge->usesFlags = usesFlags;
        scene.drag({370, 300}, {310, 300});
        ASSERT_FALSE(scene.log->empty());
        EXPECT_EQ(scene.log->back(), "0.00 edge ended") << "flags: " << usesFlags;
        // The clock hasn't moved, so the line from the drag above would read the same as one from
        // the drag below. Without clearing the log, the check for absence would find the earlier
        // "began".
        scene.log->clear();
        scene.drag({5, 300}, {65, 300});
        EXPECT_EQ(std::find(scene.log->begin(), scene.log->end(), "0.00 edge began"), scene.log->end())
            << "the screen's left is the interface's bottom; flags: " << usesFlags;
    }
}

TEST(TKGestureTest, TheTouchControllersEdgesTurnWithTheInterface) {
    const Size screen{375, 667};
    // Four points lie 3 points from the middle of an edge, such as 667 - 664 = 3 for the bottom.
    // The last two lie in corners, top left and bottom right, and so are near two edges at once.
    const Point nearEdges[] = {{187, 3}, {3, 300}, {187, 664}, {372, 300}, {3, 3}, {372, 664}};
    for (const TKInterfaceOrientation orientation :
         {TKInterfaceOrientation::Portrait, TKInterfaceOrientation::PortraitUpsideDown,
          TKInterfaceOrientation::LandscapeRight, TKInterfaceOrientation::LandscapeLeft}) {
        // In landscape the sides change places, giving 667 by 375. The distances to the bottom and
        // right edges below must use this size, not the portrait one.
        const Size turned = TKSizeForInterfaceOrientation(screen, orientation);
        for (const Point& point : nearEdges) {
            // Where the point lies in the turned interface, and which of its edges it is near.
            const Point in = TKRectFromPortraitToInterfaceOrientation({point, {0, 0}}, screen, orientation).origin;
            // The expected edges come from turning the point first and measuring afterwards. The
            // functions under test find the edges in portrait and turn the flags, so a wrong
            // mapping in either shows up as a difference. Flags are added up rather than chosen,
            // since a corner counts for two edges.
            TKRectEdge expected = TKRectEdgeNone;
            expected |= in.y <= TKTouchControllerEdgeBand ? TKRectEdgeTop : TKRectEdgeNone;
            expected |= in.x <= TKTouchControllerEdgeBand ? TKRectEdgeLeft : TKRectEdgeNone;
            expected |= turned.height - in.y <= TKTouchControllerEdgeBand ? TKRectEdgeBottom : TKRectEdgeNone;
            expected |= turned.width - in.x <= TKTouchControllerEdgeBand ? TKRectEdgeRight : TKRectEdgeNone;
            EXPECT_EQ(TKRectEdgesForInterfaceOrientation(TKTouchControllerEdgeFlags(point, screen), orientation),
                      expected)
                << TKInterfaceOrientationName(orientation) << " at " << point.description();
        }
    }
}

TEST(TKGestureTest, ARecognizerMayWaitForTheSystemGesturesToFail) {
    for (const bool waits : {false, true}) {
        Scene scene;
        auto press = scene.attach<TKLongPressGestureRecognizer>("press", scene.panel);
        press->_setRequiresSystemGesturesToFail(waits);
        // The finger in this test never moves, so this pan stays undecided for as long as it is
        // down. That is what a waiting press has to wait for. Its action does nothing, as its
        // reports don't matter here.
        auto system = std::make_shared<TKPanGestureRecognizer>(nullptr, [](TKGestureRecognizer&) {});
        TKEventDispatcher::sharedInstance()->addSystemTouchGestureRecognizer(system, scene.window);

        const long finger = *scene.injector.touchDown(kInPanel);
        // Past the 0.50 minimum: a press that doesn't wait has begun by now, and one that waits is
        // still Possible although its time is up.
        RunLoop::advance(0.6);
        EXPECT_EQ(press->state(), waits ? TKGestureRecognizerState::Possible : TKGestureRecognizerState::Began)
            << "waits: " << waits;
        scene.injector.touchUp(finger);
        RunLoop::advance(0.1);
        // The dispatcher is shared, so a system recognizer left in it would take part in the
        // gestures of later scenes.
        TKEventDispatcher::sharedInstance()->removeSystemTouchGestureRecognizer(system);
    }
}

TEST(TKGestureTest, Swipes) {
    struct Case {
        const char* name;
        TKSwipeGestureRecognizerDirection direction;
        Point to;
        TimeInterval duration;
        bool recognized;
    };
    const Point from{100, 300};
    // Each refused case breaks one condition and keeps the others. 60 points in 0.2 s is accepted,
    // the same distance in 0.8 s is too slow and 45 points is too short. A drift of 10 points over
    // 60 passes, while 40 over 60 is too steep. Directions combine as bits.
    const std::vector<Case> cases = {
        {"right, quickly", TKSwipeGestureRecognizerDirectionRight, {160, 310}, 0.2, true},
        {"right, too slowly", TKSwipeGestureRecognizerDirectionRight, {160, 300}, 0.8, false},
        {"right, too short", TKSwipeGestureRecognizerDirectionRight, {145, 300}, 0.2, false},
        {"left when only right is asked for", TKSwipeGestureRecognizerDirectionRight, {40, 300}, 0.2, false},
        {"too steep for right", TKSwipeGestureRecognizerDirectionRight, {160, 340}, 0.2, false},
        {"up or down: down",
         TKSwipeGestureRecognizerDirectionUp | TKSwipeGestureRecognizerDirectionDown,
         {100, 360},
         0.2,
         true},
    };
    for (const Case& test : cases) {
        Scene scene;
        auto swipe = scene.attach<TKSwipeGestureRecognizer>("swipe", scene.panel);
        swipe->setDirection(test.direction);
        scene.injector.swipe(from, test.to, test.duration, 10);
        // Outlasts the slowest swipe, which takes 0.8 s, so the finger has been lifted before the
        // log is searched.
        RunLoop::advance(1);
        // Matches the end of the line only, because the time at which a swipe is recognized within
        // its movement is not what is being checked.
        const bool recognized =
            std::any_of(scene.log->begin(), scene.log->end(),
                        [](const std::string& line) { return line.ends_with("swipe ended"); });
        EXPECT_EQ(recognized, test.recognized) << test.name;
    }
}

TEST(TKGestureTest, APinchScalesWithTheDistanceBetweenTwoFingers) {
    Scene scene;
    auto pinch = scene.attach<TKPinchGestureRecognizer>("pinch", scene.panel);
    const long left = *scene.injector.touchDown({150, 300});
    const long right = *scene.injector.touchDown({250, 300});
    // The distance grows from 100 to 105, too little for the pinch to begin.
    scene.injector.touchMove(right, {255, 300});
    EXPECT_EQ(pinch->state(), TKGestureRecognizerState::Possible) << "within the hysteresis";
    // Separates the small move from the large ones, so that the velocity has a span of time to be
    // measured over.
    RunLoop::advance(0.1);
    scene.injector.touchMove(left, {100, 300});
    scene.injector.touchMove(right, {300, 300});
    EXPECT_EQ(pinch->state(), TKGestureRecognizerState::Changed);
    // The fingers are now 300 - 100 = 200 points apart, against 100 when they landed. The scale is
    // taken from that first distance, not from the distance at which the pinch began.
    EXPECT_DOUBLE_EQ(pinch->scale(), 2);
    EXPECT_NEAR(pinch->velocity(), (2 - 1) / 0.1, 1e-6) << "from the start of the last 0.1 s";
    // The centre between the fingers: (100 + 300) / 2 = 200.
    EXPECT_EQ(pinch->locationInView(nullptr), (Point{200, 300}));
    // A pinch needs both fingers, so lifting one ends it, unlike a pan, which goes on with the
    // finger that is left.
    scene.injector.touchUp(left);
    EXPECT_EQ(scene.log->back(), "0.10 pinch ended");
    scene.injector.touchUp(right);
}

TEST(TKGestureTest, ActionsFollowTheirTargets) {
    Scene scene;
    auto tap = scene.attach<TKTapGestureRecognizer>("tap", scene.panel);
    auto target = std::make_shared<int>(0);
    int runs = 0;
    // The recognizer must not keep the target alive: the local pointer is what the test resets
    // below to make the target go away.
    tap->addTargetAction(target, [&](TKGestureRecognizer&) { ++runs; });
    scene.injector.tap(kInPanel);
    EXPECT_EQ(runs, 1);
    target.reset();
    scene.injector.tap(kInPanel);
    EXPECT_EQ(runs, 1) << "a target that has gone takes its action with it";
    // Takes off the logging action that attach added with a null target. The tap after this
    // therefore writes no "tap" line, though the panel may still log its touch.
    tap->removeTarget(nullptr);
    scene.log->clear();
    scene.injector.tap(kInPanel);
    EXPECT_TRUE(std::none_of(scene.log->begin(), scene.log->end(),
                             [](const std::string& line) { return line.find("tap") != std::string::npos; }));
}

TEST(TKGestureTest, ARecognizerTakenOffItsViewMidGestureIsCancelled) {
    Scene scene;
    auto pan = scene.attach<TKPanGestureRecognizer>("pan", scene.panel);
    const long finger = *scene.injector.touchDown(kInPanel);
    scene.dragFinger(finger, kInPanel, {kInPanel.x + 20, kInPanel.y});
    // Removal in mid-gesture reports the cancellation before the call returns, so whoever follows
    // the pan hears that it is over. The pan then has no view, and the panel has no recognizers
    // left.
    TKGestureEnvironment::sharedInstance()->removeGestureRecognizerFromView(pan, scene.panel);
    EXPECT_EQ(scene.log->back(), "0.00 pan cancelled");
    EXPECT_EQ(pan->view(), nullptr);
    EXPECT_TRUE(TKGestureEnvironment::sharedInstance()->gestureRecognizersOfView(scene.panel).empty());
    // The touch outlives the pan in the shared injector and has to be lifted before another test
    // starts.
    scene.injector.touchUp(finger);
}

TEST(TKGestureTest, ButtonPressesAreTapsAndLongPressesForSystemPressRecognizers) {
    Scene scene;
    // Does for buttons what Scene::attach does for touches: it adds a logging action, but
    // registers the recognizer with the dispatcher instead of a view. Limiting it to the lock
    // button is what keeps the home button out.
    const auto make = [&scene](auto recognizer, const std::string& name) {
        recognizer->addTargetAction(nullptr, [log = scene.log, name](TKGestureRecognizer& r) {
            log->push_back(now() + " " + name + " " + TKGestureRecognizerStateName(r.state()));
        });
        recognizer->setAllowedPressTypes({TKPressType::LockButton});
        TKEventDispatcher::sharedInstance()->addSystemPressGestureRecognizer(recognizer);
        return recognizer;
    };
    const auto hold = make(std::make_shared<TKLongPressGestureRecognizer>(), "hold");
    hold->setMinimumPressDuration(1.0);
    const auto tap = make(std::make_shared<TKTapGestureRecognizer>(), "tap");
    // The tap can't be reported while the hold might still begin. Releasing before 1.0 s fails the
    // hold and lets the tap through; a longer press begins the hold, and no tap is reported.
    tap->requireGestureRecognizerToFail(hold);

    scene.injector.press(TKPressType::LockButton, true);
    RunLoop::advance(0.5);
    scene.injector.press(TKPressType::LockButton, false);
    RunLoop::advance(0.1);
    // The second press starts at 0.5 + 0.1 = 0.60, so the hold begins at 0.60 + 1.0 = 1.60 and
    // ends with the release at 0.60 + 1.5 = 2.10.
    scene.injector.press(TKPressType::LockButton, true);
    RunLoop::advance(1.5);
    scene.injector.press(TKPressType::LockButton, false);
    // Another button is not theirs.
    scene.injector.press(TKPressType::HomeButton, true);
    // Twice the hold's minimum, so a recognizer that did listen to this button would have logged a
    // line.
    RunLoop::advance(2.0);
    scene.injector.press(TKPressType::HomeButton, false);
    EXPECT_EQ(*scene.log, (Log{"0.50 tap ended", "1.60 hold began", "2.10 hold ended"}));

    // Both have to leave the shared dispatcher, or they would go on receiving lock button presses
    // from later tests.
    TKEventDispatcher::sharedInstance()->removeSystemPressGestureRecognizer(hold);
    TKEventDispatcher::sharedInstance()->removeSystemPressGestureRecognizer(tap);
}
