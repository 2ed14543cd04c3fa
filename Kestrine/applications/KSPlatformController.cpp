#include "applications/KSPlatformController.h"

#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "icons/KSIconStateArchiver.h"

#include "kestrineservices/KSLoggingSubsystem.h"

#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"

#include "deviceinfo/DeviceInfo.h"
#include "deviceinfo/DeviceServiceChannel.h"
#include "sillwork/SWPlatform.h"

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"

#include <cctype>
#include <cmath>
#include <thread>

namespace {

constexpr std::uint32_t kTracePointWillBeMade = 730083344;
constexpr std::uint32_t kTracePointMade = 730083348;

bool boolAnswer(std::string_view capability) {
    return DeviceInfo::capabilityAnswer(capability).boolValue();
}

std::optional<std::string> stringAnswer(std::string_view capability) {
    const Value answer = DeviceInfo::capabilityAnswer(capability);
    return answer.isString() ? std::optional<std::string>(answer.stringValue()) : std::nullopt;
}

std::string classSuffix(const std::optional<std::string>& deviceClass) {
    std::string suffix = "~";
    for (char c : deviceClass.value_or("")) {
        suffix += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return suffix;
}

std::string points(double value) { return std::to_string(static_cast<long long>(std::llround(value))); }

// The first candidate present in the profile's folder, read, in the current
// archive form; the archiver's form of nothing without one.
Value loadLayout(const std::vector<std::string>& candidates) {
    const std::string folder = DeviceInfo::current()->resourceFolder();
    Value archive;
    for (const std::string& candidate : folder.empty() ? std::vector<std::string>() : candidates) {
        const std::string path = FileManager::join(folder, candidate + ".plist");
        if (!FileManager::fileExists(path)) {
            continue;
        }
        KSLogCommon().info("Loading default icon state from: %{public}@", path);
        const PropertyList::ReadResult read = PropertyList::readFile(path, StoredFileKind::IconState);
        if (read && read.value.isDictionary()) {
            archive = read.value;
        } else {
            KSLogCommon().error("The default icon layout %{public}@ is unreadable.", path);
        }
        break;
    }
    return KSIconStateArchiver::modernizeRootArchive(archive);
}

} // namespace

// Application information is parsed on the application library's queue and
// asks the controller, so it may be made and read from any thread: its flags
// never change, and the default layouts are loaded under a once-token.
std::shared_ptr<KSPlatformController> KSPlatformController::create() {
    KSTracePoint(kTracePointWillBeMade);
    auto controller = std::make_shared<KSPlatformController>();
    KSTracePoint(kTracePointMade);
    return controller;
}

std::shared_ptr<KSPlatformController> KSApplicationServices::platformController() {
    return _made(_platformController, &KSPlatformController::create);
}

KSPlatformController::KSPlatformController()
    : _localizedDeviceName(stringAnswer(kLocalizedDeviceNameCapability)
                               .value_or(SWPlatform::sharedInstance()->localizedProductName())),
      _hasGasGauge(boolAnswer(kGasGaugeCapability)),
      _supportsOpenGLES2(boolAnswer(kOpenGLES2Capability)),
      _internalInstall(SWPlatform::sharedInstance()->isInternalInstall()),
      _carrierInstall(boolAnswer(kCarrierInstallCapability)),
      _singleCoreDevice(std::thread::hardware_concurrency() < 2),
      _corvidDevice(boolAnswer(kCarIntegrationCapability)),
      _sideApp(boolAnswer(kSideAppCapability)),
      _pinnedSideApp(boolAnswer(kPinnedSideAppCapability)) {}

bool KSPlatformController::isDeveloperDevice() const {
    std::optional<DeviceServiceChannel> channel = DeviceServiceChannel::open();
    if (!channel) {
        return false;
    }
    const bool development = channel->valueForDomainKey(kDeveloperToolsDomain, kDeveloperStatusKey) ==
                             Value(std::string(kDeveloperStatusDevelopment));
    channel->close();
    return development;
}

std::optional<std::string> KSPlatformController::systemBuildVersion() const {
    return stringAnswer(kBuildVersionCapability);
}

std::optional<std::string> KSPlatformController::hardwareModel() const {
    return stringAnswer(kHardwareModelCapability);
}

std::optional<std::string> KSPlatformController::productType() const { return stringAnswer(kProductTypeCapability); }

std::optional<std::string> KSPlatformController::deviceClass() const { return stringAnswer(kDeviceClassCapability); }

std::optional<std::string> KSPlatformController::uniqueDeviceIdentifier() const {
    return stringAnswer(kUniqueDeviceIDCapability);
}

std::vector<std::string> KSPlatformController::defaultIconStateCandidates(std::string_view deviceClass, double width,
                                                                          double height) {
    const std::string base(kDefaultIconStateName);
    const std::string suffix = classSuffix(std::string(deviceClass));
    return {base + "-" + points(width) + "w-" + points(height) + "h" + suffix,
            base + "-" + points(width) + "w" + suffix, base + "-" + points(height) + "h" + suffix, base + suffix,
            base};
}

void KSPlatformController::_loadDefaultIconInfoIfNecessary() const {
    std::call_once(_defaultIconInfoOnce, [this] {
        const std::optional<std::string> deviceClass = this->deviceClass();
        const std::shared_ptr<WKDisplayManager> displays = WKDisplayManager::sharedInstanceIfExists();
        const Size size = displays ? displays->mainDisplay()->referenceBounds().size
                                   : DeviceInfo::current()->mainScreenSize();
        _defaultIconState =
            loadLayout(defaultIconStateCandidates(deviceClass.value_or(""), size.width, size.height));
        _defaultIconStateDisplayIdentifiers = KSIconStateArchiver::leafIdentifiersFromArchive(_defaultIconState);
        const std::string car(kDefaultCarIconStateName);
        _defaultCorvidIconState = loadLayout({car + classSuffix(deviceClass), car});
    });
}

const Value& KSPlatformController::defaultIconState() const {
    _loadDefaultIconInfoIfNecessary();
    return _defaultIconState;
}

const Value& KSPlatformController::defaultCorvidIconState() const {
    _loadDefaultIconInfoIfNecessary();
    return _defaultCorvidIconState;
}

const std::vector<std::string>& KSPlatformController::defaultIconStateDisplayIdentifiers() const {
    _loadDefaultIconInfoIfNecessary();
    return _defaultIconStateDisplayIdentifiers;
}
