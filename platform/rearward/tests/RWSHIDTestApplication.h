#pragma once

#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDEventRouter.h"

#include "welkin/WKSystemApp.h"

#include "foundation/Clock.h"

#include <memory>
#include <string>
#include <vector>

// A shell application object that writes down the hardware events it is
// given: through which hook, and the HID event with the time it arrived.
class RWSHIDTestApplication final : public WKSystemApp {
public:
    struct Delivery {
        std::string hook; // "button" or "hid"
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

    std::vector<Delivery> deliveries;
    // What _handlePhysicalButtonEvent answers.
    bool physicalButtonsGoOn = true;
};
