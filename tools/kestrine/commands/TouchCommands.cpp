/*
 * Turns gesture commands into touches on a display through the touch injector. A tap, a swipe or a
 * pinch is handed over whole, and the reply waits for as long as the gesture plays. A held touch
 * or a drag puts its finger down at once, then queues the presses, the moves and the lift as timed
 * callbacks, which share nothing but the finger's number. Each handler finds its display first
 * and, without one, returns with no reply of its own.
 */
#include "commands/TouchCommands.h"

#include "ControlInvocation.h"
#include "commands/DisplayOption.h"

#include "rearward/RWSTouchInjector.h"

#include "welkin/WKSDisplay.h"

#include "foundation/LogFormat.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr const char* kRefused = "the event server refused the touch (see the log)";

int stepsForDuration(TimeInterval duration) {
    // Rounds to whole steps but gives at least one, because callers divide by the count and need a
    // last step at the full duration. 0.3 s gives 18 steps; 0.001 s gives 0.06, which rounds to 0
    // and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(duration * TouchCommands::kStepsPerSecond)));
}

Point pointArgument(const ControlArguments& arguments, const char* x, const char* y) {
    // The catalog makes the coordinates required, so a command that was read has them and the
    // fallback of 0 is not used.
    return {arguments.number(x, 0), arguments.number(y, 0)};
}

// Replies once a gesture of `duration` has played.
void succeedAfter(const std::shared_ptr<ControlInvocation>& invocation, TimeInterval duration,
                  std::string reply) {
    // The gesture is already under way here, so only the reply waits. The callback owns the text
    // and keeps the invocation alive until then.
    invocation->after(duration, [invocation, reply = std::move(reply)] { invocation->succeed(reply); });
}

// Lifts the finger after `delay` and replies, unless its touch was cancelled meanwhile.
void liftAfter(const std::shared_ptr<ControlInvocation>& invocation, long finger, TimeInterval delay,
               const std::string& reply) {
    invocation->after(delay, [invocation, finger, reply] {
        if (!RWSTouchInjector::sharedInstance()->touchUp(finger)) {
            invocation->fail("the finger was gone before it was lifted (its touch was cancelled)");
            return;
        }
        invocation->succeed(reply);
    });
}

// The finger's force rises to `force` in equal steps, once a frame, over the
// first kForceRiseDuration while it is down (`down`: how long that is).
void pressFinger(const std::shared_ptr<ControlInvocation>& invocation, long finger, double force,
                 TimeInterval down) {
    // 0.1 s at 60 steps a second makes 6 steps. For a force of 0.6 the finger gets 0.1 after about
    // 0.017 s, 0.2 after about 0.033 s, and the full 0.6 after 0.1 s.
    const int steps = stepsForDuration(TouchCommands::kForceRiseDuration);
    for (int step = 1; step <= steps; ++step) {
        const TimeInterval at = TouchCommands::kForceRiseDuration * step / steps;
        // A press due when the finger lifts, or later, would come too late. A touch of 0.04 s gets
        // the first two steps; the third is due at 0.05 s, so the force stops at a third of what
        // was asked for.
        if (at >= down) {
            break;
        }
        invocation->after(at, [finger, pressed = force * step / steps] {
            RWSTouchInjector::sharedInstance()->touchPress(finger, pressed);
        });
    }
}

// " pressing at force 0.8" for a finger that presses.
std::string forceSuffix(const ControlArguments& arguments) {
    return arguments.has("--force") ? LogFormat::format(" pressing at force %g", {arguments.number("--force", 0)})
                                    : std::string();
}

} // namespace

std::vector<ControlCommandTable::Entry> TouchCommands::entries() {
    return {{"touch", &touch}, {"swipe", &swipe}, {"pinch", &pinch}, {"drag", &drag}};
}

void TouchCommands::touch(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::shared_ptr<WKSDisplay> display = DisplayOption::displayOfInvocation(invocation);
    if (!display) {
        return;
    }
    const std::string displayIdentifier = DisplayOption::inputIdentifier(*display);
    const Point point = pointArgument(invocation->arguments(), "X", "Y");
    const bool presses = invocation->arguments().has("--force");
    const double force = invocation->arguments().number("--force", 0);
    // A force without a duration makes the touch a hold of 0.5 s instead of a tap, which leaves
    // time for the 0.1 s rise.
    const TimeInterval duration =
        invocation->arguments().number("--duration", presses ? kDefaultPressDuration : 0);
    const std::string reply =
        "touched " + point.description() + DisplayOption::replySuffix(*display) + forceSuffix(invocation->arguments());
    std::shared_ptr<RWSTouchInjector> injector = RWSTouchInjector::sharedInstance();
    // Zero is either the default or a given 0, so the exact comparison works. A tap leaves nothing
    // to wait for and is answered at once.
    if (duration == 0) {
        if (!injector->tap(point, displayIdentifier)) {
            invocation->fail(kRefused);
            return;
        }
        invocation->succeed(reply);
        return;
    }
    // Later steps need the finger's number, so nothing is queued until the touch down has been
    // accepted.
    std::optional<long> finger = injector->touchDown(point, displayIdentifier);
    if (!finger) {
        invocation->fail(kRefused);
        return;
    }
    if (presses) {
        pressFinger(invocation, *finger, force, duration);
    }
    liftAfter(invocation, *finger, duration, reply);
}

void TouchCommands::swipe(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::shared_ptr<WKSDisplay> display = DisplayOption::displayOfInvocation(invocation);
    if (!display) {
        return;
    }
    const ControlArguments& arguments = invocation->arguments();
    const Point from = pointArgument(arguments, "X1", "Y1");
    const Point to = pointArgument(arguments, "X2", "Y2");
    const TimeInterval duration = arguments.number("--duration", kDefaultSwipeDuration);
    // The catalog keeps --fingers between 1 and 10, so the cast to int loses nothing.
    const auto fingers = static_cast<int>(arguments.integer("--fingers", 1));
    if (!RWSTouchInjector::sharedInstance()->swipe(from, to, duration, stepsForDuration(duration),
                                                   DisplayOption::inputIdentifier(*display), fingers)) {
        invocation->fail(kRefused);
        return;
    }
    const std::string hands = fingers == 1 ? "" : LogFormat::format(" with %d fingers", {fingers});
    succeedAfter(invocation, duration,
                 "swiped from " + from.description() + " to " + to.description() + hands +
                     DisplayOption::replySuffix(*display));
}

void TouchCommands::pinch(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::shared_ptr<WKSDisplay> display = DisplayOption::displayOfInvocation(invocation);
    if (!display) {
        return;
    }
    const ControlArguments& arguments = invocation->arguments();
    const Point center = pointArgument(arguments, "X", "Y");
    // These are distances between the two fingers, not positions: FROM 200 TO 50 closes them, FROM
    // 50 TO 200 spreads them.
    const double from = arguments.number("FROM", 0);
    const double to = arguments.number("TO", 0);
    const TimeInterval duration = arguments.number("--duration", kDefaultPinchDuration);
    if (!RWSTouchInjector::sharedInstance()->pinch(center, from, to, duration, stepsForDuration(duration),
                                                   DisplayOption::inputIdentifier(*display))) {
        invocation->fail(kRefused);
        return;
    }
    succeedAfter(
        invocation, duration,
        LogFormat::format("pinched at %@ from %g to %g points apart", {center.description(), from, to}) +
            DisplayOption::replySuffix(*display));
}

void TouchCommands::drag(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::shared_ptr<WKSDisplay> display = DisplayOption::displayOfInvocation(invocation);
    if (!display) {
        return;
    }
    const ControlArguments& arguments = invocation->arguments();
    const Point from = pointArgument(arguments, "X1", "Y1");
    const Point to = pointArgument(arguments, "X2", "Y2");
    // Three spans follow each other while the finger is down. With the defaults it goes down at 0
    // s, moves from 1 s to 1.5 s, and lifts at 1.5 s because the rest is 0.
    const TimeInterval hold = arguments.number("--hold", kDefaultDragHold);
    const TimeInterval duration = arguments.number("--duration", kDefaultDragDuration);
    const TimeInterval rest = arguments.number("--rest", 0);
    const std::optional<long> finger =
        RWSTouchInjector::sharedInstance()->touchDown(from, DisplayOption::inputIdentifier(*display));
    if (!finger) {
        invocation->fail(kRefused);
        return;
    }
    if (arguments.has("--force")) {
        // The limit is the whole time the finger is down, not just the hold, so the force can go
        // on rising during the move when --hold is short or 0.
        pressFinger(invocation, *finger, arguments.number("--force", 0), hold + duration + rest);
    }
    // Once a frame along the straight line, then still until it lifts.
    const int steps = stepsForDuration(duration);
    for (int step = 1; step <= steps; ++step) {
        // The part starts at one step, not at 0, since the finger is already at the first point,
        // and ends at 1. The default 0.5 s gives 30 steps; step 15 has part 0.5, so the finger is
        // halfway 1.25 s after it went down.
        const double part = static_cast<double>(step) / steps;
        const Point at{from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part};
        invocation->after(hold + duration * part,
                          [finger = *finger, at] { RWSTouchInjector::sharedInstance()->touchMove(finger, at); });
    }
    const std::string reply = "dragged from " + from.description() + " to " + to.description() +
                              DisplayOption::replySuffix(*display) + forceSuffix(arguments);
    // With no rest the last move and the lift are due at the same time, so the lift is queued
    // after the moves.
    liftAfter(invocation, *finger, hold + duration + rest, reply);
}
