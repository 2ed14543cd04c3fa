/*
 * Finds the connected display a command is aimed at and derives from it the identifier for input
 * and the ending for replies. The main display is the unmarked case throughout: it is the
 * fallback, and both strings are empty for it.
 */
#include "commands/DisplayOption.h"

#include "ControlInvocation.h"

#include "welkin/WKDisplayManager.h"

std::shared_ptr<WKSDisplay>
DisplayOption::displayOfInvocation(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::shared_ptr<WKDisplayManager> displays = WKDisplayManager::sharedInstance();
    const std::string named = invocation->arguments().text("--display");
    if (named == "external") {
        std::shared_ptr<WKSDisplay> external = externalDisplay();
        if (!external) {
            invocation->fail("no external display is attached");
        }
        return external;
    }
    // Everything but "car" and "external" ends up here, an absent option included.
    if (named != "car") {
        return displays->mainDisplay();
    }
    std::shared_ptr<WKSDisplay> car = displays->carDisplay();
    if (!car) {
        invocation->fail("no car display is attached");
    }
    return car;
}

std::shared_ptr<WKSDisplay> DisplayOption::externalDisplay() {
    // With several such displays connected, the manager's order decides which one is found.
    for (const std::shared_ptr<WKSDisplay>& display : WKDisplayManager::sharedInstance()->displays()) {
        if (!display->isMainDisplay() && !display->isCarDisplay()) {
            return display;
        }
    }
    return nullptr;
}

std::string DisplayOption::inputIdentifier(const WKSDisplay& display) {
    return display.isMainDisplay() ? std::string() : display.identifier();
}

std::string DisplayOption::replySuffix(const WKSDisplay& display) {
    return display.isMainDisplay() ? std::string() : " on " + display.identifier();
}
