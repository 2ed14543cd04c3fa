#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

// Posted on the default in-process centre, with the connection as object and
// no user info, after any effective setting changed.
inline constexpr std::string_view PWEffectiveSettingsChangedNotification = "PWEffectiveSettingsChangedNotification";

// Posted on the default in-process centre, with the connection as object and
// no user info, after a management profile was installed or removed.
inline constexpr std::string_view PWProfileListChangedNotification = "PWProfileListChangedNotification";
// Posted on the default in-process centre, with the connection as object and
// no user info, after the cloud configuration changed.
inline constexpr std::string_view PWCloudConfigurationDidChangeNotification =
    "PWCloudConfigurationDidChangeNotification";
// The organization's name in the cloud configuration details (a string).
inline constexpr std::string_view PWCloudConfigurationOrganizationNameKey = "OrganizationName";

// The effective value of a boolean setting: unset, explicitly yes, explicitly no.
enum class PWRestrictedBoolValue : std::int64_t {
    Unset = 0,
    Yes = 1,
    No = 2,
};

// Boolean settings of the management profiles.
inline constexpr std::string_view PWFeatureScreenShotsAllowed = "allowScreenShot";
inline constexpr std::string_view PWFeatureLockScreenControlCenterAllowed = "allowLockScreenControlCenter";
inline constexpr std::string_view PWFeatureLockScreenNotificationsViewAllowed = "allowLockScreenNotificationsView";
inline constexpr std::string_view PWFeatureLockScreenTodayViewAllowed = "allowLockScreenTodayView";
// Passes may show on the lock screen.
inline constexpr std::string_view PWFeatureCardsWhileLockedAllowed = "allowCardsWhileLocked";
inline constexpr std::string_view PWFeatureTodayViewAllowed = "allowTodayView";
inline constexpr std::string_view PWFeatureMultitaskingAllowed = "allowMultitasking";
inline constexpr std::string_view PWFeatureAppRemovalAllowed = "allowAppRemoval";
inline constexpr std::string_view PWFeatureFriendFinderModificationAllowed = "allowFriendFinderModification";
inline constexpr std::string_view PWFeatureFingerprintUnlockAllowed = "allowFingerprintForUnlock";

// Passcode entry screens the profiles ask for: a fixed count of digits, a
// number of free length, or letters and numbers.
enum class PWPasscodeScreenType : std::int32_t {
    Simple = 0,
    Numeric = 1,
    Alphanumeric = 2,
};
// The fixed count of a simple passcode: four or six digits; None when not simple.
enum class PWSimplePasscodeType : std::int32_t {
    None = -1,
    FourDigits = 0,
    SixDigits = 1,
};
// What a passcode check or change reports when it fails.
struct PWPasscodeError {
    std::string domain;
    std::int64_t code = 0;
    std::string localizedDescription;
};
inline constexpr std::string_view PWPasscodeErrorDomain = "PWPasscodeErrorDomain";
// The compliance message a profile wants shown: 0 none, 1 the passcode must
// change now, 2 it must change (later allowed), 3 a reminder to change it.
struct PWPasscodeComplianceWarning {
    std::int64_t type = 0;
    std::string title;
    std::string message;
};

// The device's connection to its management profiles: the effective
// settings they add up to. The device here carries no profile, so every
// setting starts unset; whoever simulates a managed device sets them. A
// registry singleton; main thread only.
class PWProfileConnection final : public Object {
public:
    static std::shared_ptr<PWProfileConnection> sharedConnection();

    PWProfileConnection() = default;

    PWRestrictedBoolValue effectiveBoolValueForSetting(std::string_view feature) const;
    // A change posts PWEffectiveSettingsChangedNotification.
    void setEffectiveBoolValueForSetting(PWRestrictedBoolValue value, std::string_view feature);

    // Control centre on the lock screen is allowed unless a profile says no.
    bool isLockScreenControlCenterAllowed() const;
    // Side-by-side multitasking is allowed unless a profile says no.
    bool isMultitaskingAllowed() const;

    // Applications a profile restricts.
    const std::set<std::string>& effectiveRestrictedAppBundleIDs() const { return _restrictedAppBundleIDs; }
    void setEffectiveRestrictedAppBundleIDs(std::set<std::string> bundleIDs);
    // When a profile sets one, the only applications the user may use.
    const std::optional<std::set<std::string>>& effectiveAllowedAppBundleIDs() const {
        return _allowedAppBundleIDs;
    }
    void setEffectiveAllowedAppBundleIDs(std::optional<std::set<std::string>> bundleIDs);
    // When a profile sets one, applications rated above it are restricted.
    const std::optional<std::int32_t>& effectiveMaximumAppsRating() const { return _maximumAppsRating; }
    void setEffectiveMaximumAppsRating(std::optional<std::int32_t> rating);
    // Posts PWProfileListChangedNotification.
    void noteProfileListChanged();

    // Whether a profile holds the device in one application.
    bool isInSingleAppMode() const { return _singleAppMode; }
    void setInSingleAppMode(bool singleAppMode);

    // Whether an organization supervises the device.
    bool isSupervised() const { return _supervised; }
    void setSupervised(bool supervised) { _supervised = supervised; }
    // The cloud configuration's details (a dictionary, null when there is none); a change posts
    // PWCloudConfigurationDidChangeNotification.
    const Value& cloudConfigurationDetails() const { return _cloudConfigurationDetails; }
    void setCloudConfigurationDetails(Value details);
    // The message the owner set for a lost device, and the device's asset tag; empty when unset.
    const std::string& lostModeMessage() const { return _lostModeMessage; }
    void setLostModeMessage(std::string message) { _lostModeMessage = std::move(message); }
    const std::string& assetTag() const { return _assetTag; }
    void setAssetTag(std::string assetTag) { _assetTag = std::move(assetTag); }

    // The home-screen layout a profile enforces, or null when none does.
    const Value& restrictionEnforcedHomeScreenLayout() const { return _enforcedHomeScreenLayout; }
    void setRestrictionEnforcedHomeScreenLayout(Value layout);
    // The longest auto-lock time (seconds) a profile allows, when one sets it;
    // a change posts PWEffectiveSettingsChangedNotification.
    const std::optional<double>& effectiveAutoLockTime() const { return _autoLockTime; }
    void setEffectiveAutoLockTime(std::optional<double> seconds);

    // The names of the Wi-Fi networks that installed profiles configure, or
    // none when no profile speaks of Wi-Fi.
    const std::optional<std::set<std::string>>& installedWiFiNetworkNames() const { return _wifiNetworkNames; }
    void setInstalledWiFiNetworkNames(std::optional<std::set<std::string>> names) {
        _wifiNetworkNames = std::move(names);
    }

    // --- The passcode rules. The device's passcode itself is kept by the
    // authentication controller; the rules decide what a new one must be
    // and change it there.
    bool isPasscodeModificationAllowed() const { return _passcodeModificationAllowed; }
    // A change posts PWEffectiveSettingsChangedNotification.
    void setPasscodeModificationAllowed(bool allowed);
    bool isPasscodeSet() const;
    // The rules a new passcode must meet: at least this many characters,
    // letters and numbers both when alphanumeric is required, and a simple
    // (fixed-count) passcode only where simple ones are allowed. A change
    // posts PWEffectiveSettingsChangedNotification.
    struct PasscodeConstraints {
        std::size_t minimumLength = 4;
        bool requireAlphanumeric = false;
        bool allowSimple = true;
    };
    const PasscodeConstraints& passcodeConstraints() const { return _passcodeConstraints; }
    void setPasscodeConstraints(PasscodeConstraints constraints);
    // The screen for entering a new passcode under the rules, and its simple type.
    PWPasscodeScreenType defaultNewPasscodeEntryScreenType(PWSimplePasscodeType* outSimplePasscodeType) const;
    // The screen of the passcode in force (a simple four digits until one
    // was set through the rules).
    PWPasscodeScreenType unlockScreenType(PWSimplePasscodeType* outSimplePasscodeType) const;
    bool passcodeMeetsCurrentConstraints(const std::string& passcode, PWPasscodeError* outError) const;
    // The rules in words, for the new-passcode step.
    std::string localizedDescriptionOfDefaultNewPasscodeConstraints() const;
    // Checks `from` (none when no passcode is set) against the device's
    // passcode and `to` against the rules, then makes `to` the passcode.
    bool changePasscode(const std::optional<std::string>& from, const std::string& to, PWPasscodeError* outError);
    // The compliance message due since the device was last locked (seconds
    // since the reference date, none when unknown); the completion runs at once.
    void getPasscodeComplianceWarning(std::optional<double> lastLockDate,
                                      const std::function<void(const PWPasscodeComplianceWarning&)>& completion) const;
    // Simulation: the message a profile has due.
    void setPasscodeComplianceWarning(PWPasscodeComplianceWarning warning) { _complianceWarning = std::move(warning); }
    // The user has seen the message: a reminder is not due again until later.
    void notifyUserHasSeenComplianceMessage(std::optional<double> lastLockDate);
    int complianceMessagesSeen() const { return _complianceMessagesSeen; }
    // Simulation: the lock dates the shell gave with its last query and its last "seen".
    const std::optional<double>& lastComplianceQueryLockDate() const { return _lastComplianceQueryLockDate; }
    const std::optional<double>& lastSeenComplianceMessageLockDate() const { return _lastSeenComplianceMessageLockDate; }

private:
    void _postEffectiveSettingsChanged();

    std::map<std::string, PWRestrictedBoolValue, std::less<>> _boolValues;
    bool _singleAppMode = false;
    bool _supervised = false;
    Value _cloudConfigurationDetails;
    std::string _lostModeMessage;
    std::string _assetTag;
    Value _enforcedHomeScreenLayout;
    std::set<std::string> _restrictedAppBundleIDs;
    std::optional<std::set<std::string>> _allowedAppBundleIDs;
    std::optional<std::int32_t> _maximumAppsRating;
    std::optional<double> _autoLockTime;
    std::optional<std::set<std::string>> _wifiNetworkNames;
    bool _passcodeModificationAllowed = true;
    PasscodeConstraints _passcodeConstraints;
    PWPasscodeScreenType _unlockScreenType = PWPasscodeScreenType::Simple;
    PWSimplePasscodeType _unlockSimplePasscodeType = PWSimplePasscodeType::FourDigits;
    PWPasscodeComplianceWarning _complianceWarning;
    int _complianceMessagesSeen = 0;
    mutable std::optional<double> _lastComplianceQueryLockDate;
    std::optional<double> _lastSeenComplianceMessageLockDate;
};
