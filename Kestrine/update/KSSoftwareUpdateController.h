#pragma once

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>

// Prompts for and follows the installation of operating-system updates. Made
// last among the deferred start-up items. A registry singleton; main thread only.
class KSSoftwareUpdateController final : public Object {
public:
    static std::shared_ptr<KSSoftwareUpdateController> sharedInstance();
    static std::shared_ptr<KSSoftwareUpdateController> sharedInstanceIfExists();

    // Clears the stored update state when the system version changed since
    // the last start-up.
    KSSoftwareUpdateController();

    // Around a settings reset: the settings badge flag survives it, and the
    // next start-up does not count as a new system version.
    void _prepareMigrationForSettingsReset();
    void _completeMigrationForSettingsReset();

    // The settings icon's badge of 1 and the settings application's flag for
    // it, switched together.
    void _toggleSettingsBadge(bool badged);
    bool _isSettingsBadgedForSoftwareUpdate() const;
    void _savePreferencesBadgeFlag(bool badged);

    void _migrateForNewOSVersionIfNecessary();
    void _clearLegacyBadgeIfNecessary(const std::optional<std::string>& previousVersion);
    void _saveLastKnownVersionPreference(const std::string& version);
    // "<system version>:<build version>".
    static std::string _stringForCurrentVersionPreference();

private:
    bool _settingsResetPrefsBadgedFlag = false;
};
