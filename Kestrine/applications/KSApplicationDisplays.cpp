// The record's scenes on each display, the displays it may use, what its
// main scene starts with, and its smaller per-application services: the
// volume display per audio category, the entitlements that keep the
// notification centre away, reachability, media, the launch watchdog's
// extension and activation assertions.

#include "applications/KSApplication.h"
#include "base/KSShellServices.h"

#include "applications/KSApplicationController.h"
#include "base/KSApplicationTestingManager.h"
#include "base/KSNotifications.h"
#include "base/KSTracePointSink.h"
#include "icons/KSModelsHost.h"
#include "applications/KSStateSettings.h"
#include "applications/KSActivationSettings.h"

#include "connections/HostNameResolver.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/LogFormat.h"
#include "kestrineui/KSUINotificationNames.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "welkin/WKProcessState.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace {

// The start of a launch the user asked for, with the running performance test's name.
constexpr std::uint32_t kUserLaunchInitiationTracePoint = 0x24000005;
// The telephony data connections that are cellular.
constexpr std::int32_t kFirstCellularDataConnectionType = 2;
constexpr std::int32_t kLastCellularDataConnectionType = 7;

constexpr std::string_view kDisallowNotificationCenterEntitlement = "com.orvane.kestrine.disallowNotificationCenter";
constexpr double kSetupWatchdogExtension = 20.0;
constexpr double kDownloadWatchdogExtension = 10.0;

bool isSameApplication(const KSApplication& application, const std::shared_ptr<KSApplication>& other) {
    return other && other->bundleIdentifier() == application.bundleIdentifier();
}

} // namespace

// ---- Scenes and displays

std::string KSApplication::_sceneIdentifierForDisplayType(std::int64_t type) const {
    KS_ASSERT(WKSDisplayTypeIsValid(type), LogFormat::format("type(%li) must pass WKSDisplayTypeIsValid", {type}));
    const auto displayType = static_cast<WKSDisplayType>(type);
    if (displayType == WKSDisplayType::Main) {
        return _baseSceneIdentifier();
    }
    return _baseSceneIdentifier() + " - " + WKSDisplay::nameForDisplayType(displayType);
}

std::string KSApplication::sceneIdentifierForDisplay(const std::shared_ptr<const WKSDisplay>& display) const {
    KS_PARAMETER_ASSERT(display);
    return _sceneIdentifierForDisplayType(static_cast<std::int64_t>(display->type()));
}

std::string KSApplication::carSceneID() const {
    return _sceneIdentifierForDisplayType(static_cast<std::int64_t>(WKSDisplayType::Car));
}

std::shared_ptr<WKScene> KSApplication::carScene() const {
    const std::shared_ptr<WKSceneManager> sceneManager = WKSceneManager::sharedInstanceIfExists();
    return sceneManager ? sceneManager->sceneWithIdentifier(carSceneID()) : nullptr;
}

bool KSApplication::canAccessDisplay(const std::shared_ptr<const WKSDisplay>& display) const {
    if (!display) {
        return false;
    }
    const std::shared_ptr<KSApplicationController> applications =
        KSShellServices::current().applicationControllerIfExists();
    switch (display->type()) {
    case WKSDisplayType::Main:
    case WKSDisplayType::External:
        return true;
    case WKSDisplayType::ProcessOwned:
        // A record without a process (pid -1) never matches.
        return pid() > 0 && pid() == display->processIdentifier();
    case WKSDisplayType::MediaOutput:
        return applications && isSameApplication(*this, applications->tunaraOutApplication());
    case WKSDisplayType::Music:
        return applications && isSameApplication(*this, applications->musicApplication());
    default:
        return false;
    }
}

std::shared_ptr<WKSMutableSceneClientSettings>
KSApplication::mainSceneInitialClientSettingsWithSettings(const WKSSceneSettings& settings) const {
    const auto orientation = static_cast<std::int64_t>(settings.interfaceOrientation());
    auto clientSettings = std::make_shared<WKSMutableSceneClientSettings>();
    clientSettings->setStatusBarStyle(_statusBar.statusBarStyle());
    clientSettings->setStatusBarHidden(_statusBar.statusBarHiddenForOrientation(orientation));
    clientSettings->setDefaultStatusBarStyle(_statusBar.defaultStatusBarStyle());
    clientSettings->setDefaultStatusBarHidden(_statusBar.defaultStatusBarHiddenForOrientation(orientation));
    double expiration = 0;
    const std::optional<std::string> launchImage = _snapshots.defaultPNGNameFromSuspensionSettingsWithExpiration(&expiration);
    clientSettings->setDefaultPNGName(launchImage.value_or(std::string()));
    clientSettings->setDefaultPNGExpirationTime(launchImage ? expiration : 0);
    clientSettings->setCompatibilityMode(_classic.mainSceneCompatibilityMode());
    clientSettings->setInterfaceOrientation(settings.interfaceOrientation());
    clientSettings->setProximityDetectionModes(1);
    clientSettings->setBackgroundStyle(_appInfo->defaultBackgroundStyle());
    return clientSettings;
}

// ---- Entitlements

bool KSApplication::_hasBooleanYesEntitlement(std::string_view key) const {
    const Value& entitlement = _appInfo->entitlements()[key];
    return (entitlement.isBoolean() || entitlement.isNumber()) && entitlement.boolValue(false);
}

bool KSApplication::suppressesNotificationCenter() const {
    return _hasBooleanYesEntitlement(kDisallowNotificationCenterEntitlement);
}

// ---- The system volume display

bool KSApplication::showSystemVolumeHUDForCategory(const std::string& category) const {
    if (!_suppressVolumeHudCategories) {
        return true;
    }
    return !_suppressVolumeHudCategories->empty() && !_suppressVolumeHudCategories->contains(category);
}

void KSApplication::setSystemVolumeHUDEnabledForCategory(bool enabled, const std::string& category) {
    if (category.empty()) {
        _suppressVolumeHudCategories = enabled ? std::nullopt : std::optional<std::set<std::string>>(std::in_place);
        return;
    }
    if (enabled) {
        if (_suppressVolumeHudCategories) {
            _suppressVolumeHudCategories->erase(category);
            if (_suppressVolumeHudCategories->empty()) {
                _suppressVolumeHudCategories.reset();
            }
        }
        return;
    }
    if (!_suppressVolumeHudCategories) {
        _suppressVolumeHudCategories.emplace();
    }
    _suppressVolumeHudCategories->insert(category);
}

// ---- Reachability

bool KSApplication::isReachabilitySupported() const {
    return flagForStateSetting(kKSStateSettingReachabilitySupported) != SWSettingFlagNo;
}

void KSApplication::setReachabilitySupported(bool supported) {
    const bool wasSupported = isReachabilitySupported();
    setFlagForStateSetting(SWSettingFlagForBool(supported), kKSStateSettingReachabilitySupported);
    if (!wasSupported || supported) {
        return;
    }
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost();
    const auto foreground = host ? host->mainDisplayForegroundApplications() : std::vector<std::shared_ptr<KSApplication>>{};
    const std::shared_ptr<KSApplication> front = foreground.empty() ? nullptr : foreground.front();
    const std::shared_ptr<const WKProcessState> state = front ? front->processState() : nullptr;
    if (front && front->isSameExecutableAsApplication(this) && state &&
        state->taskState() == WKProcessTaskState::Running && state->visibility() == WKProcessVisibility::Foreground) {
        host->deactivateReachability();
    }
}

// ---- Media

bool KSApplication::isNowPlayingApplication() const {
    if (boolForActivationSetting(kKSAppActivationSettingAsNowPlaying)) {
        return true;
    }
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost();
    const std::int32_t nowPlaying = host ? host->nowPlayingProcessPID() : 0;
    return nowPlaying > 0 && nowPlaying == pid();
}

bool KSApplication::isNowRecordingApplication() const {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost();
    return isRunning() && host && host->nowRecordingApplication().get() == this;
}

bool KSApplication::isRecordingAudio() const {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost();
    return host && host->isApplicationRecordingAudio(
                       std::const_pointer_cast<KSApplication>(sharedFromThis<KSApplication>()));
}

void KSApplication::setNowPlayingWithAudio(bool nowPlayingWithAudio) {
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost()) {
        host->setApplicationNowPlayingWithAudio(sharedFromThis<KSApplication>(), nowPlayingWithAudio);
    }
}

// ---- Launch

double KSApplication::watchdogExtension() const {
    double extension = 0;
    const std::shared_ptr<KSApplicationController> applications =
        KSShellServices::current().applicationControllerIfExists();
    if (applications && isSameApplication(*this, applications->setupApplication())) {
        extension += kSetupWatchdogExtension;
    }
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost();
    if (host && host->hasApplicationDownloads()) {
        extension += kDownloadWatchdogExtension;
    }
    return extension;
}

void KSApplication::noteDidOpenURL(const std::string& url) {
    NotificationCenter::defaultCenter()->post(
        std::string(KSApplicationURLDidOpenNotification), sharedFromThis<KSApplication>(),
        Value::Dictionary{{std::string(kKSNotificationKeyApplicationURL), Value(url)},
                          {std::string(kKSNotificationKeyDisplayIdentifier), Value(_bundleIdentifier)}});
}

void KSApplication::markUserLaunchInitiationTime() {
    const std::optional<std::string>& name =
        KSShellServices::current().applicationTestingManager()->currentTestName();
    if (!name) {
        return;
    }
    // The trace carries the name's first 8 bytes, from a zeroed 16-byte copy of at most 16.
    std::array<char, 16> buffer{};
    std::memcpy(buffer.data(), name->data(), std::min(name->size(), buffer.size()));
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::memcpy(&first, buffer.data(), sizeof first);
    std::memcpy(&second, buffer.data() + sizeof first, sizeof second);
    KSTracePoint(kUserLaunchInitiationTracePoint,
                 {std::hash<std::string>{}(*name), name->size(), first, second});
}

void KSApplication::preHeatDataLinkIfNecessary() {
    const Value& domains = _appInfo->domainsToPreheat();
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost();
    if (!domains.isArray() || domains.arrayValue().empty() || !host) {
        return;
    }
    const std::int32_t connection = host->networkConditions().dataConnectionType;
    if (connection < kFirstCellularDataConnectionType || connection > kLastCellularDataConnectionType) {
        return;
    }
    for (const Value& domain : domains.arrayValue()) {
        if (domain.isString()) {
            DispatchQueue::global()->async([name = domain.stringValue()] { HostNameResolver::resolveAndForget(name); });
        }
    }
}

// ---- Activation assertions

void KSApplication::bumpActivationCountBy(int delta) {
    const int count = _activationAssertionCount + delta;
    KS_ASSERT(count >= 0, "activation count bump mismatch");
    const int previous = _activationAssertionCount;
    _activationAssertionCount = count;
    if (previous == 0 && count > 0) {
        activate();
    } else if (previous > 0 && count == 0) {
        deactivate();
    }
}
