#pragma once

#include "alerts/KSAlertItem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

class KSApplicationIcon;

// After the user confirmed the deletion of an application, asks for each
// store of data the application left (its health data first, then its game
// history) whether that data goes too, one question after the other, then
// deletes what the user chose and removes the icon, whatever the answers.
// Never shown over the lock screen; a lock takes it down. Main thread only.
class KSRelatedDataDeletionAlertItem final : public KSAlertItem {
public:
    enum DataStore : std::uint8_t { Vitalkit = 0, Playhall = 1 };

    explicit KSRelatedDataDeletionAlertItem(std::shared_ptr<KSApplicationIcon> icon);

    const std::shared_ptr<KSApplicationIcon>& icon() const { return _icon; }
    void setHasVitalkitData(bool has);
    void setHasPlaykitData(bool has);
    bool _hasUnconsideredDataStores() const { return _currentDataStoreCandidate().has_value(); }
    const std::set<DataStore>& dataStoresToPurge() const { return _dataStoresToPurge; }

    bool shouldShowInLockScreen() const override { return false; }
    bool dismissOnLock() const override { return true; }
    std::string alertTitle() const override;
    std::string alertMessage() const override;
    // Keep (cancel style), then delete. Configuring with no store left to ask
    // about is refused.
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

    // The answer about the current store: the next question comes, or the
    // chosen data is deleted and the icon removed.
    void dismissAlertDeletingData(bool deleteData);

private:
    std::string _displayName() const;
    std::string _bundleIdentifier() const;
    void _purgeAndUninstall();

    std::shared_ptr<KSApplicationIcon> _icon;
    std::set<DataStore> _relatedDataStores;
    std::set<DataStore> _dataStoresToPurge;

    friend class KSRelatedDataDeletionAlertItemTestApi;

    // The store asked about now: the first one still to ask about.
    std::optional<DataStore> _currentDataStoreCandidate() const;
};
