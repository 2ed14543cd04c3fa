#include "applications/KSApplicationInfo.h"

#include "applications/KSPlatformController.h"
#include "base/KSDefaults.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWPluginClassRegistry.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Keys and entitlements the shell reads by name.
constexpr std::string_view kIconMasqueradeIdentifierKey = "KSIconMasqueradeIdentifier";
constexpr std::string_view kIsLaunchableDuringSetupKey = "KSIsLaunchableDuringSetup";
constexpr std::string_view kCarDisplayNameKey = "BundleDisplayName#Car";
constexpr std::string_view kDisableClassicModeKey = "_TKDisableClassicMode";
constexpr std::string_view kLaunchImagesKey = "TKLaunchImages";
constexpr std::string_view kExternalAccessoryProtocolsKey = "TKSupportedExternalAccessoryProtocols";
constexpr std::string_view kLaunchStoryboardNameKey = "TKLaunchStoryboardName";
constexpr std::string_view kApplicationShortcutWidgetKey = "TKApplicationShortcutWidget";
constexpr std::string_view kApplicationShortcutItemsKey = "TKApplicationShortcutItems";
constexpr std::string_view kApplicationShortcutItemsVersionKey = "TKApplicationShortcutItemsVersion";
constexpr std::string_view kIconVisibilitySetByAppPreferenceKey = "KSIconVisibilitySetByAppPreference";
constexpr std::string_view kIconVisibilityDefaultVisibleKey = "KSIconVisibilityDefaultVisible";
constexpr std::string_view kAppTagsKey = "KSAppTags";
constexpr std::string_view kPrefersSavedSnapshotsKey = "KSPrefersSavedSnapshots";
constexpr std::string_view kBehavesAsCallerKey = "KSBehavesAsCaller";
constexpr std::string_view kWantsLiveResumeKey = "KSWantsLiveResume";
constexpr std::array<std::string_view, 3> kDeviceFamilyKeys = {"TKDeviceFamily", "DeviceFamily",
                                                               "ProductType"};
constexpr std::string_view kRequiresFullScreenKey = "TKRequiresFullScreen";
constexpr std::string_view kApplicationIsOpaqueKey = "TKApplicationIsOpaque";
constexpr std::string_view kUsesNetworkKey = "KSUsesNetwork";
constexpr std::string_view kRequiresPersistentWiFiKey = "TKRequiresPersistentWiFi";
constexpr std::string_view kIconClassKey = "KSIconClass";
constexpr std::string_view kQuesaIconsKey = "KSQuesaIcons";
constexpr std::string_view kPlayhallEnabledKey = "playhallEnabled";
constexpr std::string_view kPlayhallEverEnabledKey = "playhallEverEnabled";
constexpr std::string_view kSearchDomainLaunchInfoKey = "QSSearchDomainLaunchInfo";
constexpr std::string_view kDisableScreenJailKey = "TKApplicationShouldDisableScreenJail";
constexpr std::string_view kLaunchSuspendedAlwaysKey = "KSLaunchSuspendedAlways";
constexpr std::string_view kRequiresPasscodeBeforeFirstUnlockKey = "KSRequiresPasscodeBeforeFirstUnlock";
constexpr std::string_view kAppUsesLocalNotificationsKey = "KSAppUsesLocalNotifications";
constexpr std::string_view kDomainsToPreheatKey = "KSDomainsToPreheat";
constexpr std::string_view kViewServiceEntitlement = "com.orvane.Viewkit.vends-view-services";
constexpr std::string_view kDisallowControlCenterEntitlement = "com.orvane.kestrine.disallowControlCenter";
constexpr std::string_view kAllowIconVisibilityChangesEntitlement =
    "com.orvane.kestrine.allowIconVisibilityChanges";
constexpr std::string_view kAppBackgroundStyleEntitlement = "com.orvane.kestrine.appbackgroundstyle";
constexpr std::string_view kCloudServicesEntitlement = "com.orvane.developer.skyvault-services";
constexpr std::string_view kLegacyVoipEntitlement = "com.orvane.developer.legacyvoip";

// Keys of the platform's libraries (the toolkit, the launch-image library,
// the watch framework, the cloud-documents library), read by their role.
constexpr std::string_view kWatchApplicationKey = "WatchApplication";
constexpr std::string_view kLaunchStoryboardsKey = "TKLaunchStoryboards";
constexpr std::string_view kBundleURLTypesKey = "BundleURLTypes";
constexpr std::string_view kStatusBarStyleKey = "TKStatusBarStyle";
constexpr std::string_view kBackgroundStyleKey = "TKBackgroundStyle";
constexpr std::string_view kIgnoredStatusBarStyleOverridesKey = "TKIgnoredStatusBarStyleOverrides";
constexpr std::string_view kSuspendingUnsupportedKey = "TKApplicationSuspendingUnsupported";
constexpr std::string_view kRequiredCapabilitiesKey = "TKRequiredCapabilities";
constexpr std::string_view kHiDPICapability = "hidpi";
constexpr std::string_view kWhitePointAdaptivityStyleKey = "TKWhitePointAdaptivityStyle";
constexpr std::string_view kLegacyWhitePointAdaptivityStyleKey = "_TKWhitePointAdaptivityStyle";
constexpr std::string_view kBackgroundModesKey = "TKBackgroundModes";
constexpr std::string_view kVoipBackgroundMode = "voip";
constexpr std::string_view kCloudDatabaseService = "SkyvaultDatabase";
constexpr std::string_view kCloudDocumentsContainersEntitlement =
    "com.orvane.developer.skyvault-container-identifiers";

// The toolkit's names of application background styles and white-point
// adaptivity styles, in value order.
constexpr std::array<std::string_view, 7> kBackgroundStyleNames = {
    "TKBackgroundStyleDefault",     "TKBackgroundStyleTransparent", "TKBackgroundStyleLightBlur",
    "TKBackgroundStyleDarkBlur",    "TKBackgroundStyleDarkTint",    "TKBackgroundStyleDarkerBlur",
    "TKBackgroundStyleLighterBlur",
};
constexpr std::array<std::string_view, 5> kWhitePointAdaptivityStyleNames = {
    "TKWhitePointAdaptivityStyleStandard", "TKWhitePointAdaptivityStyleReading",
    "TKWhitePointAdaptivityStylePhoto",    "TKWhitePointAdaptivityStyleVideo",
    "TKWhitePointAdaptivityStyleGame",
};

// The interface orientations an application may support (portrait, upside
// down, landscape right and left).
constexpr std::array<std::int64_t, 4> kAllInterfaceOrientations = {1, 2, 3, 4};

// Booleans are numbers in property lists written by other tools.
bool isNumber(const Value& value) {
    return value.isNumber() || value.isBoolean();
}

// A true boolean (or non-zero number); anything else counts as false.
bool boolForKey(const Value& dictionary, std::string_view key) {
    const Value& value = dictionary[key];
    return isNumber(value) && value.boolValue();
}

std::optional<std::string> stringForKey(const Value& dictionary, std::string_view key) {
    const Value& value = dictionary[key];
    return value.isString() ? std::optional<std::string>(value.stringValue()) : std::nullopt;
}

Value arrayForKey(const Value& dictionary, std::string_view key) {
    const Value& value = dictionary[key];
    return value.isArray() ? value : Value();
}

Value dictionaryForKey(const Value& dictionary, std::string_view key) {
    const Value& value = dictionary[key];
    return value.isDictionary() ? value : Value();
}

bool arrayContainsString(const Value& array, std::string_view string) {
    return array.isArray() && std::ranges::any_of(array.arrayValue(), [&](const Value& element) {
               return element.isString() && element.stringValue() == string;
           });
}

// What the name converts to: its index in `names`.
template <std::size_t N>
std::optional<std::int64_t> valueForName(const std::array<std::string_view, N>& names,
                                         const std::string& name) {
    auto found = std::ranges::find(names, name);
    return found == names.end() ? std::nullopt : std::optional<std::int64_t>(found - names.begin());
}

// The info dictionary with the localized entries laid over it.
Value mergedInfoDictionary(const WKApplicationInfo& info) {
    Value merged = info.infoDictionary();
    for (const auto& [key, value] : info.localizedInfoDictionary().dictionaryValue()) {
        merged.set(key, value);
    }
    return merged;
}

// A device-family entry: "2" is the tablet family, "1" the phone family.
std::uint32_t typeForDeviceFamily(const Value& family) {
    const std::string text = family.isString() ? family.stringValue() : family.description();
    if (text == "2") {
        return KSApplicationTypeTablet;
    }
    return text == "1" ? KSApplicationTypePhone : 0;
}

bool isTablet() {
    return KSDeviceIsTablet();
}

// The local application defaults' forcesTrellisAdoption, read at the first
// parse that asks and then kept (until the singletons are reset).
struct KSForcesTrellisAdoption {
    bool answer;
};

bool forcesTrellisAdoption() {
    return SharedInstance<KSForcesTrellisAdoption>::get([] {
               return std::make_shared<KSForcesTrellisAdoption>(
                   KSForcesTrellisAdoption{KSShellServices::current()
                                               .base().localDefaults()
                                               ->applicationDefaults()
                                               ->forcesTrellisAdoption()});
           })
        ->answer;
}

// "<name>.app" is named "<name>"; any other folder keeps its whole name.
std::string nameOfBundleFolder(const std::string& bundlePath) {
    std::string name = FileManager::lastPathComponent(bundlePath);
    constexpr std::string_view kBundleExtension = ".app";
    if (name.size() > kBundleExtension.size() && name.ends_with(kBundleExtension)) {
        name.resize(name.size() - kBundleExtension.size());
    }
    return name;
}

} // namespace

KSApplicationInfo::KSApplicationInfo(const ApplicationProfile& profile) : WKApplicationInfo(profile) {}

WKApplicationLibrary::ApplicationInfoFactory KSApplicationInfo::factory() {
    return [](const ApplicationProfile& profile) { return std::make_shared<KSApplicationInfo>(profile); };
}

std::int64_t KSApplicationInfo::backgroundStyleForRequestedBackgroundStyle(std::int64_t style) const {
    return _canChangeBackgroundStyle ? style : _defaultBackgroundStyle;
}

// In order: later steps read what earlier ones set. Everything comes from the
// record's dictionaries and its folder; the bundle object has nothing more.
void KSApplicationInfo::_parseFromBundle(const ApplicationProfile& record, const std::shared_ptr<SWBundle>&) {
    const Value info = mergedInfoDictionary(*this);
    const Value& entitlements = this->entitlements();

    _isInternalApplication = type() == WKApplicationType::Internal;
    _isSystemApplication = _isInternalApplication || type() == WKApplicationType::System;
    if (_isSystemApplication) {
        _iconMasqueradeIdentifier = stringForKey(info, kIconMasqueradeIdentifierKey);
    }

    _isRegaloLinked = builtOnOrAfterSDKVersion("9.0");
    _isWatchApp = boolForKey(info, kWatchApplicationKey);
    _isLaunchableDuringSetup = boolForKey(info, kIsLaunchableDuringSetupKey);
    _displayName = _parseNameForBundleAtPath(record.bundlePath);
    _carDisplayName = stringForKey(info, kCarDisplayNameKey).value_or(_displayName);
    _usesVistage = !info[kLaunchStoryboardNameKey].isNull() || !info[kLaunchStoryboardsKey].isNull();
    _disablesClassicMode = !info[kDisableClassicModeKey].isNull();
    _hasViewServiceEntitlement = !entitlements[kViewServiceEntitlement].isNull();
    _disallowsControlCenter = entitlements[kDisallowControlCenterEntitlement].boolValue(false);
    _isStatusBarLegacy = !builtOnOrAfterSDKVersion("7.0");
    _launchImageInfo = arrayForKey(info, kLaunchImagesKey);
    _externalAccessoryProtocols = arrayForKey(info, kExternalAccessoryProtocolsKey);
    _launchInterfaceFileName = stringForKey(info, kLaunchStoryboardNameKey);
    _urlTypes = arrayForKey(info, kBundleURLTypesKey);
    _applicationShortcutWidgetBundleIdentifier = stringForKey(info, kApplicationShortcutWidgetKey);
    _staticApplicationShortcutItems = _parseStaticApplicationShortcutItemsFromInfoDictionary(info);
    const Value& shortcutItemsVersion = info[kApplicationShortcutItemsVersionKey];
    _dynamicApplicationShortcutItemsVersion =
        shortcutItemsVersion.isNumber() ? shortcutItemsVersion.unsignedIntegerValue() : 0;
    if (!_isSystemApplication) {
        _uninstallCapability = KSApplicationUninstallCapability::Removable;
    } else if (isRemoveableSystemApp()) {
        _uninstallCapability = KSApplicationUninstallCapability::RemovableSystemApplication;
    }
    _visibilityOverride = _parseVisibilityOverride(info);
    _tags = _parseAppTagsHasVisibilityOverride(
        info, _visibilityOverride != KSApplicationVisibilityOverride::None ||
                  _uninstallCapability == KSApplicationUninstallCapability::RemovableSystemApplication);
    _prefersSavedSnapshots = _isSystemApplication && boolForKey(info, kPrefersSavedSnapshotsKey);
    _behavesAsCaller = boolForKey(info, kBehavesAsCallerKey);
    _wantsLaunchWithoutPNG = boolForKey(info, kWantsLiveResumeKey);
    _supportedTypes = _parseSupportedTypesFromInfoDictionary(info);

    _parseStatusBarAndFullScreen(info);
    _parseBackgroundStyle(info, entitlements);
    _parseNetworkUsage(info);
    _iconClass = _parseIconClass(info);
    _customQuesaIconInfo = dictionaryForKey(info, kQuesaIconsKey);
    if (!_isSystemApplication) {
        _parseStoreMetadata();
    }
    const Value searchDomainLaunchInfo = dictionaryForKey(info, kSearchDomainLaunchInfoKey);
    if (searchDomainLaunchInfo.isDictionary() && !searchDomainLaunchInfo.dictionaryValue().empty()) {
        _searchDomainLaunchInfo = searchDomainLaunchInfo;
    }
    _isAppSuspendingUnsupported = boolForKey(info, kSuspendingUnsupportedKey);
    const Value& capabilities = info[kRequiredCapabilitiesKey];
    _requiresHiDPI = arrayContainsString(capabilities, kHiDPICapability) ||
                     (capabilities.isDictionary() && boolForKey(capabilities, kHiDPICapability));
    _disablesScreenJail = boolForKey(info, kDisableScreenJailKey);
    _isCloudDatabaseEnabled =
        arrayContainsString(entitlements[kCloudServicesEntitlement], kCloudDatabaseService);
    const Value& containers = entitlements[kCloudDocumentsContainersEntitlement];
    _isCloudDocumentsEnabled = containers.isArray() && !containers.arrayValue().empty();
    _voipClass = _parseVoipClass(info, entitlements);
    if (_isSystemApplication) {
        _alwaysLaunchesSuspended = boolForKey(info, kLaunchSuspendedAlwaysKey);
        _requiresPasscodeIfLaunchedBeforeFirstUnlock =
            boolForKey(info, kRequiresPasscodeBeforeFirstUnlockKey);
        _domainsToPreheat = arrayForKey(info, kDomainsToPreheatKey);
    }
    _systemAppSupportsLocalNotifications = boolForKey(info, kAppUsesLocalNotificationsKey);
    std::optional<std::string> whitePoint = stringForKey(info, kWhitePointAdaptivityStyleKey);
    if (!whitePoint) {
        whitePoint = stringForKey(info, kLegacyWhitePointAdaptivityStyleKey);
    }
    if (whitePoint) {
        _whitePointAdaptivityStyle = valueForName(kWhitePointAdaptivityStyleNames, *whitePoint).value_or(0);
    }
    if (!dataContainerPath().empty()) {
        _documentInboxURL = FileManager::join(dataContainerPath(), "Documents/Inbox/");
    }
}

std::string KSApplicationInfo::_parseNameForBundleAtPath(const std::string& bundlePath) const {
    const std::string& name = WKApplicationInfo::displayName();
    if (!name.empty()) {
        return name;
    }
    if (!_isSystemApplication) {
        KSLogCommon().error("Can't get localized named for '%@'; bundle path: %{public}@", description(),
                            bundlePath);
    }
    return nameOfBundleFolder(bundlePath);
}

Value::Array KSApplicationInfo::_parseStaticApplicationShortcutItemsFromInfoDictionary(const Value& info) {
    Value::Array items;
    const Value declared = arrayForKey(info, kApplicationShortcutItemsKey);
    if (declared.isArray()) {
        std::ranges::copy_if(declared.arrayValue(), std::back_inserter(items),
                             [](const Value& item) { return item.isDictionary(); });
    }
    return items;
}

KSApplicationVisibilityOverride KSApplicationInfo::_parseVisibilityOverride(const Value& info) const {
    const std::shared_ptr<KSPlatformController> platform = KSShellServices::current().applications().platformController();
    const bool allowed = platform->isInternalInstall() || platform->isCarrierInstall() ||
                         platform->isDeveloperDevice() ||
                         boolForKey(entitlements(), kAllowIconVisibilityChangesEntitlement);
    if (!allowed || !boolForKey(info, kIconVisibilitySetByAppPreferenceKey)) {
        return KSApplicationVisibilityOverride::None;
    }
    return boolForKey(info, kIconVisibilityDefaultVisibleKey)
               ? KSApplicationVisibilityOverride::VisibleByDefault
               : KSApplicationVisibilityOverride::HiddenByDefault;
}

std::vector<std::string>
KSApplicationInfo::_parseAppTagsHasVisibilityOverride(const Value& info, bool hasVisibilityOverride) const {
    // An application whose own preference decides whether it shows gets no tag for its kind.
    std::vector<std::string> tags;
    if (!hasVisibilityOverride && _isInternalApplication) {
        tags.emplace_back(KSInternalAppTag);
    } else if (!hasVisibilityOverride && _isSystemApplication) {
        const std::string& identifier =
            _iconMasqueradeIdentifier ? *_iconMasqueradeIdentifier : bundleIdentifier();
        if (std::ranges::find(
                KSShellServices::current().applications().platformController()->defaultIconStateDisplayIdentifiers(),
                identifier) ==
            KSShellServices::current().applications().platformController()->defaultIconStateDisplayIdentifiers().end()) {
            tags.emplace_back(KSNonDefaultSystemAppTag);
        }
    }
    if (!isOrvaneApplication()) {
        return tags;
    }
    const Value declared = arrayForKey(info, kAppTagsKey);
    for (const Value& tag : declared.isArray() ? declared.arrayValue() : Value::Array{}) {
        if (tag.isString()) {
            tags.push_back(tag.stringValue());
        } else {
            KSLogCommon().log("Ignoring non-string KSAppTags key: %{public}@", tag);
        }
    }
    return tags;
}

std::uint32_t KSApplicationInfo::_parseSupportedTypesFromInfoDictionary(const Value& info) {
    if (!isTablet()) {
        return KSApplicationTypePhone;
    }
    auto key =
        std::ranges::find_if(kDeviceFamilyKeys, [&](std::string_view name) { return !info[name].isNull(); });
    if (key == kDeviceFamilyKeys.end()) {
        return KSApplicationTypePhone;
    }
    const Value& family = info[*key];
    if (family.isArray()) {
        std::uint32_t types = 0;
        for (const Value& element : family.arrayValue()) {
            types |= typeForDeviceFamily(element);
        }
        return types;
    }
    if ((family.isNumber() || family.isString()) && typeForDeviceFamily(family) == KSApplicationTypeTablet) {
        return KSApplicationTypeTablet;
    }
    return KSApplicationTypePhone;
}

void KSApplicationInfo::_parseStatusBarAndFullScreen(const Value& info) {
    const Value& style = info[kStatusBarStyleKey];
    _defaultStatusBarStyle = style.isNumber() ? style.integerValue() : 0;
    if (isTablet() && _defaultStatusBarStyle == 1 && !_isSystemApplication) {
        _defaultStatusBarStyle = 2;
    }

    if (const Value& orientations = info[ApplicationProfile::kSupportedInterfaceOrientationsKey]; orientations.isArray()) {
        std::uint64_t mask = 0;
        for (const Value& element : orientations.arrayValue()) {
            if (element.isInteger() && element.integerValue() >= 1 && element.integerValue() <= 4)
                mask |= std::uint64_t{1} << element.integerValue();
        }
        _supportedInterfaceOrientations = mask != 0 ? mask : 30;
    }
    const bool trellisDevice = KSShellServices::current().applications().platformController()->isTrellisDevice();
    const bool tabletFamily = _supportsApplicationType(KSApplicationTypeTablet);
    if (boolForKey(info, kRequiresFullScreenKey) || !tabletFamily || !trellisDevice || !_isRegaloLinked) {
        _wantsFullScreen = true;
    } else {
        _wantsFullScreen = !_usesVistage || !_supportsAllInterfaceOrientations(info);
    }
    if (tabletFamily && trellisDevice && forcesTrellisAdoption()) {
        _wantsFullScreen = false;
    }
}

bool KSApplicationInfo::_supportsAllInterfaceOrientations(const Value& info) {
    const Value& orientations = info[ApplicationProfile::kSupportedInterfaceOrientationsKey];
    return orientations.isArray() &&
           std::ranges::all_of(kAllInterfaceOrientations, [&](std::int64_t orientation) {
               return std::ranges::any_of(orientations.arrayValue(), [&](const Value& element) {
                   return element.isInteger() && element.integerValue() == orientation;
               });
           });
}

void KSApplicationInfo::_parseBackgroundStyle(const Value& info, const Value& entitlements) {
    const Value& entitled = entitlements[kAppBackgroundStyleEntitlement];
    if (!(isNumber(entitled) && entitled.boolValue()) && !_isSystemApplication) {
        return;
    }
    if (const std::optional<std::string> name = stringForKey(info, kBackgroundStyleKey)) {
        _defaultBackgroundStyle = valueForName(kBackgroundStyleNames, *name).value_or(0);
    } else if (const Value& opaque = info[kApplicationIsOpaqueKey]; isNumber(opaque) && !opaque.boolValue()) {
        _defaultBackgroundStyle = 1;
    }
    _canChangeBackgroundStyle = true;
    if (_isSystemApplication) {
        const Value overrides = arrayForKey(info, kIgnoredStatusBarStyleOverridesKey);
        for (const Value& bit : overrides.isArray() ? overrides.arrayValue() : Value::Array{}) {
            if (bit.isInteger()) {
                _ignoredStatusBarStyleOverrides |= static_cast<std::uint32_t>(bit.integerValue());
            }
        }
    }
}

void KSApplicationInfo::_parseNetworkUsage(const Value& info) {
    const Value& declared = info[kUsesNetworkKey];
    if (declared.isNumber() &&
        !KSShellServices::current().base().localDefaults()->applicationDefaults()->ignoresDeclaredNetworkUsage()) {
        _networkUsageTypes = static_cast<std::uint32_t>(declared.unsignedIntegerValue());
    }
    if (boolForKey(info, kRequiresPersistentWiFiKey)) {
        _networkUsageTypes |= KSApplicationNetworkUsagePersistentWiFi;
    }
}

std::shared_ptr<const SWPluginClass> KSApplicationInfo::_parseIconClass(const Value& info) const {
    const std::optional<std::string> name = stringForKey(info, kIconClassKey);
    if (!name) {
        return nullptr;
    }
    std::shared_ptr<const SWPluginClass> iconClass =
        SWPluginClassRegistry::programRegistry().classNamed(*name);
    if (!iconClass) {
        KSLogCommon().error("Unable to locate class for KSIconClass key %{public}@ for %{public}@", *name,
                            bundleIdentifier());
    }
    return iconClass;
}

void KSApplicationInfo::_parseStoreMetadata() {
    if (bundlePath().empty()) {
        return;
    }
    const std::string name(kStoreMetadataFileName);
    const std::string path = FileManager::join(bundlePath(), name);
    const FileManager::ReadResult file =
        FileManager::readStoredFileInFolder(bundlePath(), name, StoredFileKind::InfoPropertyList);
    if (file.problem == FileManager::ReadProblem::Missing) {
        return;
    }
    const PropertyList::ReadResult metadata =
        file ? PropertyList::read(*file.bytes) : PropertyList::ReadResult{};
    if (!file || !metadata || !metadata.value.isDictionary()) {
        KSLogCommon().error("Ignoring unreadable store metadata of %{public}@ at %{public}@: %{public}@",
                            bundleIdentifier(), path,
                            !file      ? file.reason
                            : metadata ? "not a dictionary"
                                       : metadata.error->message);
        return;
    }
    if (const Value& enabled = metadata.value[kPlayhallEnabledKey]; isNumber(enabled)) {
        _isPlayhallEnabled = enabled.boolValue();
    }
    if (const Value& ever = metadata.value[kPlayhallEverEnabledKey]; isNumber(ever)) {
        _wasPlayhallEverEnabled = ever.boolValue();
    }
}

bool KSApplicationInfo::supportsBackgroundMode(std::string_view mode) const {
    return arrayContainsString(infoDictionary()[kBackgroundModesKey], mode);
}

KSApplicationVoipClass KSApplicationInfo::_parseVoipClass(const Value& info,
                                                          const Value& entitlements) const {
    if (!arrayContainsString(info[kBackgroundModesKey], kVoipBackgroundMode)) {
        return KSApplicationVoipClass::None;
    }
    if (!builtOnOrAfterSDKVersion("10.0") || !entitlements[kLegacyVoipEntitlement].isNull()) {
        return KSApplicationVoipClass::Legacy;
    }
    return KSApplicationVoipClass::Current;
}
