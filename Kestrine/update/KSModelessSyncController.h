#pragma once

#include "alerts/KSWirelessSyncState.h"
#include "base/KSShellServices.h"

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "mediasync/MDSConnection.h"

#include <memory>
#include <optional>
#include <string_view>

// System-wide: the state of the wireless application sync (non-zero while it
// runs), and that of a restore from the cloud (1 or 2 while it runs).
inline constexpr std::string_view KSWirelessAppSyncStateNotification = "com.orvane.kestrine.quill.wsyncnotify";
inline constexpr std::string_view KSSkyvaultRestoreStateNotification = "com.orvane.skyvault.restore-state";

// In process, as the states change.
inline constexpr std::string_view KSWirelessAppSyncBeganNotification = "kKSWirelessAppSyncBegan";
inline constexpr std::string_view KSWirelessAppSyncEndedNotification = "kKSWirelessAppSyncEnded";
inline constexpr std::string_view KSSyncSessionBeganNotification = "kKSSyncSessionBegan";
inline constexpr std::string_view KSSyncSessionEndedNotification = "kKSSyncSessionEnded";
inline constexpr std::string_view KSSkyvaultRestoreDidBeginNotification = "KSSkyvaultRestoreDidBeginNotification";
inline constexpr std::string_view KSSkyvaultRestoreDidEndNotification = "KSSkyvaultRestoreDidEndNotification";

// Follows wireless syncing: whether an application sync runs, what the media
// sync reports of its session (syncing, automatic, wireless), and whether
// the device restores from the cloud. While monitoring it keeps a media-sync
// connection registered for status, as its delegate. A registry singleton;
// main thread only.
class SystemNotificationCenter;

class KSModelessSyncController final : public Object, public MDSConnectionDelegate, public KSWirelessSyncState {
public:
    // Over the device's system-wide notification centre; reads the
    // application-sync state once.
    explicit KSModelessSyncController(std::weak_ptr<SystemNotificationCenter> systemCenter);
    ~KSModelessSyncController() override;

    void beginMonitoring();
    void endMonitoring();
    bool isMonitoring() const { return _syncRegistrationToken != 0; }
    const std::shared_ptr<MDSConnection>& mediaSyncConnection() const { return _mediaSyncConnection; }

    bool isAppSyncing() const { return _isAppSyncing; }
    bool isSyncing() const override { return _isSyncing; }
    bool isAutoSyncing() const override { return _isSyncing && _isAutoSyncing; }
    bool isWirelessSyncing() const override { return _isSyncing && _isWirelessSyncing; }
    bool isRestoringFromSkyvault() const { return _restoringFromSkyvault; }

    // The battery runs low during a sync: the computer is told.
    void gotLowBatteryWarning() override;

    // The media sync's status ("Enabled", "AutoSync", "Wireless"), and the
    // end of its connection.
    void connectionUpdatedProgress(const Value& status) override;
    void connectionWasInterrupted() override;

private:
    void _setSyncing(bool syncing);

    // The device's: it may go first at the end of a run.
    std::weak_ptr<SystemNotificationCenter> _systemCenter;
    bool _isAppSyncing = false;
    bool _isSyncing = false;
    bool _isAutoSyncing = false;
    bool _isWirelessSyncing = false;
    bool _restoringFromSkyvault = false;
    int _syncRegistrationToken = 0;
    int _skyvaultRestoreToken = 0;
    std::shared_ptr<MDSConnection> _mediaSyncConnection;

    void _readAppSyncState();
    void _readSkyvaultRestoreState();
};

// What a sync host left for the shell.
struct KSModelessSyncStubs {
    // The icon layout in "newIconState.plist" of the user's home folder: an
    // array, or nothing when the file is missing, unreadable or holds no array.
    static std::optional<Value> iconState();
};
