/*
 * Checks that the simulated services answer through the platform's own interfaces. A test sets a
 * state on a simulated singleton, then reads it back through the matching interface, such as
 * PowerSource::current(), so a broken link between the two shows up as a wrong answer. The tests
 * also cover two ways to drop that state: resetting the singleton registry, and installing null in
 * place of a service. The state lives in singletons rather than in the tests, so the order of
 * setting and checking within a test matters.
 */
#include "simulator/SimulatedBluetoothRadio.h"
#include "simulator/SimulatedDevice.h"
#include "simulator/SimulatedEmergencyCallManager.h"
#include "simulator/SimulatedExternalScreen.h"
#include "simulator/SimulatedLiquidSensor.h"
#include "simulator/SimulatedPowerSource.h"
#include "simulator/SimulatedSubscriber.h"
#include "simulator/SimulatedTimerManager.h"
#include "simulator/SimulatedWiFi.h"
#include "simulator/SimulatedWiFiLink.h"

#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "welkin/WKHostedDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the posts of one notification, with the object of each.
class Posts {
public:
    // The observer captures this object's address, so a Posts must stay where it was made while it
    // is registered. Posts made before construction are not counted, which is why the tests make
    // one just before the change they watch.
    explicit Posts(std::string_view name) {
        _token = NotificationCenter::defaultCenter()->addObserverForName(
            std::string(name), nullptr, nullptr,
            [this](const Notification& notification) { objects.push_back(notification.object()); });
    }
    // Without the removal, a later post would call the observer on a destroyed object.
    ~Posts() { NotificationCenter::defaultCenter()->removeObserver(_token); }

    std::vector<std::shared_ptr<Object>> objects;

private:
    std::shared_ptr<Object> _token;
};

// Lists one capability and one application, so a test can ask for something that is there
// ("wi-fi", the notes application) and something that is not ("sim", the mail application).
DeviceProfile profileWithCapabilities() {
    DeviceProfile profile;
    profile.path = "/devices/test";
    profile.buildVersion = "14A5261v";
    profile.screenSize = Size(320, 568);
    profile.screenScale = 3;
    profile.capabilities = Value{{"wi-fi", true}};
    ApplicationProfile notes;
    notes.bundleIdentifier = "com.orvane.test.notes";
    profile.applications.push_back(notes);
    return profile;
}

TEST(SimulatedPlatformBackendTests, TheDeviceAnswersThroughThePlatformInterfaces) {
    const auto device = SimulatedDevice::sharedInstance();
    EXPECT_EQ(DeviceInfo::current(), device);
    // Has to come before setProfile() below, after which the hosted device counts as set up.
    EXPECT_FALSE(WKHostedDevice::current()->isSetUp()) << "no profile is current yet";

    Posts changes(DeviceInfo::kCapabilitiesDidChangeNotification);
    device->setProfile(profileWithCapabilities());
    ASSERT_EQ(changes.objects.size(), 1U);
    EXPECT_EQ(changes.objects[0], device);

    const auto info = DeviceInfo::current();
    EXPECT_TRUE(DeviceInfo::capabilityAnswer("wi-fi").boolValue());
    // A capability the profile does not list answers null rather than false, so "not known" and
    // "known to be absent" stay apart.
    EXPECT_TRUE(DeviceInfo::capabilityAnswer("sim").isNull());
    EXPECT_EQ(info->buildVersion(), "14A5261v");
    EXPECT_EQ(info->mainScreenSize(), Size(320, 568));
    EXPECT_EQ(info->mainScreenScale(), 3);
    EXPECT_EQ(info->resourceFolder(), "/devices/test");

    const auto hosted = WKHostedDevice::current();
    EXPECT_TRUE(hosted->isSetUp());
    EXPECT_NE(hosted->applications()->applicationWithBundleIdentifier("com.orvane.test.notes"), nullptr);
    EXPECT_EQ(hosted->applications()->applicationWithBundleIdentifier("com.orvane.test.mail"), nullptr);
    // The result is an error or nothing, so nullopt means success. The name "phone" replaces the
    // test profile set above, as the product name then shows, while a path that does not exist
    // gives an error.
    EXPECT_TRUE(hosted->setUpWithProfile("phone") == std::nullopt);
    EXPECT_EQ(device->profile()->productName, "Handra") << "an embedded profile by name";
    EXPECT_TRUE(hosted->setUpWithProfile("/no/such/profile").has_value());
}

TEST(SimulatedPlatformBackendTests, TheSimulatedHardwareIsWhatTheServicesReport) {
    Posts power(PowerSource::kDidChangeNotification);
    // The fields are battery level, charging and external power. Charging is accepted only with
    // external power, so {40, true, false} would be refused and the assertion would end the test
    // here.
    ASSERT_EQ(SimulatedPowerSource::sharedInstance()->setState(PowerState{40, true, true}), std::nullopt);
    EXPECT_EQ(PowerSource::current()->state().batteryLevel, 40);
    EXPECT_TRUE(PowerSource::current()->status()["IsCharging"].boolValue());
    EXPECT_EQ(power.objects.size(), 1U);

    Posts bluetooth(BluetoothRadio::kDidChangeNotification);
    SimulatedBluetoothRadio::sharedInstance()->setState(BluetoothRadioState{.connected = true});
    EXPECT_TRUE(BluetoothRadio::current()->state().connected);
    ASSERT_EQ(bluetooth.objects.size(), 1U);
    EXPECT_EQ(bluetooth.objects[0], SimulatedBluetoothRadio::sharedInstance());

    SimulatedLiquidSensor::sharedInstance()->setState({true});
    EXPECT_TRUE(LiquidSensor::current()->state().liquidDetected);
    SimulatedExternalScreen::sharedInstance()->setState({ExternalScreenType::Wired});
    EXPECT_EQ(ExternalScreen::current()->state().type, ExternalScreenType::Wired);
    SimulatedSubscriber::sharedInstance()->setState({"Carrier", "fr"});
    EXPECT_EQ(Subscriber::current()->state().isoCountryCode, "fr");

    // The link is set before a client reads it, and the radio is taken away only after the
    // client's checks: without a radio, WiFiClient::create() gives null and there is no client to
    // list devices.
    SimulatedWiFiLink::sharedInstance()->setState(WiFiLinkState{.associated = true, .networkName = "Home"});
    ASSERT_TRUE(WiFiClient::deviceHasWiFiRadio());
    const auto client = WiFiClient::create();
    ASSERT_TRUE(client);
    const auto devices = client->copyDevices();
    ASSERT_EQ(devices.size(), 1U);
    EXPECT_EQ(devices[0]->copyCurrentNetwork(), (WiFiNetwork{"Home", false}));
    EXPECT_TRUE(SystemPathMonitor::sharedMonitor()->isWiFiPrimary());
    SimulatedWiFi::sharedInstance()->setHasRadio(false);
    EXPECT_FALSE(WiFiClient::deviceHasWiFiRadio());
    EXPECT_EQ(WiFiClient::create(), nullptr);

    EXPECT_EQ(EmergencyCallManager::loadedManager(), SimulatedEmergencyCallManager::sharedInstance());
    SimulatedEmergencyCallManager::setLibraryInstalled(false);
    EXPECT_EQ(EmergencyCallManager::loadedManager(), nullptr);

    // The update goes in through the interface and is counted by the simulated manager. Exactly 1
    // holds only if the count is 0 when the test gets here.
    ClockTimerManager::updateTimerShortcutItem();
    EXPECT_EQ(SimulatedTimerManager::timerShortcutItemUpdateCount(), 1U);
}

TEST(SimulatedPlatformBackendTests, AResetOfTheRegistryStartsTheDeviceAfresh) {
    // The values set here differ from those expected after the reset: a level of 10 against the
    // default 100, a profile against none, a missing library against an installed one. A reset
    // that did nothing would therefore fail the test.
    SimulatedPowerSource::sharedInstance()->setState(PowerState{10, false, false});
    SimulatedDevice::sharedInstance()->setProfile(profileWithCapabilities());
    SimulatedEmergencyCallManager::setLibraryInstalled(false);
    SingletonRegistry::resetAll();

    // Both sides are asked for after the reset, so this shows that the interface and the singleton
    // agree again.
    EXPECT_EQ(DeviceInfo::current(), SimulatedDevice::sharedInstance());
    EXPECT_FALSE(WKHostedDevice::current()->isSetUp());
    EXPECT_EQ(PowerSource::current()->state(), PowerState{});
    EXPECT_EQ(EmergencyCallManager::loadedManager(), SimulatedEmergencyCallManager::sharedInstance());
    EXPECT_TRUE(WiFiClient::deviceHasWiFiRadio());
}

TEST(SimulatedPlatformBackendTests, WithNothingInstalledEachServiceGivesItsDefault) {
    // The services get values other than their defaults first, so a default read after
    // install(nullptr) cannot have come from a simulated service that is still in place.
    SimulatedPowerSource::sharedInstance()->setState(PowerState{10, false, false});
    SimulatedBluetoothRadio::sharedInstance()->setState(BluetoothRadioState{.connected = true});
    SimulatedDevice::sharedInstance()->setProfile(profileWithCapabilities());
    DeviceInfo::install(nullptr);
    WKHostedDevice::install(nullptr);
    PowerSource::install(nullptr);
    BluetoothRadio::install(nullptr);
    WiFiService::install(nullptr);
    EmergencyCallManager::install(nullptr);
    ClockTimerManager::install(nullptr);

    EXPECT_TRUE(DeviceInfo::capabilityAnswer("wi-fi").isNull());
    EXPECT_EQ(DeviceInfo::current()->buildVersion(), "");
    EXPECT_EQ(DeviceInfo::current()->resourceFolder(), "");
    EXPECT_FALSE(WKHostedDevice::current()->isSetUp());
    EXPECT_TRUE(WKHostedDevice::current()->applications()->applications.empty());
    // The same call succeeds while the simulated device is installed; with none there is nothing
    // to set up, so it has to report an error.
    EXPECT_TRUE(WKHostedDevice::current()->setUpWithProfile("phone").has_value());
    EXPECT_EQ(PowerSource::current()->state(), PowerState{}) << "on battery, full";
    EXPECT_FALSE(BluetoothRadio::current()->state().connected);
    EXPECT_FALSE(WiFiClient::deviceHasWiFiRadio());
    EXPECT_EQ(WiFiClient::create(), nullptr);
    EXPECT_EQ(EmergencyCallManager::loadedManager(), nullptr);
    // With no manager installed the call must not reach the simulated one, whose count stays 0.
    ClockTimerManager::updateTimerShortcutItem();
    EXPECT_EQ(SimulatedTimerManager::timerShortcutItemUpdateCount(), 0U);
}

} // namespace
