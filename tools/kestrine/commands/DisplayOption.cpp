#include "commands/DisplayOption.h"

#include "ControlInvocation.h"

#include "welkin/WKDisplayManager.h"

std::shared_ptr<WKSDisplay>
DisplayOption::displayOfInvocation(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::shared_ptr<WKDisplayManager> displays = WKDisplayManager::sharedInstance();
    if (invocation->arguments().text("--display") != "car") {
        return displays->mainDisplay();
    }
    std::shared_ptr<WKSDisplay> car = displays->carDisplay();
    if (!car) {
        invocation->fail("no car display is attached");
    }
    return car;
}

std::string DisplayOption::inputIdentifier(const WKSDisplay& display) {
    return display.isMainDisplay() ? std::string() : display.identifier();
}

std::string DisplayOption::replySuffix(const WKSDisplay& display) {
    return display.isMainDisplay() ? std::string() : " on " + display.identifier();
}
