/*
 * Attaches and detaches the car display and one external display, announces a mode change of the
 * external one, and works the car's knob. attach and detach branch on DISPLAY: "external" goes to
 * the external methods, anything else is handled as the car. The car comes and goes through
 * RLSimulatedCar, an external display directly through the display manager. No display is
 * remembered here; each command looks up what is connected at that moment, and both attach paths
 * refuse while a display of their sort is present.
 */
#include "commands/DisplayCommands.h"

#include "ControlInvocation.h"
#include "commands/DisplayOption.h"

#include "roadlink/RLCarDevice.h"
#include "roadlink/RLSimulatedCar.h"
#include "welkin/WKDisplayManager.h"

#include "foundation/LogFormat.h"

#include <map>
#include <string>

namespace {

// The kinds of display "attach external --kind" names, and what a reply calls them.
struct ExternalKind {
    WKSDisplayType type;
    const char* description;
};

// Built on the first call and kept for the rest of the process, so references to its entries stay
// valid. Its keys have to cover every name that can arrive as --kind.
const std::map<std::string, ExternalKind>& externalKinds() {
    static const std::map<std::string, ExternalKind> kinds = {
        {"screen", {WKSDisplayType::External, "a screen for the application in front"}},
        {"media", {WKSDisplayType::MediaOutput, "the media-output display"}},
        {"music", {WKSDisplayType::Music, "the music display"}},
        {"other", {WKSDisplayType::Other, "a display of another kind"}},
    };
    return kinds;
}

} // namespace

std::vector<ControlCommandTable::Entry> DisplayCommands::entries() {
    return {{"attach", &attach}, {"detach", &detach}, {"mode-change", &modeChange}, {"knob", &knob}};
}

void DisplayCommands::attach(const std::shared_ptr<ControlInvocation>& invocation) {
    if (invocation->arguments().text("DISPLAY") == "external") {
        attachExternal(invocation);
        return;
    }
    // Rejected before anything is plugged in, so that a kind given for the car is reported and not
    // silently dropped.
    if (invocation->arguments().has("--kind")) {
        invocation->fail("--kind names the kind of an external display, not of the car's");
        return;
    }
    if (std::shared_ptr<WKSDisplay> connected = WKDisplayManager::sharedInstance()->carDisplay()) {
        invocation->fail("a car display is already attached (" + connected->identifier() + ")");
        return;
    }
    // Width and height fall back separately: "--width 1000" alone gives 1000 x 480.
    const Size size{invocation->arguments().number("--width", kDefaultCarWidth),
                    invocation->arguments().number("--height", kDefaultCarHeight)};
    std::shared_ptr<WKSDisplay> display = RLSimulatedCar::plugIn(size);
    if (!display) {
        invocation->fail("the display manager refused the car display (see the log)");
        return;
    }
    invocation->succeed(LogFormat::format("attached car display %@ (%g x %g points)",
                                          {display->identifier(), size.width, size.height}));
}

void DisplayCommands::detach(const std::shared_ptr<ControlInvocation>& invocation) {
    if (invocation->arguments().text("DISPLAY") == "external") {
        detachExternal(invocation);
        return;
    }
    // Fetched before unplugging, both to tell whether there is a car display and because the reply
    // still needs its identifier afterwards.
    std::shared_ptr<WKSDisplay> display = WKDisplayManager::sharedInstance()->carDisplay();
    if (!display) {
        invocation->fail("no car display is attached");
        return;
    }
    RLSimulatedCar::unplug();
    invocation->succeed("detached car display " + display->identifier());
}

void DisplayCommands::attachExternal(const std::shared_ptr<ControlInvocation>& invocation) {
    // externalDisplay() ignores the kind, so an attached music display also blocks attaching a
    // screen; it has to be detached first.
    if (std::shared_ptr<WKSDisplay> connected = DisplayOption::externalDisplay()) {
        invocation->fail("an external display is already attached (" + connected->identifier() + ")");
        return;
    }
    const std::string named = invocation->arguments().has("--kind") ? invocation->arguments().text("--kind") : "screen";
    // at() throws std::out_of_range for a name missing from the table, so this relies on --kind
    // having been limited to the table's keys.
    const ExternalKind& kind = externalKinds().at(named);
    const Size size{invocation->arguments().number("--width", kDefaultExternalWidth),
                    invocation->arguments().number("--height", kDefaultExternalHeight)};
    std::shared_ptr<WKSDisplay> display =
        WKDisplayManager::sharedInstance()->connectDisplayOfTypeSizeProcessIdentifier(kind.type, size, 0);
    if (!display) {
        invocation->fail("the display manager refused the external display (see the log)");
        return;
    }
    invocation->succeed(LogFormat::format("attached external display %@ (%g x %g points, %@)",
                                          {display->identifier(), size.width, size.height,
                                           std::string(kind.description)}));
}

void DisplayCommands::detachExternal(const std::shared_ptr<ControlInvocation>& invocation) {
    std::shared_ptr<WKSDisplay> display = DisplayOption::externalDisplay();
    if (!display) {
        invocation->fail("no external display is attached");
        return;
    }
    // The local shared pointer keeps the display object alive past the disconnect, for the reply
    // below.
    WKDisplayManager::sharedInstance()->disconnectDisplay(display);
    invocation->succeed("detached external display " + display->identifier());
}

void DisplayCommands::modeChange(const std::shared_ptr<ControlInvocation>& invocation) {
    std::shared_ptr<WKSDisplay> display = DisplayOption::externalDisplay();
    if (!display) {
        invocation->fail("no external display is attached");
        return;
    }
    // No new size or mode is passed; the command consists of telling the display manager that the
    // mode changed.
    WKDisplayManager::sharedInstance()->noteModeDidChangeForDisplay(display);
    invocation->succeed("changed the mode of external display " + display->identifier());
}

void DisplayCommands::knob(const std::shared_ptr<ControlInvocation>& invocation) {
    // The knob belongs to the car device and not to its display, so this asks RLCarDevice and not
    // the display manager.
    const std::shared_ptr<RLCarDevice> car = RLCarDevice::currentCarDevice();
    if (!car) {
        invocation->fail("no car is attached");
        return;
    }
    if (invocation->arguments().text("ACTION") == "press") {
        car->pressKnob();
        invocation->succeed("pressed the knob");
        return;
    }
    // Any action but "press" turns the knob, by one detent unless told otherwise. The cast drops
    // the fraction toward zero: 2.7 turns by 2, and 0.5 by 0. The reply gives the count after the
    // cast.
    const auto detents = static_cast<std::int64_t>(invocation->arguments().number("DETENTS", 1));
    car->turnKnob(detents);
    invocation->succeed(LogFormat::format("turned the knob by %d", {static_cast<int>(detents)}));
}
