/*
 * Tracks how the device is connected (Wi-Fi, cellular fallback, VPN and personal hotspot) and
 * posts a notification when one of these changes. Slow or shared reads happen on serial queues,
 * and their results are sent to the main queue, where the Wi-Fi, VPN and tethering fields are set.
 * Each setter compares with the stored value first, so repeated reports stay silent. Queued blocks
 * hold weak pointers, so pending work does not keep the object alive. Hotspot state follows a path
 * of its own: observePersonalHotspot stores the key, and each later change is read again on the
 * sharing queue.
 */
#include "telephony/KSTelephonyNetworkLinks.h"

#include "base/KSShellServices.h"
#include "telephony/KSTelephonyManager.h"

#include "base/KSLog.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "telephony/KSTelephonyHost.h"
#include "telephony/RadlTelephonyServer.h"

KSTelephonyNetworkLinks::KSTelephonyNetworkLinks()
    : _sharingStateQueue(DispatchQueue::serial("com.orvane.kestrine.wirelessModemDynamicStore")) {}

// Main thread only, because _usingVPN is written there without a lock.
bool KSTelephonyNetworkLinks::isUsingVPNConnection() const {
    KS_ASSERT_MAIN_THREAD();
    return _usingVPN;
}

void KSTelephonyNetworkLinks::updateWiFiInUse() {
    std::weak_ptr<KSTelephonyNetworkLinks> weakSelf = sharedFromThis<KSTelephonyNetworkLinks>();
    const auto& host = KSShellServices::current().telephony().telephonyHost();
    // Created on first use and then kept, so checks run one after another and their results reach
    // the main queue in the order of the calls.
    if (!_wiFiUpdateQueue) {
        _wiFiUpdateQueue = DispatchQueue::serial("wifiUpdateQueue");
    }
    // The check function is fetched here, on the caller's thread, and only the function travels to
    // the queue. Without a host it is empty and the result is false.
    _wiFiUpdateQueue->async([weakSelf, wiFiInUse = host ? host->wiFiInUseCheck() : nullptr] {
        const bool usingWiFi = wiFiInUse && wiFiInUse();
        DispatchQueue::main()->async([weakSelf, usingWiFi] {
            if (const auto self = weakSelf.lock()) {
                self->_setUsingWiFi(usingWiFi);
            }
        });
    });
}

void KSTelephonyNetworkLinks::_setUsingWiFi(bool usingWiFi) {
    if (usingWiFi == _usingWiFi) {
        return;
    }
    _usingWiFi = usingWiFi;
    NotificationCenter::defaultCenter()->post("KSDataConnectionTypeChangedNotification");
}

// Posts the same notification as a Wi-Fi change, so observers must read the current state to learn
// which of the two moved.
void KSTelephonyNetworkLinks::cellularFallbackChanged() {
    const bool fallback = RadlTelephonyServer::sharedInstance()->fallingBackToCellular;
    if (fallback == _fallingBackToCellular) {
        return;
    }
    _fallingBackToCellular = fallback;
    KSLogCommon().log("cellular fallback is %{public}@", fallback ? "on" : "off");
    NotificationCenter::defaultCenter()->post("KSDataConnectionTypeChangedNotification");
}

void KSTelephonyNetworkLinks::vpnActiveChanged(bool active) {
    std::weak_ptr<KSTelephonyNetworkLinks> weakSelf = sharedFromThis<KSTelephonyNetworkLinks>();
    DispatchQueue::main()->async([weakSelf, active] {
        const auto self = weakSelf.lock();
        // Compared inside the main queue block, not by the caller: isUsingVPNConnection asserts
        // the main thread, and an earlier queued change must be applied before this one is judged.
        if (!self || active == self->isUsingVPNConnection()) {
            return;
        }
        self->_usingVPN = active;
        KSLogCommon().log("KSTelephonyManager updated usingVPN to %{public}@", active ? "YES" : "NO");
        NotificationCenter::defaultCenter()->post("KSVPNConnectionChangedNotification");
    });
}

// --- Personal hotspot

std::shared_ptr<Object>
KSTelephonyNetworkLinks::observePersonalHotspot(const std::shared_ptr<NotificationCenter>& telephonyCenter) {
    std::weak_ptr<KSTelephonyNetworkLinks> weakSelf = sharedFromThis<KSTelephonyNetworkLinks>();
    const auto queue = _sharingStateQueue;
    const auto key = RadlTelephonyServer::sharedInstance()->sharingStoreKey;
    // Queued before the observer is added, so on this serial queue the key is stored ahead of any
    // notification handled there. It also reads the state once, without waiting for a first
    // change. With no key, the observer below ignores what it receives.
    queue->async([weakSelf, key] {
        if (!key) {
            KSLogCommon().info("Failed to get the internet sharing state key");
            return;
        }
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        self->_queue_sharingStateKey = key;
        self->_queue_noteSharingStateChanged();
    });
    return telephonyCenter->addObserverForName(
        std::string(Radl::WirelessModemSharingChanged), nullptr, queue, [weakSelf](const Notification&) {
            const auto self = weakSelf.lock();
            if (self && self->_queue_sharingStateKey) {
                self->_queue_noteSharingStateChanged();
            }
        });
}

// Reads the sharing state afresh instead of taking it from the notification. Must run on the
// sharing queue with the key already stored; both are asserted.
void KSTelephonyNetworkLinks::_queue_noteSharingStateChanged() {
    KS_ASSERT(_sharingStateQueue->isCurrent(), "this call must be made on the wireless modem queue");
    KS_ASSERT(_queue_sharingStateKey.has_value(), "got an update without an observed key");
    Value state;
    {
        const auto server = RadlTelephonyServer::sharedInstance();
        // Held only for the copy, so parsing and dispatching do not keep the server's lock.
        const std::lock_guard lock(server->_lock);
        state = server->sharingState;
    }
    bool tethering = false;
    std::int32_t devices = 0;
    if (state.isDictionary()) {
        const Value& interfaces = state["InternalInterfaces"];
        const Value& hosts = state["Hosts"];
        // Only the first internal interface is looked at, and it must have an IPv4 or IPv6 entry.
        const bool hasInterface =
            interfaces.isArray() && interfaces.count() > 0 && interfaces[std::size_t(0)].isDictionary() &&
            (interfaces[std::size_t(0)].contains("IPv4") || interfaces[std::size_t(0)].contains("IPv6"));
        const std::int64_t current =
            hosts.isDictionary() && hosts.count() > 0 ? hosts["Current"].integerValue() : 0;
        // Both conditions are needed. Two hosts without an addressed interface give OFF with 0
        // devices, as does an addressed interface with no hosts; with both, the result is ON with
        // 2.
        if (hasInterface && current > 0) {
            tethering = true;
            devices = static_cast<std::int32_t>(current);
        }
    }
    std::weak_ptr<KSTelephonyNetworkLinks> weakSelf = sharedFromThis<KSTelephonyNetworkLinks>();
    DispatchQueue::main()->async([weakSelf, tethering, devices] {
        KSLogCommon().log(
            "Received notification that wireless modem state changed. Tethering is currently %{public}@ "
            "with %d devices connected.",
            tethering ? "ON" : "OFF", devices);
        if (const auto self = weakSelf.lock()) {
            self->_setNetworkTetheringWithNumberOfDevices(tethering, devices);
        }
    });
}

void KSTelephonyNetworkLinks::_setNetworkTetheringWithNumberOfDevices(bool tethering, std::int32_t devices) {
    // Both values are compared, so going from 1 to 2 devices while tethering stays on still
    // notifies observers.
    if (tethering == _isNetworkTethering && devices == _numberOfNetworkTetheredDevices) {
        return;
    }
    KSLogCommon().log(
        "Previous tethering state was %@ with %d devices connected; new state is %{public}@ with %d "
        "devices connected; updating UI.",
        _isNetworkTethering ? "ON" : "OFF", _numberOfNetworkTetheredDevices, tethering ? "ON" : "OFF",
        devices);
    _isNetworkTethering = tethering;
    _numberOfNetworkTetheredDevices = devices;
    NotificationCenter::defaultCenter()->post(std::string(KSNetworkTetheringStateChangedNotification));
}
