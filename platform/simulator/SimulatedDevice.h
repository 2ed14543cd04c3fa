#pragma once

#include "deviceinfo/DeviceInfo.h"
#include "foundation/Value.h"
#include "simulator/DeviceProfile.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// The device the program runs on: the current profile, and the platform
// settings it decides. Making a profile current applies it: SWPlatform's
// device class, internal install and product name; the main screen (its
// size, scale, and the pad idiom for device class 2); the preferred languages
// and current locale; the system time zone. A field left empty (in a profile a
// test makes in code) leaves that setting as it is.
//
// The device answers the platform's device questions (DeviceInfo) and tells
// the scene host what is installed (WKHostedDevice); installAsPlatformBackend
// makes it, with the rest of the simulated hardware, the platform's
// implementation. A new profile that changes the capability answers posts
// DeviceInfo::kCapabilitiesDidChangeNotification.
//
// Until a profile is loaded the current one is empty (no applications, no
// capabilities) and the platform keeps its defaults. A registry singleton, so
// each test starts without a device. Loading and setting are main-thread only;
// the profile and the capability answers may be read from any thread.
class SimulatedDevice final : public DeviceInfo {
public:
    // The embedded profiles live in "<resources>/devices/<name>".
    static constexpr std::string_view kEmbeddedProfilesFolderName = "devices";

    static std::shared_ptr<SimulatedDevice> sharedInstance();
    static std::shared_ptr<SimulatedDevice> sharedInstanceIfExists();

    // Installs the simulated device as the provider of every platform
    // service it simulates: the device's information and installed
    // applications, its power source and liquid sensor, audio routes,
    // external screen, Bluetooth radio, location service, Wi-Fi service,
    // link and scan, subscriber, emergency-call service and clock timer
    // manager. Each service answers with the simulated part's current
    // singleton, so a reset of the registry starts them afresh. The program
    // calls it at start, the test harness before each test. Main thread.
    static void installAsPlatformBackend();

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
    // A profile was loaded or set.
    bool hasProfile() const;

    // The capability question whose answer is the profile's build ("BuildVersion").
    static constexpr std::string_view kBuildVersionCapability = "BuildVersion";

    Value answerForCapability(std::string_view name) const override;
    std::string buildVersion() const override;
    Size mainScreenSize() const override;
    double mainScreenScale() const override;
    // The profile's folder.
    std::string resourceFolder() const override;

private:
    static void apply(const DeviceProfile& profile);

    mutable std::mutex _mutex;
    std::shared_ptr<const DeviceProfile> _profile;
    bool _hasProfile = false;
};
