#include "statusbar/KSPlatformController.h"

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWPlatform.h"
#include "simulator/SimulatedDevice.h"

namespace {

// Collects the identifiers of a layout's pages, folders and dock.
void collectIdentifiers(const Value& layout, std::set<std::string>& identifiers) {
    if (layout.isString()) {
        identifiers.insert(layout.stringValue());
    } else if (layout.isArray()) {
        for (const Value& item : layout.arrayValue()) {
            collectIdentifiers(item, identifiers);
        }
    } else if (layout.isDictionary()) {
        collectIdentifiers(layout["iconLists"], identifiers);
    }
}

std::set<std::string> readDefaultIconStateDisplayIdentifiers() {
    std::set<std::string> identifiers;
    // Each device profile ships the layout that suits its screen and class.
    const std::shared_ptr<const DeviceProfile> profile = SimulatedDevice::sharedInstance()->profile();
    const std::string path =
        profile && !profile->path.empty()
            ? FileManager::join(profile->path, std::string(KSPlatformController::kDefaultIconStateResource))
            : std::string();
    if (path.empty() || !FileManager::fileExists(path)) {
        return identifiers;
    }
    const PropertyList::ReadResult layout = PropertyList::readFile(path);
    if (!layout || !layout.value.isDictionary()) {
        KSLogCommon().error("The default icon layout %{public}@ is unreadable.", path);
        return identifiers;
    }
    collectIdentifiers(layout.value["iconLists"], identifiers);
    collectIdentifiers(layout.value["buttonBar"], identifiers);
    return identifiers;
}

} // namespace

// Application information is parsed on the application library's queue and
// asks the controller, so it may be made and read from any thread: what it
// reads is safe from any thread, and it never changes afterwards.
std::shared_ptr<KSPlatformController> KSPlatformController::sharedInstance() {
    return SharedInstance<KSPlatformController>::get([] { return std::make_shared<KSPlatformController>(); });
}

std::shared_ptr<KSPlatformController> KSPlatformController::sharedInstanceIfExists() {
    return SharedInstance<KSPlatformController>::ifExists();
}

KSPlatformController::KSPlatformController()
    : _internalInstall(SWPlatform::sharedInstance()->isInternalInstall()),
      _carrierInstall(SimulatedDevice::capabilityAnswer(kCarrierInstallCapability).boolValue()),
      _developerDevice(SimulatedDevice::capabilityAnswer(kDeveloperDeviceCapability).boolValue()),
      _sideApp(SimulatedDevice::capabilityAnswer(kSideAppCapability).boolValue()),
      _pinnedSideApp(SimulatedDevice::capabilityAnswer(kPinnedSideAppCapability).boolValue()),
      _defaultIconStateDisplayIdentifiers(readDefaultIconStateDisplayIdentifiers()) {}
