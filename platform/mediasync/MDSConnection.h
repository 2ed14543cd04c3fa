#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <string_view>

// Hears what a connection reports, on the main queue.
class MDSConnectionDelegate {
public:
    virtual ~MDSConnectionDelegate() = default;
    // A dictionary: "Enabled" (a sync runs), "AutoSync" (it started by
    // itself), "Wireless" (it runs over the wireless network), booleans.
    virtual void connectionUpdatedProgress(const Value& status) = 0;
    // The connection to the sync service broke; no sync runs.
    virtual void connectionWasInterrupted() = 0;
};

// A connection to the media-sync service. Once registered for status, its
// delegate hears every status the service reports, starting with the current
// one. Main thread only.
class MDSConnection final : public Object {
public:
    static constexpr std::string_view kStatusEnabledKey = "Enabled";
    static constexpr std::string_view kStatusAutoSyncKey = "AutoSync";
    static constexpr std::string_view kStatusWirelessKey = "Wireless";

    ~MDSConnection() override;

    void setDelegate(std::weak_ptr<MDSConnectionDelegate> delegate) { _delegate = std::move(delegate); }
    void registerForStatus();
    bool isRegisteredForStatus() const { return _registered; }
    // Tells the computer the device's battery runs low, so that it may end the sync.
    void lowBatteryNotification();

    // The simulation: the service reports a status (delivered to every
    // registered connection on the main queue), or breaks its connections.
    static void _simulateStatus(const Value& status);
    static void _simulateInterruption();
    static std::uint64_t _lowBatteryNotificationsSent();
    // Hands one report to the delegate, if it is still there.
    void _deliver(bool interrupted, const Value& status);

private:

    std::weak_ptr<MDSConnectionDelegate> _delegate;
    bool _registered = false;
};
