#pragma once

#include "foundation/Value.h"
#include "welkin/WKApplicationInfo.h"
#include "welkin/WKApplicationLibrary.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SWPluginClass;

// Bits of KSApplicationInfo::supportedTypes().
inline constexpr std::uint32_t KSApplicationTypePhone = 1;
inline constexpr std::uint32_t KSApplicationTypeTablet = 2;

enum class KSApplicationUninstallCapability : std::uint64_t {
    NotRemovable = 0,
    Removable = 1,
    RemovableSystemApplication = 2,
};

// Whether an application may let its own "KSIconVisibility" preference decide
// if its icon shows, and what shows while it stores none.
enum class KSApplicationVisibilityOverride : std::uint64_t {
    None = 0,
    VisibleByDefault = 1,
    HiddenByDefault = 2,
};

enum class KSApplicationVoipClass : std::uint64_t {
    None = 0,
    Legacy = 1,
    Current = 2,
};

// Bit of networkUsageTypes() that a bundle asking for persistent Wi-Fi adds.
inline constexpr std::uint32_t KSApplicationNetworkUsagePersistentWiFi = 2;

// Tags the shell puts on applications by kind; an application's own tags come
// from "KSAppTags".
inline constexpr std::string_view KSInternalAppTag = "KSInternalAppTag";
inline constexpr std::string_view KSNonDefaultSystemAppTag = "KSNonDefaultSystemAppTag";

// The shell's record of an installed application. The scene host's
// application library makes every record as one of these once the shell names
// this class (its application class's _applicationInfoClass hook), and the
// record reads the shell's own keys from the bundle's info dictionary (the
// localized entries laid over it), its entitlements and its store metadata
// once, while the library makes it. It never changes afterwards: an update of
// the application brings a new record. Safe from any thread.
//
// The library makes records on whichever thread it works on (its own queue
// for installs and updates), so the parse reads only what is safe from any
// thread: the record's own files, the platform controller, the shell's local
// application defaults and the program's table of classes.
//
// Keys of the wrong kind count as absent; strings, arrays and dictionaries are
// nothing (nullopt, null) when absent.
class KSApplicationInfo final : public WKApplicationInfo {
public:
    // Store metadata, in the application's bundle folder.
    static constexpr std::string_view kStoreMetadataFileName = "TunevaleMetadata.plist";

    explicit KSApplicationInfo(const ApplicationProfile& profile);

    // Makes the library's records KSApplicationInfo objects.
    static WKApplicationLibrary::ApplicationInfoFactory factory();

    // Type 0 or 1: an internal application is a system application too.
    bool isSystemApplication() const { return _isSystemApplication; }
    bool isInternalApplication() const { return _isInternalApplication; }
    // Whether the application is one of the platform maker's own: a system
    // application. (Its bundle identifier proves nothing.)
    bool isOrvaneApplication() const { return _isSystemApplication; }

    // "KSIconMasqueradeIdentifier", for internal and system applications only.
    const std::optional<std::string>& iconMasqueradeIdentifier() const { return _iconMasqueradeIdentifier; }
    // Built on or after SDK 9.0.
    bool isRegaloLinked() const { return _isRegaloLinked; }
    bool isWatchApp() const { return _isWatchApp; }
    bool isLaunchableDuringSetup() const { return _isLaunchableDuringSetup; }
    // The library's display name; when it has none, the bundle folder's name
    // without a final ".app" (an application that is not a system one is logged).
    // Hides WKApplicationInfo::displayName, which stays the library's bare name.
    const std::string& displayName() const { return _displayName; }
    // "BundleDisplayName#Car", else displayName().
    const std::string& carDisplayName() const { return _carDisplayName; }
    // It has a launch storyboard (name or list).
    bool usesVistage() const { return _usesVistage; }
    bool disablesClassicMode() const { return _disablesClassicMode; }
    bool hasViewServiceEntitlement() const { return _hasViewServiceEntitlement; }
    // The entitlement that keeps the control centre away while the application is in front.
    bool disallowsControlCenter() const { return _disallowsControlCenter; }
    // Built before SDK 7.0.
    bool isStatusBarLegacy() const { return _isStatusBarLegacy; }
    // "TKLaunchImages": an array, or null.
    const Value& launchImageInfo() const { return _launchImageInfo; }
    // "TKSupportedExternalAccessoryProtocols": the accessory protocols the
    // bundle declares, an array, or null when it declares none.
    const Value& externalAccessoryProtocols() const { return _externalAccessoryProtocols; }
    const std::optional<std::string>& launchInterfaceFileName() const { return _launchInterfaceFileName; }
    // The bundle's URL types: an array, or null.
    const Value& urlTypes() const { return _urlTypes; }
    const std::optional<std::string>& applicationShortcutWidgetBundleIdentifier() const {
        return _applicationShortcutWidgetBundleIdentifier;
    }
    // The dictionaries of "TKApplicationShortcutItems", in order (elements of
    // another kind are left out); empty when there are none.
    const Value::Array& staticApplicationShortcutItems() const { return _staticApplicationShortcutItems; }
    std::uint64_t dynamicApplicationShortcutItemsVersion() const {
        return _dynamicApplicationShortcutItemsVersion;
    }
    KSApplicationUninstallCapability uninstallCapability() const { return _uninstallCapability; }
    KSApplicationVisibilityOverride visibilityOverride() const { return _visibilityOverride; }
    // The tag the shell gives the application's kind, then its own string tags
    // (read for the maker's applications only); empty when it has none.
    const std::vector<std::string>& tags() const { return _tags; }
    bool prefersSavedSnapshots() const { return _prefersSavedSnapshots; }
    bool behavesAsCaller() const { return _behavesAsCaller; }
    // "KSWantsLiveResume".
    bool wantsLaunchWithoutPNG() const { return _wantsLaunchWithoutPNG; }
    // KSApplicationTypePhone and KSApplicationTypeTablet bits.
    std::uint32_t supportedTypes() const { return _supportedTypes; }
    std::int64_t defaultStatusBarStyle() const { return _defaultStatusBarStyle; }
    bool wantsFullScreen() const { return _wantsFullScreen; }
    // The bundle's interface orientations as a mask of 1 << orientation; all
    // four when the bundle names none.
    std::uint64_t supportedInterfaceOrientations() const { return _supportedInterfaceOrientations; }
    std::int64_t defaultBackgroundStyle() const { return _defaultBackgroundStyle; }
    // Status-bar style-override bits the application's status bar never shows.
    std::uint32_t ignoredStatusBarStyleOverrides() const { return _ignoredStatusBarStyleOverrides; }
    std::uint32_t networkUsageTypes() const { return _networkUsageTypes; }
    // The program's class named by "KSIconClass", or nullptr.
    const std::shared_ptr<const SWPluginClass>& iconClass() const { return _iconClass; }
    // "KSQuesaIcons": a dictionary, or null.
    const Value& customQuesaIconInfo() const { return _customQuesaIconInfo; }
    // From the store metadata; false for system applications.
    bool isPlayhallEnabled() const { return _isPlayhallEnabled; }
    bool wasPlayhallEverEnabled() const { return _wasPlayhallEverEnabled; }
    // "QSSearchDomainLaunchInfo": a dictionary that is not empty, or null.
    const Value& searchDomainLaunchInfo() const { return _searchDomainLaunchInfo; }
    bool isAppSuspendingUnsupported() const { return _isAppSuspendingUnsupported; }
    bool requiresHiDPI() const { return _requiresHiDPI; }
    bool disablesScreenJail() const { return _disablesScreenJail; }
    bool isCloudDatabaseEnabled() const { return _isCloudDatabaseEnabled; }
    bool isCloudDocumentsEnabled() const { return _isCloudDocumentsEnabled; }
    KSApplicationVoipClass voipClass() const { return _voipClass; }
    // The bundle declares the background mode (an entry of "TKBackgroundModes").
    bool supportsBackgroundMode(std::string_view mode) const;
    // The next three are read for system applications only.
    bool alwaysLaunchesSuspended() const { return _alwaysLaunchesSuspended; }
    bool requiresPasscodeIfLaunchedBeforeFirstUnlock() const {
        return _requiresPasscodeIfLaunchedBeforeFirstUnlock;
    }
    // "KSAppUsesLocalNotifications" (read for every application).
    bool systemAppSupportsLocalNotifications() const { return _systemAppSupportsLocalNotifications; }
    // "KSDomainsToPreheat": an array, for system and internal applications; else null.
    const Value& domainsToPreheat() const { return _domainsToPreheat; }
    std::int64_t whitePointAdaptivityStyle() const { return _whitePointAdaptivityStyle; }
    // "<data container>/Documents/Inbox/"; empty when the application has no container.
    const std::string& documentInboxURL() const { return _documentInboxURL; }

    // The requested style when the application may change its background
    // style, else its default one.
    std::int64_t backgroundStyleForRequestedBackgroundStyle(std::int64_t style) const;
    // Whether any of `types` (KSApplicationTypePhone, ...) is supported.
    bool _supportsApplicationType(std::uint32_t types) const { return (_supportedTypes & types) != 0; }

protected:
    // The library's hook: reads every value above, once.
    void _parseFromBundle(const ApplicationProfile& record, const std::shared_ptr<SWBundle>& bundle) override;

private:
    // The steps of the parse.
    std::string _parseNameForBundleAtPath(const std::string& bundlePath) const;
    static Value::Array _parseStaticApplicationShortcutItemsFromInfoDictionary(const Value& info);
    KSApplicationVisibilityOverride _parseVisibilityOverride(const Value& info) const;
    std::vector<std::string> _parseAppTagsHasVisibilityOverride(const Value& info,
                                                                bool hasVisibilityOverride) const;
    static std::uint32_t _parseSupportedTypesFromInfoDictionary(const Value& info);
    void _parseStatusBarAndFullScreen(const Value& info);
    static bool _supportsAllInterfaceOrientations(const Value& info);
    void _parseBackgroundStyle(const Value& info, const Value& entitlements);
    void _parseNetworkUsage(const Value& info);
    std::shared_ptr<const SWPluginClass> _parseIconClass(const Value& info) const;
    void _parseStoreMetadata();
    KSApplicationVoipClass _parseVoipClass(const Value& info, const Value& entitlements) const;

    bool _isSystemApplication = false;
    bool _isInternalApplication = false;
    std::optional<std::string> _iconMasqueradeIdentifier;
    bool _isRegaloLinked = false;
    bool _isWatchApp = false;
    bool _isLaunchableDuringSetup = false;
    std::string _displayName;
    std::string _carDisplayName;
    bool _usesVistage = false;
    bool _disablesClassicMode = false;
    bool _hasViewServiceEntitlement = false;
    bool _disallowsControlCenter = false;
    bool _isStatusBarLegacy = false;
    Value _launchImageInfo;
    Value _externalAccessoryProtocols;
    std::optional<std::string> _launchInterfaceFileName;
    Value _urlTypes;
    std::optional<std::string> _applicationShortcutWidgetBundleIdentifier;
    Value::Array _staticApplicationShortcutItems;
    std::uint64_t _dynamicApplicationShortcutItemsVersion = 0;
    KSApplicationUninstallCapability _uninstallCapability = KSApplicationUninstallCapability::NotRemovable;
    KSApplicationVisibilityOverride _visibilityOverride = KSApplicationVisibilityOverride::None;
    std::vector<std::string> _tags;
    bool _prefersSavedSnapshots = false;
    bool _behavesAsCaller = false;
    bool _wantsLaunchWithoutPNG = false;
    std::uint32_t _supportedTypes = KSApplicationTypePhone;
    std::int64_t _defaultStatusBarStyle = 0;
    bool _wantsFullScreen = true;
    std::uint64_t _supportedInterfaceOrientations = 30;
    std::int64_t _defaultBackgroundStyle = 0;
    bool _canChangeBackgroundStyle = false;
    std::uint32_t _ignoredStatusBarStyleOverrides = 0;
    std::uint32_t _networkUsageTypes = 0;
    std::shared_ptr<const SWPluginClass> _iconClass;
    Value _customQuesaIconInfo;
    bool _isPlayhallEnabled = false;
    bool _wasPlayhallEverEnabled = false;
    Value _searchDomainLaunchInfo;
    bool _isAppSuspendingUnsupported = false;
    bool _requiresHiDPI = false;
    bool _disablesScreenJail = false;
    bool _isCloudDatabaseEnabled = false;
    bool _isCloudDocumentsEnabled = false;
    KSApplicationVoipClass _voipClass = KSApplicationVoipClass::None;
    bool _alwaysLaunchesSuspended = false;
    bool _requiresPasscodeIfLaunchedBeforeFirstUnlock = false;
    bool _systemAppSupportsLocalNotifications = false;
    Value _domainsToPreheat;
    std::int64_t _whitePointAdaptivityStyle = 0;
    std::string _documentInboxURL;
};
