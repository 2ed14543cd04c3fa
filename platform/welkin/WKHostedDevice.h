#pragma once

#include "foundation/Object.h"
#include "welkin/WKApplicationProfile.h"

#include <memory>
#include <optional>
#include <string>

// The device the host runs on, as the host needs it: the applications
// installed on it and the downloads in progress, and how to set it up from a
// device profile named at launch. The program installs the implementation
// (the simulated device's); while none is installed the device has no
// applications and cannot be set up. Main thread, except `applications()`,
// which any thread may ask.
class WKHostedDevice : public Object {
public:
    // The installed implementation, or the default.
    static std::shared_ptr<WKHostedDevice> current();
    static void install(std::shared_ptr<WKHostedDevice> implementation);

    // What is installed now; one handed out never changes.
    virtual std::shared_ptr<const WKDeviceApplications> applications() const;
    // A device profile has been made current.
    virtual bool isSetUp() const;
    // Makes the device profile current: an embedded one by name ("phone"),
    // else the profile folder at that path. The reason when it cannot.
    virtual std::optional<std::string> setUpWithProfile(const std::string& nameOrPath);
};
