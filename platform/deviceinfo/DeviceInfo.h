#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "graphics/Geometry.h"

#include <memory>
#include <string>
#include <string_view>

// The device the program runs on, as it describes itself: its answers to
// capability questions ("main-screen-pitch", "wi-fi", ...), its build, its
// main screen and the folder of its own files (default icon layouts and
// wallpapers). The program installs the implementation at start; while none
// is installed the device answers no question, has no build, no folder and an
// empty screen. Safe from any thread.
class DeviceInfo : public Object {
public:
    // Posted in process, on the main thread, with the implementation as
    // object, when the answers to capability questions change.
    static constexpr std::string_view kCapabilitiesDidChangeNotification =
        "DeviceCapabilitiesDidChangeNotification";

    // The installed implementation, or the default.
    static std::shared_ptr<DeviceInfo> current();
    static void install(std::shared_ptr<DeviceInfo> implementation);

    // The device's answer to a capability question: null when it has none.
    static Value capabilityAnswer(std::string_view name);

    virtual Value answerForCapability(std::string_view name) const;
    // The system's build ("14A5261v"); empty when unknown.
    virtual std::string buildVersion() const;
    // The main screen in points, portrait, and its scale; zero when unknown.
    virtual Size mainScreenSize() const;
    virtual double mainScreenScale() const;
    // The folder that holds the device's own files; empty without one.
    virtual std::string resourceFolder() const;
};
