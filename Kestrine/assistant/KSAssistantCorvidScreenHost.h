#pragma once

#include "assistant/KSAssistantCorvidPresenting.h"

#include <memory>
#include <string>

class TKScreen;

// Where the assistant finds the car screen that may show its view: the car
// screen manager and its current screen controller, through the host the shell
// registers. Without a host no car screen is active and none is current.
class KSAssistantCorvidScreenHost {
public:
    virtual ~KSAssistantCorvidScreenHost() = default;

    // Whether a car screen is active now.
    virtual bool isCorvidActive() { return false; }
    // The current car screen controller: its presenter of the assistant's
    // view, its screen, and its state for the log (-1 without one).
    virtual std::shared_ptr<KSAssistantCorvidPresenting> currentCorvidPresenter() { return nullptr; }
    virtual std::shared_ptr<TKScreen> currentCorvidScreen() { return nullptr; }
    virtual int currentCorvidScreenState() { return -1; }
    // The client identifier the shell takes and borrows car screens under.
    virtual std::string corvidClientIdentifier() { return {}; }
};
