#include "update/KSSoftwareUpdateController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSDefaults.h"
#include "base/KSExternalDefaults.h"
#include "base/KSExternalSettingsDefaults.h"
#include "base/KSLog.h"
#include "update/KSUserSessionController.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/Value.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSSoftwareUpdateDefaults.h"

namespace {

// The previous version whose builds kept their own update badge.
constexpr std::string_view kLegacyBadgeVersionPrefix = "5.0";

std::shared_ptr<KSApplication> settingsApplication() {
    std::shared_ptr<KSApplicationController> controller = KSApplicationController::sharedInstanceIfExists();
    return controller ? controller->applicationWithBundleIdentifier(
                            KSApplicationController::kSettingsApplicationBundleIdentifier)
                      : nullptr;
}

std::shared_ptr<KSExternalSettingsDefaults> settingsDefaults() {
    return KSDefaults::externalDefaults()->settingsDefaults();
}

std::shared_ptr<KSSoftwareUpdateDefaults> softwareUpdateDefaults() {
    return KSDefaults::localDefaults()->softwareUpdateDefaults();
}

} // namespace

std::shared_ptr<KSSoftwareUpdateController> KSSoftwareUpdateController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSSoftwareUpdateController>::get(
        [] { return std::make_shared<KSSoftwareUpdateController>(); });
}

std::shared_ptr<KSSoftwareUpdateController> KSSoftwareUpdateController::sharedInstanceIfExists() {
    return SharedInstance<KSSoftwareUpdateController>::ifExists();
}

KSSoftwareUpdateController::KSSoftwareUpdateController() { _migrateForNewOSVersionIfNecessary(); }

bool KSSoftwareUpdateController::_isSettingsBadgedForSoftwareUpdate() const {
    return settingsDefaults()->isBadgedForSoftwareUpdate();
}

void KSSoftwareUpdateController::_savePreferencesBadgeFlag(bool badged) {
    settingsDefaults()->setBadgedForSoftwareUpdate(badged);
}

void KSSoftwareUpdateController::_toggleSettingsBadge(bool badged) {
    if (_isSettingsBadgedForSoftwareUpdate() == badged) {
        return;
    }
    if (badged) {
        std::shared_ptr<KSUserSessionController> sessions = KSUserSessionController::sharedInstanceIfExists();
        if (sessions && sessions->sessionType() == KSUserSessionController::kEducationalSessionType) {
            KSLogCommon().log("Disallowing enabling of the SU badge in EDU Multi-User.");
            return;
        }
    }
    std::shared_ptr<KSApplication> settings = settingsApplication();
    if (!settings) {
        return;
    }
    const Value current = settings->badgeNumberOrString();
    if (badged) {
        settings->setBadge(Value(1));
    } else if (current.isNumber() && current.integerValue() <= 1) {
        settings->setBadge(Value());
    }
    KSLogSoftwareUpdate().info("Saving badge to Settings icon: %{public}@",
                               settings->badgeNumberOrString().description());
    _savePreferencesBadgeFlag(badged);
}

std::string KSSoftwareUpdateController::_stringForCurrentVersionPreference() {
    const std::shared_ptr<DeviceInfo> device = DeviceInfo::current();
    return device->answerForCapability("ProductVersion").stringValue("") + ":" + device->buildVersion();
}

void KSSoftwareUpdateController::_saveLastKnownVersionPreference(const std::string& version) {
    softwareUpdateDefaults()->setLastOSVersion(version);
}

void KSSoftwareUpdateController::_migrateForNewOSVersionIfNecessary() {
    const std::shared_ptr<KSSoftwareUpdateDefaults> defaults = softwareUpdateDefaults();
    const Value stored = defaults->storedLastOSVersion();
    const std::string current = _stringForCurrentVersionPreference();
    if (!stored.isNull() && (!stored.isString() || stored.stringValue() == current)) {
        return;
    }
    KSLogSoftwareUpdate().info("Migrating software update settings at startup because a new OS version was detected.");
    _saveLastKnownVersionPreference(current);
    defaults->setSoftwareUpdateState(Value());
    _toggleSettingsBadge(false);
    _clearLegacyBadgeIfNecessary(stored.asString());
}

void KSSoftwareUpdateController::_clearLegacyBadgeIfNecessary(const std::optional<std::string>& previousVersion) {
    if (!previousVersion || !previousVersion->starts_with(kLegacyBadgeVersionPrefix)) {
        return;
    }
    KSLogSoftwareUpdate().info("Running software update badge migration from 5.0 (clearing Settings badge)");
    softwareUpdateDefaults()->clearLegacyBadgePreference();
    _savePreferencesBadgeFlag(false);
    if (std::shared_ptr<KSApplication> settings = settingsApplication()) {
        settings->setBadge(Value());
    }
}

void KSSoftwareUpdateController::_prepareMigrationForSettingsReset() {
    _settingsResetPrefsBadgedFlag = _isSettingsBadgedForSoftwareUpdate();
}

void KSSoftwareUpdateController::_completeMigrationForSettingsReset() {
    _savePreferencesBadgeFlag(_settingsResetPrefsBadgedFlag);
    _saveLastKnownVersionPreference(_stringForCurrentVersionPreference());
}
