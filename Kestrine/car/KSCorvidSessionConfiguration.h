#pragma once

#include "car/KSCorvidSessionConfiguring.h"

#include "foundation/Object.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

class RLAppPolicyEvaluator;
class RLVehicleInformation;

// One car session, made by the car screen manager for a car display; or the
// vehicle-less form made for the icon layout of a vehicle. Only the vehicle
// flags, the layout identifier and the country answer change after it is
// made. Main thread only.
class KSCorvidSessionConfiguration final : public Object, public KSCorvidSessionConfiguring {
public:
    // The car form: vehicle information, device and screen are required; the
    // display may be missing.
    static std::shared_ptr<KSCorvidSessionConfiguration> withVehicleInformationDeviceScreenDisplay(
        std::shared_ptr<RLVehicleInformation> vehicleInformation, std::shared_ptr<RLCarDevice> device,
        std::shared_ptr<TKScreen> screen, std::shared_ptr<WKSDisplay> display);
    // The settings-layout form for a vehicle's layout identifier, on the main
    // screen or the given one.
    static std::shared_ptr<KSCorvidSessionConfiguration>
    configurationForSettingsLayoutWithId(std::string layoutId);
    static std::shared_ptr<KSCorvidSessionConfiguration>
    configurationForSettingsLayoutWithIdOnScreen(std::string layoutId, std::shared_ptr<TKScreen> screen);

    // Made by the two forms above.
    KSCorvidSessionConfiguration();

    // The car policy of the application's declaration, evaluated once per
    // application and kept for the session; nullptr without a declaration.
    std::shared_ptr<RLAppPolicy> policyForApp(const KSApplication& application) override;
    std::shared_ptr<RLCarDevice> device() const override { return _device; }
    std::uint64_t interactionAffordances() const override { return _interactionAffordances; }
    KSCorvidLayoutJustification layoutJustification() const override { return _layoutJustification; }
    bool screenSupportsFocus() const override { return _screenSupportsFocus; }
    std::shared_ptr<WKSDisplay> display() const override { return _display; }
    std::shared_ptr<TKScreen> screen() const override { return _screen; }
    Rect screenBounds() const override { return _screenBounds; }
    double screenScale() const override { return _screenScale; }
    bool isACBackSupported() const override { return _acBackSupported; }
    bool isAmbientBrightnessNighttime() const override;
    bool isConnectedWirelessly() const override { return _connectedWirelessly; }
    bool isGeoSupported() const override;
    bool isKnownVehicle() const override { return _knownVehicle; }
    bool isOEMIconVisible() const override { return _OEMIconVisible; }
    bool isPairedVehicle() const override { return _pairedVehicle; }
    const std::optional<std::string>& layoutId() const override { return _layoutId; }

    void setAcBackSupported(bool supported) { _acBackSupported = supported; }
    void setGeoSupported(bool supported);
    void setKnownVehicle(bool known);
    void setPairedVehicle(bool paired);
    void setLayoutId(std::optional<std::string> layoutId) { _layoutId = std::move(layoutId); }
    const std::set<std::string>& simulatedAccessoryProtocols() const;
    void setSimulatedAccessoryProtocols(std::set<std::string> protocols);
    const std::shared_ptr<RLVehicleInformation>& vehicleInformation() const { return _vehicleInformation; }

    std::string description() const override;

private:
    std::shared_ptr<RLVehicleInformation> _vehicleInformation;
    std::shared_ptr<RLCarDevice> _device;
    std::uint64_t _interactionAffordances = 0;
    KSCorvidLayoutJustification _layoutJustification = KSCorvidLayoutJustification::LeftHandDrive;
    std::shared_ptr<WKSDisplay> _display;
    std::shared_ptr<TKScreen> _screen;
    double _screenScale = 1;
    bool _screenSupportsFocus = false;
    Rect _screenBounds;
    bool _connectedWirelessly = false;
    bool _knownVehicle = false;
    bool _OEMIconVisible = true;
    bool _pairedVehicle = false;
    std::shared_ptr<RLAppPolicyEvaluator> _appPolicyEvaluator;
    std::map<std::string, std::shared_ptr<RLAppPolicy>> _appPolicyForBundleID;
    bool _acBackSupported = false;
    std::optional<std::string> _layoutId;
};
