/*
 * Holds the simulated device's current profile and makes the rest of the program see it.
 * installAsPlatformBackend registers providers through which platform services reach their
 * simulated parts. A profile arrives by path or by embedded name, is read, and goes to setProfile,
 * which first applies it to process-wide settings and then publishes it under the mutex. Readers
 * on other threads take a shared pointer to the immutable profile, so a later load replaces it
 * without changing what they hold. Installing and loading belong to the main thread.
 */
#include "simulator/SimulatedDevice.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Locale.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PlatformBackend.h"
#include "foundation/ResourceDirectory.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/TimeZone.h"
#include "sillwork/SWPlatform.h"
#include "simulator/DeviceProfileReader.h"
#include "simulator/SimulatedAudioRoutes.h"
#include "simulator/SimulatedBluetoothRadio.h"
#include "simulator/SimulatedCarNowPlayingViewController.h"
#include "simulator/SimulatedInCallViewController.h"
#include "simulator/SimulatedMessagesAlertContentViewController.h"
#include "simulator/SimulatedEmergencyCallManager.h"
#include "simulator/SimulatedExternalScreen.h"
#include "simulator/SimulatedNowPlaying.h"
#include "simulator/SimulatedLiquidSensor.h"
#include "simulator/SimulatedLocationService.h"
#include "simulator/SimulatedNearbyWiFiNetworks.h"
#include "simulator/SimulatedPowerSource.h"
#include "simulator/SimulatedSubscriber.h"
#include "simulator/SimulatedThermalSensor.h"
#include "simulator/SimulatedTimerManager.h"
#include "simulator/SimulatedWiFi.h"
#include "simulator/SimulatedWiFiLink.h"
#include "toolkit/TKMotionEffects.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKHostedDevice.h"

#include <cmath>
#include <utility>

namespace {

// Whether the device has the sensors that drive motion effects (a flag; a
// profile that does not say has them).
constexpr std::string_view kMotionEffectsCapability = "motion-effects";

Logger& logDevice() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.simulator", "Device");
    return logger;
}

// What the scene host runs on the simulated device: its current profile. A
// registry singleton beside the device's.
class SimulatedHostedDevice final : public WKHostedDevice {
public:
    static std::shared_ptr<SimulatedHostedDevice> sharedInstance() {
        return SharedInstance<SimulatedHostedDevice>::get(
            [] { return std::make_shared<SimulatedHostedDevice>(SimulatedDevice::sharedInstance()); });
    }

    // Keeps a strong reference to the device that was current when this object was made, and asks
    // it anew on each call.
    explicit SimulatedHostedDevice(std::shared_ptr<SimulatedDevice> device) : _device(std::move(device)) {}

    // The returned pointer keeps its profile alive, so a caller's list stays as it was when
    // another profile is loaded.
    std::shared_ptr<const WKDeviceApplications> applications() const override { return _device->profile(); }
    bool isSetUp() const override { return _device->hasProfile(); }
    std::optional<std::string> setUpWithProfile(const std::string& nameOrPath) override {
        // A slash decides the case: "phone" is looked up among the embedded profiles, while
        // "./phone" is read as a path. A folder in the working directory therefore needs the "./".
        return nameOrPath.find('/') == std::string::npos ? _device->loadEmbeddedProfile(nameOrPath)
                                                         : _device->loadProfile(nameOrPath);
    }

private:
    const std::shared_ptr<SimulatedDevice> _device;
};

// Each service answers with the simulated part's current singleton, made on
// first use.
template <class Service, class Simulated>
void provide() {
    // The lambda captures no instance, so it finds the one made after a registry reset, where a
    // captured pointer would go on answering for the old one.
    PlatformBackend<Service>::installProvider(
        []() -> std::shared_ptr<Service> { return Simulated::sharedInstance(); });
}

} // namespace

// Mostly stores providers, so the simulated parts are made when first asked for; the Wi-Fi service
// is made at once. No profile is loaded here, and until one is, the device answers from a default
// DeviceProfile.
void SimulatedDevice::installAsPlatformBackend() {
    KS_ASSERT_MAIN_THREAD();
    provide<DeviceInfo, SimulatedDevice>();
    provide<WKHostedDevice, SimulatedHostedDevice>();
    provide<PowerSource, SimulatedPowerSource>();
    provide<LiquidSensor, SimulatedLiquidSensor>();
    provide<ThermalSensor, SimulatedThermalSensor>();
    provide<AudioRoutes, SimulatedAudioRoutes>();
    provide<ExternalScreen, SimulatedExternalScreen>();
    provide<NowPlayingService, SimulatedNowPlaying>();
    provide<BluetoothRadio, SimulatedBluetoothRadio>();
    provide<LocationService, SimulatedLocationService>();
    provide<WiFiLink, SimulatedWiFiLink>();
    provide<NearbyWiFiNetworks, SimulatedNearbyWiFiNetworks>();
    provide<Subscriber, SimulatedSubscriber>();
    provide<EmergencyCallManager, SimulatedEmergencyCallManager>();
    provide<ClockTimerManager, SimulatedTimerManager>();
    // The Wi-Fi service is made on the main thread, here; a client that asks
    // elsewhere before it is made again (after a reset) finds none.
    PlatformBackend<WiFiService>::installProvider([]() -> std::shared_ptr<WiFiService> {
        return DispatchQueue::isMainThread() ? SimulatedWiFi::sharedInstance() : SimulatedWiFi::sharedInstanceIfExists();
    });
    SimulatedWiFi::sharedInstance();
    SimulatedCarNowPlayingViewController::registerWithViewServices();
    SimulatedInCallViewController::registerWithViewServices();
    SimulatedMessagesAlertContentViewController::registerWithViewServices();
}

std::shared_ptr<SimulatedDevice> SimulatedDevice::sharedInstance() {
    return SharedInstance<SimulatedDevice>::get([] { return std::make_shared<SimulatedDevice>(); });
}

// Gives null instead of making the device, for callers that must not bring it into being.
std::shared_ptr<SimulatedDevice> SimulatedDevice::sharedInstanceIfExists() {
    return SharedInstance<SimulatedDevice>::ifExists();
}

// The profile pointer starts out non-null and is only ever replaced by another non-null one, so
// the getters dereference it without a check. _hasProfile, not the pointer, tells whether a
// profile was set.
SimulatedDevice::SimulatedDevice() : _profile(std::make_shared<const DeviceProfile>()) {}

// Returns nothing on success and the reason on failure. A refused profile returns before
// setProfile, so the device keeps its former one. Applications or placeholders left out by the
// reader do not make the load fail.
std::optional<std::string> SimulatedDevice::loadProfile(const std::string& path) {
    KS_ASSERT_MAIN_THREAD();
    DeviceProfileReader::Result read = DeviceProfileReader::read(path);
    if (!read) {
        return read.error;
    }
    setProfile(std::move(*read.profile));
    return std::nullopt;
}

std::optional<std::string> SimulatedDevice::loadEmbeddedProfile(const std::string& name) {
    // The name must be a single folder name. Refusing a leading dot rules out "." and ".." as well
    // as hidden folders, and refusing a slash keeps the joined path directly inside the embedded
    // profiles folder.
    if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos) {
        logDevice().error("Refusing the embedded device profile name %{public}@", name);
        return "\"" + name + "\" is not the name of an embedded device profile";
    }
    std::optional<std::string> resources = ResourceDirectory::path();
    if (!resources) {
        logDevice().error("No resources folder, so no embedded device profile %{public}@: %{public}@", name,
                          ResourceDirectory::missingAdvice());
        return "there is no resources folder: " + ResourceDirectory::missingAdvice();
    }
    return loadProfile(
        FileManager::join(FileManager::join(*resources, std::string(kEmbeddedProfilesFolderName)), name));
}

void SimulatedDevice::setProfile(DeviceProfile profile) {
    KS_ASSERT_MAIN_THREAD();
    auto current = std::make_shared<const DeviceProfile>(std::move(profile));
    // Settings are applied before the profile is published, so code that runs during apply and
    // asks profile() still gets the previous one.
    apply(*current);
    // Declared outside the locked block, so it is still there for the comparison below and the old
    // profile is not destroyed while the mutex is held.
    std::shared_ptr<const DeviceProfile> previous;
    {
        std::lock_guard lock(_mutex);
        previous = std::exchange(_profile, current);
        _hasProfile = true;
    }
    // Posted after the lock is released, since an observer may well call profile(), which takes
    // the same mutex. Equal capabilities post nothing, even when the rest of the profile differs.
    // sharedFromThis needs the device to be owned by a shared pointer, as sharedInstance makes it.
    if (previous->capabilities != current->capabilities) {
        NotificationCenter::defaultCenter()->post(std::string(kCapabilitiesDidChangeNotification),
                                                  sharedFromThis<SimulatedDevice>());
    }
}

std::shared_ptr<const DeviceProfile> SimulatedDevice::profile() const {
    std::lock_guard lock(_mutex);
    return _profile;
}

bool SimulatedDevice::hasProfile() const {
    std::lock_guard lock(_mutex);
    return _hasProfile;
}

Value SimulatedDevice::answerForCapability(std::string_view name) const {
    // The build is given once, at the profile's top level; the capability
    // question asks for it too.
    if (name == kBuildVersionCapability) {
        const std::string& build = profile()->buildVersion;
        // An empty build answers with an empty Value rather than an empty string.
        return build.empty() ? Value() : Value(build);
    }
    return profile()->capabilities[name];
}

// This getter and the ones below each take the profile current at that moment. Two calls around a
// setProfile can answer from different profiles, so a caller that needs matching values should
// hold one profile() and read from it.
std::string SimulatedDevice::buildVersion() const {
    return profile()->buildVersion;
}

Size SimulatedDevice::mainScreenSize() const {
    return profile()->screenSize;
}

double SimulatedDevice::mainScreenScale() const {
    return profile()->screenScale;
}

std::string SimulatedDevice::resourceFolder() const {
    return profile()->path;
}

// Writes process-wide settings. An empty or unusable value leaves the setting as it was, so after
// a second profile a value from the first can remain in force.
void SimulatedDevice::apply(const DeviceProfile& profile) {
    auto platform = SWPlatform::sharedInstance();
    platform->setDeviceClass(profile.deviceClass);
    platform->setInternalInstall(profile.internalInstall);
    if (!profile.productName.empty()) {
        platform->setLocalizedProductName(profile.productName);
    }
    const Size& size = profile.screenSize;
    // Infinity passes the comparisons with zero, so finiteness is checked too. If any one of the
    // three numbers fails, the present main screen stays whole.
    if (size.width > 0 && size.height > 0 && std::isfinite(size.width) && std::isfinite(size.height) &&
        profile.screenScale > 0 && std::isfinite(profile.screenScale)) {
        TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom(
            size, profile.screenScale,
            profile.deviceClass == 2 ? TKUserInterfaceIdiom::Pad : TKUserInterfaceIdiom::Phone));
    }
    // Set on every load, unlike the guarded settings, so a profile silent on this turns motion
    // effects back on after one that had them off.
    TKMotionEffects::sharedInstance()->setMotionEffectsSupported(
        profile.capabilities[kMotionEffectsCapability].asBool().value_or(true));
    if (!profile.preferredLanguages.empty()) {
        Locale::setPreferredLanguages(profile.preferredLanguages);
    }
    if (!profile.locale.empty()) {
        Locale::setCurrentLocale(Locale(profile.locale));
    }
    if (!profile.timeZone.empty()) {
        // An unknown name is logged and does not fail the load; the settings made above stay
        // applied.
        if (std::optional<TimeZone> timeZone = TimeZone::withName(profile.timeZone)) {
            TimeZone::setSystemTimeZone(*timeZone);
        } else {
            logDevice().error("Keeping the system time zone: %{public}@ is not a known time zone",
                              profile.timeZone);
        }
    }
    // Logs the profile's own values, even where a guard above kept the earlier setting.
    logDevice().log(
        "Simulated device %{public}@ (class %d) with a %@ point screen at scale %g, %d applications",
        profile.productName, profile.deviceClass, size.description(), profile.screenScale,
        static_cast<int>(profile.applications.size()));
}
