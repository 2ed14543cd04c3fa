#pragma once

#include <memory>
#include <string>

class ControlInvocation;
class WKSDisplay;

// The display a command names with "--display main|car|external": the main
// display unless it is given.
class DisplayOption {
public:
    // The display the invocation names; nullptr, with the invocation failed,
    // when it names the car or the external display and none is attached.
    static std::shared_ptr<WKSDisplay>
    displayOfInvocation(const std::shared_ptr<ControlInvocation>& invocation);
    // The connected display that is neither the main nor the car display
    // (the first of them); nullptr when there is none.
    static std::shared_ptr<WKSDisplay> externalDisplay();
    // How the event server names the display that input comes from: the main
    // display's input carries no identifier.
    static std::string inputIdentifier(const WKSDisplay& display);
    // What a reply adds to say where the command acted: nothing for the main
    // display, " on car-1" for another.
    static std::string replySuffix(const WKSDisplay& display);
};
