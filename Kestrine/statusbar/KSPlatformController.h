#pragma once

#include "foundation/Object.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

// What the shell knows of the platform it runs on: whether the system is an
// internal or carrier install, whether the device is a developer's, whether it
// can run side-by-side multitasking, and which applications its default icon
// layout names. Each is read once, when the controller is made. A registry
// singleton, safe from any thread.
class KSPlatformController final : public Object {
public:
    // The two device-capability questions about side-by-side multitasking.
    static constexpr std::string_view kSideAppCapability = "trellis-side-app";
    static constexpr std::string_view kPinnedSideAppCapability = "trellis-pinned-side-app";
    // Device-capability questions: a carrier's build, a device set up for development.
    static constexpr std::string_view kCarrierInstallCapability = "carrier-install";
    static constexpr std::string_view kDeveloperDeviceCapability = "developer-device";
    // The default icon layout, in the device profile's folder: "iconLists" (pages of
    // identifiers, folders being dictionaries with "iconLists" of their own)
    // and "buttonBar" (the dock's identifiers).
    static constexpr std::string_view kDefaultIconStateResource = "DefaultIconState.plist";

    static std::shared_ptr<KSPlatformController> sharedInstance();
    static std::shared_ptr<KSPlatformController> sharedInstanceIfExists();

    KSPlatformController();

    bool isInternalInstall() const { return _internalInstall; }
    bool isCarrierInstall() const { return _carrierInstall; }
    bool isDeveloperDevice() const { return _developerDevice; }
    // YES when the device answers YES to at least one of the two questions.
    bool isTrellisDevice() const { return _sideApp || _pinnedSideApp; }
    // YES when it answers YES to both.
    bool supportsAllTrellisFeatures() const { return _sideApp && _pinnedSideApp; }
    // Every identifier the default icon layout names; empty without one.
    const std::set<std::string>& defaultIconStateDisplayIdentifiers() const {
        return _defaultIconStateDisplayIdentifiers;
    }

private:
    bool _internalInstall;
    bool _carrierInstall;
    bool _developerDevice;
    bool _sideApp;
    bool _pinnedSideApp;
    std::set<std::string> _defaultIconStateDisplayIdentifiers;
};
