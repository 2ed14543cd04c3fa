#include "commands/DisplayCommands.h"

#include "ControlInvocation.h"

#include "roadlink/RLCarDevice.h"
#include "roadlink/RLSimulatedCar.h"
#include "welkin/WKDisplayManager.h"

#include "foundation/LogFormat.h"

std::vector<ControlCommandTable::Entry> DisplayCommands::entries() {
    return {{"attach", &attach}, {"detach", &detach}, {"knob", &knob}};
}

void DisplayCommands::attach(const std::shared_ptr<ControlInvocation>& invocation) {
    if (std::shared_ptr<WKSDisplay> connected = WKDisplayManager::sharedInstance()->carDisplay()) {
        invocation->fail("a car display is already attached (" + connected->identifier() + ")");
        return;
    }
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
    std::shared_ptr<WKSDisplay> display = WKDisplayManager::sharedInstance()->carDisplay();
    if (!display) {
        invocation->fail("no car display is attached");
        return;
    }
    RLSimulatedCar::unplug();
    invocation->succeed("detached car display " + display->identifier());
}

void DisplayCommands::knob(const std::shared_ptr<ControlInvocation>& invocation) {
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
    const auto detents = static_cast<std::int64_t>(invocation->arguments().number("DETENTS", 1));
    car->turnKnob(detents);
    invocation->succeed(LogFormat::format("turned the knob by %d", {static_cast<int>(detents)}));
}
