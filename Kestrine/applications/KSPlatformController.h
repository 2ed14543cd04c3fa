#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the shell knows of the platform it runs on: the device's name and
// hardware, whether the system is an internal or carrier install, whether the
// device is a developer's, whether it can run side-by-side multitasking or
// drive a car display, and the default icon layouts that ship for this kind
// of device. The flags are read once, when the controller is made; the
// build and hardware strings at every question; the default layouts on the
// first question for one of them. A registry singleton, safe from any thread.
class KSPlatformController final : public Object {
public:
    // The two device-capability questions about side-by-side multitasking.
    static constexpr std::string_view kSideAppCapability = "trellis-side-app";
    static constexpr std::string_view kPinnedSideAppCapability = "trellis-pinned-side-app";
    // Device-capability question: a carrier's build.
    static constexpr std::string_view kCarrierInstallCapability = "carrier-install";
    // Where the device-service channel keeps the developer tools' status, and
    // the status of a device set up for development.
    static constexpr std::string_view kDeveloperToolsDomain = "com.orvane.developer-tools";
    static constexpr std::string_view kDeveloperStatusKey = "DeveloperStatus";
    static constexpr std::string_view kDeveloperStatusDevelopment = "Development";
    static constexpr std::string_view kLocalizedDeviceNameCapability = "device-name-localized";
    static constexpr std::string_view kGasGaugeCapability = "gas-gauge-battery";
    static constexpr std::string_view kBluetoothCapability = "bluetooth";
    static constexpr std::string_view kOpenGLES2Capability = "opengles-2";
    static constexpr std::string_view kCarIntegrationCapability = "DeviceSupportsCarIntegration";
    static constexpr std::string_view kBuildVersionCapability = "BuildVersion";
    static constexpr std::string_view kHardwareModelCapability = "HWModelStr";
    static constexpr std::string_view kProductTypeCapability = "ProductType";
    static constexpr std::string_view kDeviceClassCapability = "DeviceClass";
    static constexpr std::string_view kUniqueDeviceIDCapability = "UniqueDeviceID";
    // The default icon layouts, in the device profile's folder, named
    // "DefaultIconState" with optional size ("-375w-667h", "-375w", "-667h")
    // and device-class ("~phone") suffixes, and "DefaultIconState_CarDisplay"
    // with the class suffix alone; the most specific one present is taken.
    static constexpr std::string_view kDefaultIconStateResource = "DefaultIconState.plist";
    static constexpr std::string_view kDefaultIconStateName = "DefaultIconState";
    static constexpr std::string_view kDefaultCarIconStateName = "DefaultIconState_CarDisplay";

    static std::shared_ptr<KSPlatformController> create();

    KSPlatformController();

    // The device's localized name; the product's name when the device gives none.
    const std::string& localizedPlatformName() const { return _localizedDeviceName; }
    bool hasGasGauge() const { return _hasGasGauge; }
    bool supportsOpenGLES2() const { return _supportsOpenGLES2; }
    bool isInternalInstall() const { return _internalInstall; }
    bool isCarrierInstall() const { return _carrierInstall; }
    // Asked of the device-service channel each time: false when the channel
    // cannot be opened or keeps another status, or none.
    bool isDeveloperDevice() const;
    // Fewer than two processors.
    bool isSingleCoreDevice() const { return _singleCoreDevice; }
    bool isCorvidDevice() const { return _corvidDevice; }
    // true when the device answers true to at least one of the two questions.
    bool isTrellisDevice() const { return _sideApp || _pinnedSideApp; }
    // true when it answers true to both.
    bool supportsAllTrellisFeatures() const { return _sideApp && _pinnedSideApp; }

    // None when the device does not answer.
    std::optional<std::string> systemBuildVersion() const;
    std::optional<std::string> hardwareModel() const;
    std::optional<std::string> productType() const;
    std::optional<std::string> deviceClass() const;
    std::optional<std::string> uniqueDeviceIdentifier() const;

    // The default layouts in the current archive form; what the archiver
    // makes of nothing when the device ships none.
    const Value& defaultIconState() const;
    const Value& defaultCorvidIconState() const;
    // Every identifier the default layout names, once each, in the order the
    // icon-state archiver walks it; empty without one.
    const std::vector<std::string>& defaultIconStateDisplayIdentifiers() const;

    // For tests: the candidate resource names of the main layout, most
    // specific first, for a device class and a screen size in points.
    static std::vector<std::string> defaultIconStateCandidates(std::string_view deviceClass, double width,
                                                               double height);

private:
    void _loadDefaultIconInfoIfNecessary() const;

    std::string _localizedDeviceName;
    bool _hasGasGauge;
    bool _supportsOpenGLES2;
    bool _internalInstall;
    bool _carrierInstall;
    bool _singleCoreDevice;
    bool _corvidDevice;
    bool _sideApp;
    bool _pinnedSideApp;

    mutable std::once_flag _defaultIconInfoOnce;
    mutable Value _defaultIconState;
    mutable Value _defaultCorvidIconState;
    mutable std::vector<std::string> _defaultIconStateDisplayIdentifiers;
};
