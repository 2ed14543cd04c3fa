/*
 * Sets up the simulated phone, the application profiles and the simulated car that the car tests
 * share, and counts notifications for them. bootPhone comes first, since plugInCar takes the
 * screen manager from the services of the booted phone. The controller that plugInCar returns is
 * still connecting; a test that needs an active car notes the connect setup as completed itself.
 */
#pragma once

#include "applications/KSPlatformController.h"
#include "assistant/KSAssistantController.h"
#include "assistant/tests/KSAssistantTesting.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "update/KSSetupManager.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "roadlink/RLAppPolicy.h"
#include "roadlink/RLCarDevice.h"
#include "roadlink/RLPairedVehicleManager.h"
#include "roadlink/RLSimulatedCar.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKDisplayManager.h"

#include <memory>
#include <string>
#include <vector>

// A phone that supports a car display, unlocked, with the voice assistant on:
// a car plugged into it comes up unlocked unless a test says otherwise.
namespace KSCorvidTesting {

// With `setupPending` the setup application is installed and setup mode is on.
inline void bootPhone(bool carSupport = true, bool setupPending = false) {
    DeviceProfile device;
    device.deviceClass = 1;
    device.screenSize = Size{375, 667};
    device.screenScale = 2;
    Value::Dictionary capabilities;
    // Car support is a capability of the device profile, so it has to be decided before the
    // profile is handed over below.
    capabilities[std::string(KSPlatformController::kCarIntegrationCapability)] = carSupport;
    device.capabilities = Value(std::move(capabilities));
    if (setupPending) {
        ApplicationProfile setup;
        setup.bundleIdentifier = std::string(KSSetupManager::kSetupApplicationBundleIdentifier);
        device.applications.push_back(setup);
    }
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
    // Runs after the profile is set, because setup mode depends on the setup application being
    // among the installed ones. That application is all that setupPending changes.
    KSShellServices::current().update().setupManager()->updateInSetupMode();
    // Called for its effect alone; the coordinator it returns is not used.
    KSShellServices::current().scenes().sceneManagerCoordinator();
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    KSAssistantTestingInstallPlugin(true);
    RunLoop::runUntilIdle();
}

// An installed application; `carCategory` ("screen", "audio", "messaging")
// declares car support, nullptr none.
inline ApplicationProfile carApplicationProfile(const std::string& bundleIdentifier, const char* carCategory) {
    ApplicationProfile profile;
    profile.bundleIdentifier = bundleIdentifier;
    profile.type = 2;
    profile.sdkVersion = "17.0";
    Value::Dictionary info{{std::string(ApplicationProfile::kBundleIdentifierKey), Value(bundleIdentifier)}};
    // The category sits in a dictionary of its own under the declaration key: "audio" gives
    // {"RLCarCategory": "audio"}. For nullptr the key is left out altogether rather than set to an
    // empty value.
    if (carCategory) {
        info[std::string(RLCarDeclarationInfoKey)] =
            Value(Value::Dictionary{{"RLCarCategory", Value(carCategory)}});
    }
    profile.infoDictionary = Value(std::move(info));
    return profile;
}

// A car application that does without the screen's frame.
inline ApplicationProfile fullScreenCarApplicationProfile(const std::string& bundleIdentifier) {
    ApplicationProfile profile = carApplicationProfile(bundleIdentifier, "screen");
    profile.infoDictionary.set("TKApplicationShouldDisableScreenJail", Value(true));
    return profile;
}

inline std::shared_ptr<KSCorvidScreenController> plugInCar(RLCarDevice::Description description = {},
                                                           Size size = RLSimulatedCar::kDefaultSize) {
    // The manager is fetched before the car arrives, and the loop runs before the controller is
    // asked for, so that the connection has been dealt with by then. Without a manager the result
    // is null, which callers must expect on a phone that has no car support.
    const auto manager = KSShellServices::current().car().corvidScreenManager();
    RLSimulatedCar::plugIn(size, std::move(description));
    RunLoop::runUntilIdle();
    return manager ? manager->currentScreenController() : nullptr;
}

// Counts the posts of one in-process notification while it lives.
class NotificationCounter final : public Object {
public:
    // The handler captures a plain pointer, so it does not itself keep the counter alive. Posts
    // made before this call are not counted.
    static std::shared_ptr<NotificationCounter> counting(std::string_view name) {
        auto counter = std::make_shared<NotificationCounter>();
        NotificationCenter::defaultCenter()->addObserver(
            counter, std::string(name), nullptr,
            [raw = counter.get()](const Notification&) { ++raw->count; });
        return counter;
    }
    // The handler writes through that plain pointer, so it has to be removed before the counter is
    // gone.
    ~NotificationCounter() override { NotificationCenter::defaultCenter()->removeObserver(this); }

    int count = 0;
};

} // namespace KSCorvidTesting
