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
    if (!_networkLinks->isFallingBackToCellular()) {
        // A device sharing its connection over Bluetooth wins over Wi-Fi.
        const auto& host = KSShellServices::current().telephony().telephonyHost();
        if (host && host->isBluetoothTetheringConnected()) {
            return KSDataConnectionTypeBluetooth;
        }
        if (_networkLinks->isUsingWiFi()) {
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
