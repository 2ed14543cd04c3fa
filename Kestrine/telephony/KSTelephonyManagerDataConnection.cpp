// The telephony manager's data connection type and network indicators.

#include "base/KSShellServices.h"
#include "telephony/KSTelephonyManager.h"

#include "base/KSLog.h"

#include "dispatch/DispatchQueue.h"
#include "telephony/KSTelephonyHost.h"
#include "telephony/RadlTelephonyServer.h"

namespace {

bool isBooleanEntry(const Value& info, std::string_view key) {
    return info.isDictionary() && info[key].isBoolean();
}

} // namespace

std::int32_t KSTelephonyManager::dataConnectionType() {
    if (!_fallingBackToCellular) {
        // A device sharing its connection over Bluetooth wins over Wi-Fi.
        const auto& host = KSShellServices::current().telephonyHost();
        if (host && host->isBluetoothTetheringConnected()) {
            return KSDataConnectionTypeBluetooth;
        }
        if (_usingWifi) {
            return KSDataConnectionTypeWiFi;
        }
    }
    if (isInAirplaneMode() || !cellularRadioCapabilityIsActive() || _suppressesCellDataIndicator()) {
        return KSDataConnectionTypeNone;
    }
    if (_modemDataConnectionTypeIsKnown) {
        return _modemDataConnectionType;
    }
    return _updateModemDataConnectionTypeWithRadlInfo(Value());
}

bool KSTelephonyManager::isUsingSlowDataConnection() {
    const std::int32_t type = dataConnectionType();
    return type >= KSDataConnectionType1x && type <= KSDataConnectionTypeEDGE;
}

bool KSTelephonyManager::isUsingVPNConnection() const {
    KS_ASSERT_MAIN_THREAD();
    return _usingVPN;
}

std::int32_t KSTelephonyManager::_updateModemDataConnectionTypeWithRadlInfo(const Value& dataStatus) {
    Value status = dataStatus;
    if (status.isNull()) {
        if (const auto connection = serverConnection()) {
            const RadlResult result = connection->copyDataStatus(status);
            if (result.failed()) {
                serverConnectionDidError(result);
            }
        }
    }
    const Value& indicator = status.isDictionary() ? status[Radl::KeyDataIndicator] : Value::null();
    std::int32_t type = KSDataConnectionTypeNone;
    if (!indicator.isString()) {
        KSLogCommon().log(
            "[KSTelephonyManager] _updateModemDataConnectionTypeWithRadlInfo: - No data connection "
            "indicated in dataStatus dictionary -> %{public}@",
            status);
        _modemDataConnectionType = KSDataConnectionTypeNone;
        _modemDataConnectionTypeIsKnown = true;
        return _modemDataConnectionType;
    }
    const std::string& value = indicator.stringValue();
    const Value& override = status[Radl::KeyDataIndicatorOverride];
    const bool overrideIs4G = override.isString() && override.stringValue() == Radl::DataIndicator4G;
    if (value == Radl::DataIndicator2G) {
        const std::string technology = status[Radl::KeyRadioAccessTechnology].stringValue("");
        const bool cdma = technology == Radl::RATCDMA1x || technology == Radl::RATCDMAEVDO ||
                          technology == Radl::RATCDMAHybrid || technology == Radl::RATeHRPD;
        type = cdma ? KSDataConnectionType1x : KSDataConnectionTypeGPRS;
    } else if (value == Radl::DataIndicator25G) {
        type = KSDataConnectionTypeEDGE;
    } else if (value == Radl::DataIndicator3G) {
        type = overrideIs4G ? KSDataConnectionType4GOverride : KSDataConnectionTypeUMTS;
    } else if (value == Radl::DataIndicator35G || value == Radl::DataIndicator375G) {
        type = overrideIs4G ? KSDataConnectionType4GOverride : KSDataConnectionTypeHSDPA;
    } else if (value == Radl::DataIndicator4G) {
        type = _lteConnectionShows4G() ? KSDataConnectionType4GOverride : KSDataConnectionTypeLTE;
    }
    if (type != _modemDataConnectionType) {
        KSLogCommon().log(
            "[KSTelephonyManager] _updateModemDataConnectionTypeWithRadlInfo: - cellular data connection "
            "changed from %{public}@ to %{public}@",
            KSStringFromDataConnectionType(_modemDataConnectionType), KSStringFromDataConnectionType(type));
        _modemDataConnectionType = type;
    }
    _modemDataConnectionTypeIsKnown = true;
    return _modemDataConnectionType;
}

void KSTelephonyManager::_resetModemConnectionType() {
    _modemDataConnectionTypeIsKnown = false;
    _postDataConnectionTypeChanged();
}

void KSTelephonyManager::_postDataConnectionTypeChanged() {
    NotificationCenter::defaultCenter()->post("KSDataConnectionTypeChangedNotification");
}

void KSTelephonyManager::_DataStatusChanged(const Notification& notification) {
    _updateModemDataConnectionTypeWithRadlInfo(notification.userInfo());
    _postDataConnectionTypeChanged();
}

void KSTelephonyManager::_DataRoamingChanged() {
    KS_ASSERT_MAIN_THREAD();
    _updateModemDataConnectionTypeWithRadlInfo(Value());
    _postDataConnectionTypeChanged();
}

bool KSTelephonyManager::_lteConnectionShows4G() {
    if (_lteConnectionShows4GState < 0) {
        if (const auto connection = serverConnection()) {
            Value value;
            const RadlResult result = connection->copyCarrierSetting("DataIndicatorOverrideForLTE", value);
            if (result.failed()) {
                serverConnectionDidError(result);
            } else {
                _lteConnectionShows4GState = value.isString() && value.stringValue() == "4G" ? 1 : 0;
                KSLogCommon().log("KSTelephonyManager updating _lteConnectionShows4G to %{public}@",
                                  KSStringFromTriState(_lteConnectionShows4GState));
            }
        }
    }
    return _lteConnectionShows4GState == 1;
}

bool KSTelephonyManager::_suppressesCellDataIndicator() {
    if (_suppressesCellDataIndicatorState >= 0) {
        return _suppressesCellDataIndicatorState == 1;
    }
    const auto connection = serverConnection();
    if (!connection) {
        _suppressesCellDataIndicatorState = KSTriStateError;
        KSLogCommon().log("KSTelephonyManager - queried for _suppressesCellDataIndicator with new state=%@",
                          KSStringFromTriState(_suppressesCellDataIndicatorState));
        return false;
    }
    bool hide = false;
    const RadlResult result = connection->shouldHideRATIndicator(hide);
    if (result.failed()) {
        serverConnectionDidError(result);
        _suppressesCellDataIndicatorState = KSTriStateError;
        KSLogCommon().log(
            "KSTelephonyManager - queried for _suppressesCellDataIndicator with new state=%{public}@",
            KSStringFromTriState(_suppressesCellDataIndicatorState));
        return false;
    }
    const KSTriState answer = hide ? 1 : 0;
    KSLogCommon().log(
        "KSTelephonyManager - queried for _suppressesCellDataIndicator with new state=%{public}@",
        KSStringFromTriState(answer));
    if (_suppressesCellDataIndicatorState == KSTriStateNotSet) {
        _suppressesCellDataIndicatorState = answer;
    } else {
        _setSuppressesCellDataIndicator(answer);
    }
    return _suppressesCellDataIndicatorState == 1;
}

void KSTelephonyManager::_setSuppressesCellDataIndicator(KSTriState state) {
    if (state == _suppressesCellDataIndicatorState) {
        return;
    }
    _suppressesCellDataIndicatorState = state;
    NotificationCenter::defaultCenter()->post("KSDataConnectionTypeChangedNotification");
}

void KSTelephonyManager::_HideDataIndicatorChanged(const Notification& notification) {
    const Value& info = notification.userInfo();
    KSLogCommon().log("KSTelephonyManager::_HideDataIndicatorChanged received status info -> %{public}@",
                      info);
    const KSTriState dataIndicator = isBooleanEntry(info, Radl::KeySuppressRATIndicator)
                                         ? (info[Radl::KeySuppressRATIndicator].boolValue() ? 1 : 0)
                                         : KSTriStateNotSet;
    const KSTriState cellIndicators = isBooleanEntry(info, Radl::KeyDataHideIndicator)
                                          ? (info[Radl::KeyDataHideIndicator].boolValue() ? 1 : 0)
                                          : KSTriStateNotSet;
    _setSuppressesCellDataIndicator(dataIndicator);
    _setSuppressesCellIndicators(cellIndicators);
}

void KSTelephonyManager::_updateDataConnectionType() {
    // Wi-Fi is in use when it is powered, the primary interface and associated.
    std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
    const auto& host = KSShellServices::current().telephonyHost();
    if (!_wiFiUpdateQueue) {
        _wiFiUpdateQueue = DispatchQueue::serial("wifiUpdateQueue");
    }
    _wiFiUpdateQueue->async([weakSelf, wiFiInUse = host ? host->wiFiInUseCheck() : nullptr] {
        const bool usingWiFi = wiFiInUse && wiFiInUse();
        DispatchQueue::main()->async([weakSelf, usingWiFi] {
            if (const auto self = weakSelf.lock()) {
                self->_setIsUsingWiFiConnection(usingWiFi);
            }
        });
    });
}

void KSTelephonyManager::_setIsUsingWiFiConnection(bool usingWiFi) {
    if (usingWiFi == _usingWifi) {
        return;
    }
    _usingWifi = usingWiFi;
    NotificationCenter::defaultCenter()->post("KSDataConnectionTypeChangedNotification");
}

void KSTelephonyManager::_cellularFallbackChanged() {
    const bool fallback = RadlTelephonyServer::sharedInstance()->fallingBackToCellular;
    if (fallback == _fallingBackToCellular) {
        return;
    }
    _fallingBackToCellular = fallback;
    KSLogCommon().log("cellular fallback is %{public}@", fallback ? "on" : "off");
    NotificationCenter::defaultCenter()->post("KSDataConnectionTypeChangedNotification");
}

void KSTelephonyManager::_vpnActiveChanged(bool active) {
    std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
    DispatchQueue::main()->async([weakSelf, active] {
        const auto self = weakSelf.lock();
        if (!self || active == self->isUsingVPNConnection()) {
            return;
        }
        self->_usingVPN = active;
        KSLogCommon().log("KSTelephonyManager updated usingVPN to %{public}@", active ? "YES" : "NO");
        NotificationCenter::defaultCenter()->post("KSVPNConnectionChangedNotification");
    });
}

// --- Personal hotspot

void KSTelephonyManager::_startTetheringObservation() {
    std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
    const auto queue = _wirelessModemDynamicStoreQueue;
    const auto key = RadlTelephonyServer::sharedInstance()->sharingStoreKey;
    queue->async([weakSelf, queue, key] {
        if (!key) {
            KSLogCommon().info("Failed to get the internet sharing state key");
            return;
        }
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        self->_queue_wirelessModemDynamicStoreSharingKey = key;
        self->_queue_noteWirelessModemDynamicStoreChanged();
    });
    _observations.push_back(defaultTelephonyCenter()->addObserverForName(
        std::string(Radl::WirelessModemSharingChanged), nullptr, queue, [weakSelf](const Notification&) {
            const auto self = weakSelf.lock();
            if (self && self->_queue_wirelessModemDynamicStoreSharingKey) {
                self->_queue_noteWirelessModemDynamicStoreChanged();
            }
        }));
}

void KSTelephonyManager::_queue_noteWirelessModemDynamicStoreChanged() {
    KS_ASSERT(_wirelessModemDynamicStoreQueue->isCurrent(),
              "this call must be made on the wireless modem queue");
    KS_ASSERT(_queue_wirelessModemDynamicStoreSharingKey.has_value(),
              "got an update without an observed key");
    Value state;
    {
        const auto server = RadlTelephonyServer::sharedInstance();
        const std::lock_guard lock(server->_lock);
        state = server->sharingState;
    }
    bool tethering = false;
    std::int32_t devices = 0;
    if (state.isDictionary()) {
        const Value& interfaces = state["InternalInterfaces"];
        const Value& hosts = state["Hosts"];
        const bool hasInterface =
            interfaces.isArray() && interfaces.count() > 0 && interfaces[std::size_t(0)].isDictionary() &&
            (interfaces[std::size_t(0)].contains("IPv4") || interfaces[std::size_t(0)].contains("IPv6"));
        const std::int64_t current =
            hosts.isDictionary() && hosts.count() > 0 ? hosts["Current"].integerValue() : 0;
        if (hasInterface && current > 0) {
            tethering = true;
            devices = static_cast<std::int32_t>(current);
        }
    }
    std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
    DispatchQueue::main()->async([weakSelf, tethering, devices] {
        KSLogCommon().log(
            "Received notification that wireless modem state changed. Tethering is currently %{public}@ "
            "with %d devices connected.",
            tethering ? "ON" : "OFF", devices);
        if (const auto self = weakSelf.lock()) {
            self->_setIsNetworkTetheringWithNumberOfDevices(tethering, devices);
        }
    });
}

void KSTelephonyManager::_setIsNetworkTetheringWithNumberOfDevices(bool tethering, std::int32_t devices) {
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
