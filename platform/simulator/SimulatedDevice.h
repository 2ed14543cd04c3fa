#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "simulator/DeviceProfile.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// Posted in process, on the main thread, with the device as object, when a
// new current profile changes the answers to capability questions.
inline constexpr std::string_view kSimulatedDeviceCapabilitiesDidChangeNotification =
    "SimulatedDeviceCapabilitiesDidChangeNotification";

// The device the program runs on: the current profile, and the platform
// settings it decides. Making a profile current applies it: SWPlatform's
// device class, internal install and product name; the main screen (its
// size, scale, and the pad idiom for device class 2); the preferred languages
// and current locale; the system time zone. A field left empty (in a profile a
// test makes in code) leaves that setting as it is.
//
// Until a profile is loaded the current one is empty (no applications, no
// capabilities) and the platform keeps its defaults. A registry singleton, so
// each test starts without a device. Loading and setting are main-thread only;
// the profile and the capability answers may be read from any thread.
class SimulatedDevice : public Object {
public:
    // The embedded profiles live in "<resources>/devices/<name>".
    static constexpr std::string_view kEmbeddedProfilesFolderName = "devices";

    static std::shared_ptr<SimulatedDevice> sharedInstance();
    static std::shared_ptr<SimulatedDevice> sharedInstanceIfExists();

    SimulatedDevice();

    // Reads the profile folder and makes it current. A profile whose device is
    // bad changes nothing and gives the reason (also logged); applications and
    // placeholders it leaves out are logged.
    std::optional<std::string> loadProfile(const std::string& path);
    // The same for an embedded profile ("phone", "tablet") of the resources folder.
    std::optional<std::string> loadEmbeddedProfile(const std::string& name);
    // Makes `profile` current and applies it (posting the capability
    // notification when its answers differ).
    void setProfile(DeviceProfile profile);

    // The current profile; one handed out never changes.
    std::shared_ptr<const DeviceProfile> profile() const;

    // The current device's answer to a capability question ("main-screen-pitch"):
    // null when it has none.
    static Value capabilityAnswer(std::string_view name);

private:
    static void apply(const DeviceProfile& profile);

    mutable std::mutex _mutex;
    std::shared_ptr<const DeviceProfile> _profile;
};
