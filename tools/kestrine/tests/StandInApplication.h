#pragma once

#include "welkin/WKSystemApp.h"

#include <memory>
#include <string_view>

class TKWindow;

// The application the control commands' tests boot in place of the shell:
// one window on the main screen with a picture that shows the device's name
// and a tile for each installed application, so that the host, the event
// server, the toolkit and the renderer all run beneath the commands.
class StandInApplication final : public WKSystemApp {
public:
    static constexpr std::string_view kClassName = "StandInApplication";

    // Adds the class to the program's class registry (once).
    static void registerClass();

    void applicationDidFinishLaunching(const std::shared_ptr<WKSystemApp>& application) override;
    // Each key that reaches the application object is logged: "The stand-in
    // application got the key page 0xc usage 0x40 down from source 0", with
    // " on display car-1" for a key of the car display.
    void _handleHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event) override;
    bool _handlePhysicalButtonEvent(const std::shared_ptr<TKEvent>& event) override;

    const std::shared_ptr<TKWindow>& window() const { return _window; }

private:
    std::shared_ptr<TKWindow> _window;
};
