#pragma once

#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDEventRouter.h"

#include "welkin/WKSystemApp.h"

#include "toolkit/TKKeyCommand.h"

#include "foundation/Clock.h"

#include <memory>
#include <string>
#include <vector>

// A shell application object that writes down the hardware events it is
// given: through which hook, and the HID event with the time it arrived.
class RWSHIDTestApplication final : public WKSystemApp {
public:
    struct Delivery {
        std::string hook; // "button", "hid" or "key"
        std::shared_ptr<const RWSHIDEvent> event;
        TimeInterval time;
    };

    // Makes one and installs it as the shared application.
    static std::shared_ptr<RWSHIDTestApplication> install() {
        auto application = std::make_shared<RWSHIDTestApplication>();
        WKSystemApp::_setSharedApplication(application);
        return application;
    }

    void _handleHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event) override {
        deliveries.push_back({"hid", event, Clock::current().mediaTime()});
    }

    bool _handlePhysicalButtonEvent(const std::shared_ptr<TKEvent>& event) override {
        deliveries.push_back(
            {"button", RWSHIDEventForPhysicalButtonEvent(event), Clock::current().mediaTime()});
        return physicalButtonsGoOn;
    }

    bool handleKeyHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event) override {
        deliveries.push_back({"key", event, Clock::current().mediaTime()});
        return keyHIDEventsUsedUp;
    }

    bool handleKeyUIEvent(const TKKeyEvent& event) override {
        keyEvents.push_back(event);
        return true;
    }

    std::vector<Delivery> deliveries;
    // The keyboard's keys as the toolkit's key events.
    std::vector<TKKeyEvent> keyEvents;
    // What handleKeyHIDEvent answers.
    bool keyHIDEventsUsedUp = false;
    // What _handlePhysicalButtonEvent answers.
    bool physicalButtonsGoOn = true;
};
