#pragma once

// What the low-battery alert asks of the sync with a computer: whether one
// runs, and how (automatic, wireless), and it tells the sync that the battery
// runs low. The modeless sync controller is it and registers itself when it
// is made.
class KSWirelessSyncState {
public:
    virtual ~KSWirelessSyncState() = default;

    virtual bool isSyncing() const = 0;
    virtual bool isAutoSyncing() const = 0;
    virtual bool isWirelessSyncing() const = 0;
    virtual void gotLowBatteryWarning() = 0;
};
