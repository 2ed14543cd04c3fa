/*
 * Carries out the button and ringer commands by calling the shared event server and wording the
 * reply from its answer. The three button commands first resolve the display, then the button, and
 * send the input tagged with that display's identifier. The server's boolean answer decides the
 * reply; on false, the reason is worked out afterwards from the key's state. Which buttons are
 * down is asked of the server and not kept here, so one invocation can hold a button and a later
 * one release it.
 */
#include "commands/ButtonCommands.h"

#include "ControlInvocation.h"
#include "commands/DisplayOption.h"

#include "rearward/RWSHIDButton.h"
#include "rearward/RWSHIDEventServer.h"

#include "welkin/WKSDisplay.h"

#include "foundation/LogFormat.h"

#include <optional>
#include <string>

namespace {

// The callers dereference the result without testing it, so a name added to the catalog must also
// be one that RWSHIDButtonFromName knows.
std::optional<RWSHIDButton> buttonArgument(const std::shared_ptr<ControlInvocation>& invocation) {
    // The catalog lists only the buttons' names, so the name always reads.
    return RWSHIDButtonFromName(invocation->arguments().text("BUTTON"));
}

// The identifier given here must match the one refusal() passes to isKeyDown, or a refusal would
// be explained from another display's key state.
RWSHIDInputOptions inputFromDisplay(const WKSDisplay& display) {
    return {kRWSHIDEventSourceBuiltIn, DisplayOption::inputIdentifier(display)};
}

// Why the event server refused to put `button` down (`down`) or up on
// `display`: a button goes down only while it is up, and up only while it is
// down, on a display that takes input.
std::string refusal(RWSHIDButton button, const WKSDisplay& display, bool down) {
    const RWSHIDButtonUsage usage = RWSHIDButtonGetUsage(button);
    // Read after the server has refused, so it shows the state that stood in the way. Holding a
    // button twice, for example, finds it down the second time and gives "already down".
    const bool isDown = RWSHIDEventServer::sharedInstance()->isKeyDown(usage.usagePage, usage.usage,
                                                                      DisplayOption::inputIdentifier(display));
    const std::string name =
        "the " + std::string(RWSHIDButtonName(button)) + " button" + DisplayOption::replySuffix(display);
    if (down && isDown) {
        return name + " is already down (release it first)";
    }
    if (!down && !isDown) {
        return name + " is not down (hold it first)";
    }
    // Reached only when the key's state would have allowed the request, which leaves the display
    // as the reason.
    return "the event server refused it: the display " + display.identifier() + " takes no input";
}

} // namespace

std::vector<ControlCommandTable::Entry> ButtonCommands::entries() {
    return {{"press", &press}, {"hold", &hold}, {"release", &release}, {"ringer", &ringer}};
}

void ButtonCommands::press(const std::shared_ptr<ControlInvocation>& invocation) {
    // On null the invocation has already been failed with its own message, so the command just
    // returns and sends no second reply.
    const std::shared_ptr<WKSDisplay> display = DisplayOption::displayOfInvocation(invocation);
    if (!display) {
        return;
    }
    const std::optional<RWSHIDButton> button = buttonArgument(invocation);
    const TimeInterval holdDuration = invocation->arguments().number("--duration", kDefaultHoldDuration);
    const long clicks = invocation->arguments().integer("--clicks", 1);
    const RWSHIDInputOptions input = inputFromDisplay(*display);
    std::shared_ptr<RWSHIDEventServer> server = RWSHIDEventServer::sharedInstance();
    // A single press needs no interval; other counts go to clickButton, which also takes the pause
    // between clicks.
    const bool sent = clicks == 1 ? server->pressButton(*button, holdDuration, input)
                                  : server->clickButton(*button, static_cast<int>(clicks), holdDuration,
                                                        kClickInterval, input);
    if (!sent) {
        // A press starts by putting the button down, so its refusal is explained as that of a
        // down.
        invocation->fail(refusal(*button, *display, true));
        return;
    }
    // N clicks have N holds but only N - 1 pauses between them. Three clicks at the defaults take
    // 3 * 0.1 + 2 * 0.1 = 0.5 seconds; a single press takes just its hold.
    const TimeInterval playing =
        static_cast<double>(clicks) * holdDuration + static_cast<double>(clicks - 1) * kClickInterval;
    const std::string name = std::string(RWSHIDButtonName(*button)) + DisplayOption::replySuffix(*display);
    // The server's answer comes before the clicks have played out, so success is reported only
    // after that time. The lambda captures by value because this method has returned by then, and
    // its shared pointer keeps the invocation alive.
    invocation->after(playing, [invocation, name, clicks] {
        invocation->succeed(clicks == 1
                                ? "pressed " + name
                                : LogFormat::format("pressed %@ %d times", {name, static_cast<int>(clicks)}));
    });
}

void ButtonCommands::hold(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::shared_ptr<WKSDisplay> display = DisplayOption::displayOfInvocation(invocation);
    if (!display) {
        return;
    }
    const std::optional<RWSHIDButton> button = buttonArgument(invocation);
    // Sends the down alone; the button stays down after the reply until a release names it on the
    // same display.
    if (!RWSHIDEventServer::sharedInstance()->buttonDown(*button, inputFromDisplay(*display))) {
        invocation->fail(refusal(*button, *display, true));
        return;
    }
    invocation->succeed("holding " + std::string(RWSHIDButtonName(*button)) +
                        DisplayOption::replySuffix(*display));
}

void ButtonCommands::release(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::shared_ptr<WKSDisplay> display = DisplayOption::displayOfInvocation(invocation);
    if (!display) {
        return;
    }
    const std::optional<RWSHIDButton> button = buttonArgument(invocation);
    // Sends the up alone. If it is refused, the false passed to refusal() selects the "not down"
    // explanation.
    if (!RWSHIDEventServer::sharedInstance()->buttonUp(*button, inputFromDisplay(*display))) {
        invocation->fail(refusal(*button, *display, false));
        return;
    }
    invocation->succeed("released " + std::string(RWSHIDButtonName(*button)) +
                        DisplayOption::replySuffix(*display));
}

void ButtonCommands::ringer(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::string position = invocation->arguments().text("POSITION");
    // Any position other than "on" is taken as off. A false answer is read as the switch already
    // standing there, so repeating "ringer on" fails.
    if (!RWSHIDEventServer::sharedInstance()->setRingerSwitchOn(position == "on")) {
        invocation->fail("the ringer switch is " + position + " already");
        return;
    }
    invocation->succeed("ringer " + position);
}
