#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class DispatchQueue;
class NotificationCenter;

// What the telephony manager mirrors of the links beside the cellular modem:
// whether Wi-Fi is in use, a VPN is up, the modem stands in for a poor Wi-Fi
// (cellular fallback), and whether the personal hotspot shares the
// connection and with how many devices. Each change posts its notification:
// KSDataConnectionTypeChangedNotification for Wi-Fi and the fallback,
// KSVPNConnectionChangedNotification, KSNetworkTetheringStateChangedNotification.
// Owned by the telephony manager; main thread only, but for the hotspot's
// state, read on a queue of its own.
class KSTelephonyNetworkLinks final : public Object {
public:
    KSTelephonyNetworkLinks();

    bool isUsingWiFi() const { return _usingWiFi; }
    bool isUsingVPNConnection() const;
    bool isFallingBackToCellular() const { return _fallingBackToCellular; }
    bool isNetworkTethering() const { return _isNetworkTethering; }
    std::int32_t numberOfNetworkTetheredDevices() const { return _numberOfNetworkTetheredDevices; }

    // Starts mirroring the personal hotspot: answers the registration made
    // with the telephony server's centre, which the caller ends.
    std::shared_ptr<Object> observePersonalHotspot(const std::shared_ptr<NotificationCenter>& telephonyCenter);
    // Asks again, in order on a queue of its own, whether Wi-Fi is in use
    // (powered, the primary interface and associated).
    void updateWiFiInUse();
    void cellularFallbackChanged();
    void vpnActiveChanged(bool active);

private:
    void _setUsingWiFi(bool usingWiFi);
    void _queue_noteSharingStateChanged();
    void _setNetworkTetheringWithNumberOfDevices(bool tethering, std::int32_t devices);

    bool _usingWiFi = false;
    bool _usingVPN = false;
    bool _fallingBackToCellular = false;
    // Made on the first check of Wi-Fi; it keeps the checks in order.
    std::shared_ptr<DispatchQueue> _wiFiUpdateQueue;
    std::shared_ptr<DispatchQueue> _sharingStateQueue;
    std::optional<std::string> _queue_sharingStateKey;
    bool _isNetworkTethering = false;
    std::int32_t _numberOfNetworkTetheredDevices = 0;
};
