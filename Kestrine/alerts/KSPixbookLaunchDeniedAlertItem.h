#pragma once

#include "alerts/KSAlertItem.h"

#include <string>

// Says that the retired photo application no longer opens: while its library
// still holds content, it offers to migrate it (or to read about the
// migration); afterwards a plain notice. One at a time.
class KSPixbookLaunchDeniedAlertItem final : public KSAlertItem {
public:
    // The application the maker retired in favour of its photo library.
    static constexpr const char* kRetiredApplicationBundleIdentifier = "com.orvane.Pixbook";
    static constexpr const char* kMigrationURL = "photos-migrate-pixbook://";
    // The support page about the migration.
    static constexpr const char* kLearnMoreURL = "https://support.orvane.example/pixbook-migration";

    // A launch of the retired application was refused: the photo-migration
    // service is asked whether its library still holds content, and the
    // answer, back on the main queue, raises the item that says so.
    static void activateForRefusedLaunch();

    bool offersMigration() const { return _offersMigration; }
    void setOffersMigration(bool offers) { _offersMigration = offers; }

    bool dismissOnLock() const override { return true; }
    bool ignoreIfAlreadyDisplaying() const override { return true; }
    std::string alertTitle() const override;
    std::string alertMessage() const override;
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

private:
    // A default-style button that opens `url` (none: only dismisses), then dismisses.
    void _addButton(const char* key, std::string url);

    bool _offersMigration = false;
};
