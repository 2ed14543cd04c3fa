// The telephony manager's operator name, SIM, signal strength and country codes.

#include "base/KSShellServices.h"
#include "telephony/KSTelephonyManager.h"
#include "telephony/KSTelephonyScreenNotifications.h"

#include "alerts/KSAlertItemsController.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "telephony/RadlTelephonyServer.h"

#include <filesystem>

namespace {

// A user-info entry as a 32-bit integer, when it is a number that fits.
std::optional<std::int32_t> int32Entry(const Value& info, std::string_view key) {
    const auto number = info.isDictionary() ? info[key].asInteger() : std::nullopt;
    if (!number || !info[key].isNumber() || *number < INT32_MIN || *number > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*number);
}

} // namespace

std::string KSTelephonyManager::_operatorDefaultsPath() {
    const std::string path =
        FileManager::join(FileManager::homeDirectory(), "Library/Preferences/com.orvane.operator.plist");
    std::error_code error;
    const auto resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path : resolved.string();
}

// --- Cellular indicators

bool KSTelephonyManager::cellularRadioCapabilityIsActive() {
    if (_hasCellularTelephony) {
        return true;
    }
    if (!_containsCellularRadio) {
        return false;
    }
    if (_suppressesCellIndicators < 0) {
        const auto connection = serverConnection();
        bool hide = false;
        const RadlResult result = connection ? connection->shouldHideDataIndicator(hide) : RadlResult{};
        if (!connection || result.failed()) {
            if (result.failed()) {
                serverConnectionDidError(result);
            }
            _suppressesCellIndicators = KSTriStateError;
        } else if (_suppressesCellIndicators == KSTriStateNotSet) {
            _suppressesCellIndicators = hide ? 1 : 0;
        } else {
            _setSuppressesCellIndicators(hide ? 1 : 0);
        }
        KSLogCommon().log(
            "KSTelephonyManager-cellularRadioCapabilityIsActive - queried for _suppressesCellIndicators "
            "with new state=%{public}@",
            KSStringFromTriState(_suppressesCellIndicators));
    }
    return _suppressesCellIndicators != 1;
}

void KSTelephonyManager::_setSuppressesCellIndicators(KSTriState state) {
    if (state == _suppressesCellIndicators) {
        return;
    }
    _suppressesCellIndicators = state;
    const auto center = NotificationCenter::defaultCenter();
    center->post("KSOperatorNameChangedNotification");
    center->post("KSDataConnectionTypeChangedNotification");
    center->post("KSSignalStrengthChangedNotification");
}

// --- Operator name

void KSTelephonyManager::_fetchOperatorNameWithCompletion(
    std::function<void(const std::optional<std::string>&)> completion) {
    const auto name = std::make_shared<std::optional<std::string>>();
    _performQueryInBackgroundWithMainQueueResultHandler(
        [name](const std::shared_ptr<RadlServerConnection>& connection) {
            connection->copyOperatorName(*name);
        },
        [name, completion = std::move(completion)] {
            if (completion) {
                completion(*name);
            }
        });
}

void KSTelephonyManager::setOperatorName(const std::optional<std::string>& name) {
    KS_ASSERT_MAIN_THREAD();
    if (name == _operatorName) {
        return;
    }
    const bool newIsEmpty = !name || name->empty();
    bool accept = !_operatorName || _operatorName->empty() || !newIsEmpty;
    if (newIsEmpty) {
        if (isInAirplaneMode()) {
            _reallySetOperatorName(name);
            return;
        }
        if (_simIsNotInsertedAndRequired()) {
            accept = true;
        }
    }
    if (accept) {
        _reallySetOperatorName(name);
    } else {
        _startFakeServiceIfNecessary();
    }
}

void KSTelephonyManager::_reallySetOperatorName(const std::optional<std::string>& name) {
    if (name == _operatorName) {
        return;
    }
    KSLogCommon().log("[KSTelephonyManager] operatorName changed from '%{public}@' to '%{public}@'",
                      _operatorName.value_or("(null)"), name.value_or("(null)"));
    _operatorName = name;
    NotificationCenter::defaultCenter()->post("KSOperatorNameChangedNotification",
                                              sharedFromThis<KSTelephonyManager>());
    _cancelFakeServiceTimer();
}

std::optional<std::string> KSTelephonyManager::operatorName() {
    if (cellularRadioCapabilityIsActive() || registeredWithoutCellular()) {
        return _operatorName;
    }
    return DeviceInfo::capabilityAnswer("GSDeviceName").asString();
}

void KSTelephonyManager::_OperatorNameChanged(const Notification& notification) {
    const auto name = notification.userInfo()[Radl::KeyOperatorName].asString();
    std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
    _performQueryInBackgroundWithMainQueueResultHandler(nullptr, [weakSelf, name] {
        if (const auto self = weakSelf.lock()) {
            self->setOperatorName(name);
        }
    });
}

void KSTelephonyManager::_ProviderNameChanged(const Notification&) {
    const std::string path = _operatorDefaultsPath();
    if (path == _lastOperatorDefaults) {
        return;
    }
    _lastOperatorDefaults = path;
    KSLogCommon().log("__lastOperatorDefaults changed (via ProviderNameChanged) to %{public}@", path);
    std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
    _fetchOperatorNameWithCompletion([weakSelf](const std::optional<std::string>& name) {
        if (const auto self = weakSelf.lock()) {
            self->setOperatorName(name);
        }
    });
}

void KSTelephonyManager::_OperatorBundleChanged(const Notification&) {
    const std::string path = _operatorDefaultsPath();
    if (path != _lastOperatorDefaults) {
        _lastOperatorDefaults = path;
        KSLogCommon().log("__lastOperatorDefaults changed (via OperatorBundleChanged) to %{public}@", path);
    }
    _operatorBundleChanged();
}

void KSTelephonyManager::_operatorBundleChanged() {
    std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
    _fetchOperatorNameWithCompletion([weakSelf](const std::optional<std::string>& name) {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        if (!name || name->empty()) {
            self->setOperatorName(name);
            return;
        }
        if (self->_operatorName && *self->_operatorName != *name) {
            self->setOperatorName(name);
            return;
        }
        self->_operatorName = name;
        NotificationCenter::defaultCenter()->post("KSOperatorBundleChangedNotification", self);
        self->_cancelFakeServiceTimer();
    });
}

void KSTelephonyManager::_CarrierBundleChanged(const Notification&) {
    _carrierBundleChanged();
}

void KSTelephonyManager::_carrierBundleChanged() {
    if (_needsUserIdentificationModule != KSTriStateNotSet) {
        KSLogCommon().log(
            "KSTelephonyManager resetting _needsUserIdentificationModule (for carrier bundle change)");
        _needsUserIdentificationModule = KSTriStateNotSet;
    }
    if (_lteConnectionShows4GState != KSTriStateNotSet) {
        KSLogCommon().log("KSTelephonyManager resetting _lteConnectionShows4G (for carrier bundle change)");
        _lteConnectionShows4GState = KSTriStateNotSet;
    }
    updateLocale();
    const auto self = sharedFromThis<KSTelephonyManager>();
    NotificationCenter::defaultCenter()->post("KSCarrierBundleChangedNotification", self);
    NotificationCenter::defaultCenter()->post("KSDataConnectionTypeChangedNotification", self);
}

// --- SIM

void KSTelephonyManager::_SIMChangedHandler(const Notification& notification) {
    const Value& info = notification.userInfo();
    _simChanged(info.isDictionary() ? &info : nullptr);
}

void KSTelephonyManager::_simChanged(const Value* userInfo) {
    std::string status;
    if (userInfo && (*userInfo)[Radl::KeySIMStatus].isString()) {
        status = (*userInfo)[Radl::KeySIMStatus].stringValue();
    } else if (const auto connection = serverConnection()) {
        const RadlResult result = connection->copySIMStatus(status);
        if (result.failed()) {
            serverConnectionDidError(result);
        }
    }
    _setSIMStatus(status);
}

void KSTelephonyManager::_setSIMStatus(const std::string& status) {
    if (status != _simStatus) {
        KSLogCommon().log("[KSTelephonyManager] SIM status changed from %{public}@ to %{public}@",
                          _simStatus.value_or("(null)"), status);
        _simStatus = status;
        if (status == Radl::SIMStatusReady) {
            updateLocale();
        }
        updateCallForwardingIndicator();
    } else {
        KSLogCommon().log(
            "[KSTelephonyManager] SIM status not changing (%{public}@) - firing notification anyway", status);
    }
    NotificationCenter::defaultCenter()->post("KSSIMStatusChangedNotification");
}

std::optional<std::string> KSTelephonyManager::SIMStatus() {
    if (!_simStatus) {
        _simChanged(nullptr);
    }
    return _simStatus;
}

bool KSTelephonyManager::needsUserIdentificationModule() {
    if (_needsUserIdentificationModule < 0) {
        if (const auto connection = serverConnection()) {
            bool required = false;
            const RadlResult result = connection->requiresUserIdentityModule(required);
            if (result.failed()) {
                serverConnectionDidError(result);
            } else {
                _needsUserIdentificationModule = required ? 1 : 0;
                KSLogCommon().log("KSTelephonyManager updated _needsUserIdentificationModule to %{public}@",
                                  KSStringFromTriState(_needsUserIdentificationModule));
            }
        }
    }
    return _needsUserIdentificationModule == 1;
}

void KSTelephonyManager::_PostponementStatusChanged(const Notification&) {
    postponementStatusChanged();
}

void KSTelephonyManager::postponementStatusChanged() {
    if (_needsUserIdentificationModule != KSTriStateNotSet) {
        KSLogCommon().log(
            "KSTelephonyManager resetting _needsUserIdentificationModule (for postponement change)");
        _needsUserIdentificationModule = KSTriStateNotSet;
    }
    NotificationCenter::defaultCenter()->post("KSPostponementStatusChangedNotification",
                                              sharedFromThis<KSTelephonyManager>());
}

// --- Signal strength

void KSTelephonyManager::_SignalStrengthChanged(const Notification& notification) {
    const Value& info = notification.userInfo();
    _signalStrengthChanged(info.isDictionary() ? &info : nullptr);
}

void KSTelephonyManager::_signalStrengthChanged(const Value* userInfo) {
    _updateLastKnownNetworkCountryCode();
    std::int32_t raw = 0;
    std::int32_t bars = 0;
    if (userInfo) {
        const auto rawEntry = int32Entry(*userInfo, Radl::KeyRawSignalStrength);
        const auto barsEntry = int32Entry(*userInfo, Radl::KeyGradedSignalStrength);
        raw = rawEntry.value_or(0);
        bars = barsEntry.value_or(0);
        if (!rawEntry || !barsEntry) {
            KSLogCommon().log(
                "[KSTelephonyManager] _SignalStrengthChanged: notification error -> raw=%li bars=%li : "
                "%{public}@",
                static_cast<long>(raw), static_cast<long>(bars), *userInfo);
        }
    } else {
        if (const auto connection = serverConnection()) {
            const RadlResult result = connection->getSignalStrength(raw, bars);
            if (result.failed()) {
                serverConnectionDidError(result);
            }
        }
        KSLogCommon().log("[KSTelephonyManager] _SignalStrengthChanged: queried -> raw=%li bars=%li",
                          static_cast<long>(raw), static_cast<long>(bars));
    }
    _setSignalStrengthAndBars(raw, bars);
}

void KSTelephonyManager::_setSignalStrengthAndBars(std::int32_t raw, std::int32_t bars) {
    if (_signalStrengthHasBeenSet && raw == _signalStrength && bars == _signalStrengthBars) {
        return;
    }
    _signalStrength = raw;
    _signalStrengthBars = bars;
    _signalStrengthHasBeenSet = true;
    NotificationCenter::defaultCenter()->post("KSSignalStrengthChangedNotification");
}

std::int32_t KSTelephonyManager::signalStrength() {
    if (!_signalStrengthHasBeenSet) {
        _signalStrengthChanged(nullptr);
    }
    return _signalStrength;
}

std::int32_t KSTelephonyManager::signalStrengthBars() {
    if (!_signalStrengthHasBeenSet) {
        _signalStrengthChanged(nullptr);
    }
    return _signalStrengthBars;
}

// --- Country codes

void KSTelephonyManager::_queryCountryCode(CountryCodeCopy copy, const char* routine,
                                           std::function<void(const std::optional<std::string>&)> handler,
                                           std::function<void()> completion) {
    struct Answer {
        RadlResult result;
        std::optional<std::string> code;
    };
    const auto answer = std::make_shared<Answer>();
    const bool hasCellularData = _hasCellularData;
    _performQueryInBackgroundWithMainQueueResultHandler(
        [answer, copy](const std::shared_ptr<RadlServerConnection>& connection) {
            std::string mcc;
            answer->result = ((*connection).*copy)(mcc);
            if (!answer->result.failed() && !mcc.empty()) {
                if (auto iso = RadlTelephonyServer::isoCountryCodeForMobileCountryCode(mcc); !iso.empty()) {
                    answer->code = std::move(iso);
                }
            }
        },
        [answer, routine, hasCellularData, handler = std::move(handler), completion = std::move(completion)] {
            if (answer->result.failed()) {
                KSLogCommon().error("background RadlServerConnection returned error: (%i, %i) in %s",
                                    answer->result.domain, answer->result.code, routine);
            } else if (answer->code) {
                handler(answer->code);
            } else if (!hasCellularData) {
                handler(std::nullopt);
            }
            if (completion) {
                completion();
            }
        });
}

bool KSTelephonyManager::updateLocale() {
    const auto server = RadlTelephonyServer::sharedInstance();
    if (!_hasCellularData) {
        KSLogCommon().log(
            "[KSTelephonyManager] updateLocale: clearing country code info for non-cellular device");
        server->activeCountryCode.clear();
        server->homeCountryCode.clear();
        server->networkCountryCodeISO.clear();
        return false;
    }
    _queryCountryCode(
        &RadlServerConnection::copyMobileSubscriberCountryCode, "updateLocale",
        [](const std::optional<std::string>& code) {
            RadlTelephonyServer::sharedInstance()->activeCountryCode = code.value_or(std::string());
        },
        [] {
            const auto phoneNumbers = RadlTelephonyServer::sharedInstance();
            phoneNumbers->homeCountryCode =
                KSShellServices::current().base().externalDefaults()->carrierDefaults()->homeCountryCode().value_or(
                    phoneNumbers->activeCountryCode);
        });
    return false;
}

void KSTelephonyManager::_updateNetworkLocale() {
    _queryCountryCode(
        &RadlServerConnection::copyNetworkCountryCode, "_updateNetworkLocale",
        [](const std::optional<std::string>& code) {
            KSLogCommon().log("[KSTelephonyManager] _updateNetworkLocale: got updated country code: "
                              "%{public}@",
                              code.value_or("(null)"));
            RadlTelephonyServer::sharedInstance()->networkCountryCodeISO = code.value_or(std::string());
        },
        nullptr);
}

void KSTelephonyManager::_updateLastKnownNetworkCountryCode() {
    std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
    _queryCountryCode(
        &RadlServerConnection::copyLastKnownNetworkCountryCode, "_updateLastKnownNetworkCountryCode",
        [weakSelf](const std::optional<std::string>& code) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            // Announced only when it changed: readers such as the status bar
            // fetch it again as they update, which must not come round again.
            const bool changed = code != self->_lastKnownNetworkCountryCode;
            self->_lastKnownNetworkCountryCode = code;
            KSLogCommon().log("[KSTelephonyManager] _updateLastKnownNetworkCountryCode: got last known "
                              "network country code: %{public}@",
                              code.value_or("(null)"));
            if (changed) {
                NotificationCenter::defaultCenter()->post("KSLastKnownNetworkCountryCodeDidChangeNotification");
            }
        },
        nullptr);
}

std::optional<std::string> KSTelephonyManager::lastKnownNetworkCountryCode() {
    if (!_lastKnownNetworkCountryCode) {
        _updateLastKnownNetworkCountryCode();
    }
    return _lastKnownNetworkCountryCode;
}

void KSTelephonyManager::_CellChangedHandler(const Notification&) {
    _updateNetworkLocale();
    _updateLastKnownNetworkCountryCode();
}

// --- Emergency call-back mode, TTY, cause code

void KSTelephonyManager::_emergencyCallbackModeChanged(const Notification& notification) {
    NotificationCenter::defaultCenter()->post(std::string(KSTelephonyEmergencyCallbackModeReportedNotification));
    const Value& info = notification.userInfo();
    if (!info.isDictionary() || !info[Radl::KeyEmergencyCallbackMode].isBoolean()) {
        KSLogCommon().error(
            "[KSTelephonyManager] _KSEmergencyCallBackModeChangeHandler: could not understand payload "
            "for %@ -> %@",
            notification.name(), info);
        return;
    }
    _setIsInEmergencyCallbackMode(info[Radl::KeyEmergencyCallbackMode].boolValue());
}

void KSTelephonyManager::_setIsInEmergencyCallbackMode(bool enabled) {
    const KSTriState state = enabled ? 1 : 0;
    if (state != _inEmergencyCallbackMode) {
        KSLogCommon().log(
            "[KSTelephonyManager] _setIsInEmergencyCallbackMode: status changed from %{public}@ to "
            "%{public}@",
            KSStringFromTriState(_inEmergencyCallbackMode), KSStringFromTriState(state));
        _inEmergencyCallbackMode = state;
        NotificationCenter::defaultCenter()->post(std::string(KSEmergencyCallbackModeChangedNotification));
    }
    if (const auto alerts = KSShellServices::current().alerts().alertItemsControllerIfExists()) {
        alerts->setForceAlertsToPendForReason(isInEmergencyCallbackMode(), "isInEmergencyCallbackMode");
    }
}

bool KSTelephonyManager::isInEmergencyCallbackMode() {
    if (_inEmergencyCallbackMode < 0) {
        if (const auto connection = serverConnection()) {
            bool enabled = false;
            const RadlResult result = connection->getEmergencyCallbackMode(enabled);
            if (result.failed()) {
                serverConnectionDidError(result);
            } else {
                _setIsInEmergencyCallbackMode(enabled);
            }
        }
    }
    return _inEmergencyCallbackMode == 1;
}

bool KSTelephonyManager::isTTYEnabled() const {
    const auto server = RadlTelephonyServer::sharedInstance();
    return server->softwareTTY || server->hardwareTTY;
}

std::int32_t KSTelephonyManager::registrationCauseCode() {
    std::int32_t code = 0;
    if (const auto connection = serverConnection()) {
        const RadlResult result = connection->copyRegistrationCauseCode(code);
        if (result.failed()) {
            serverConnectionDidError(result);
            return 0;
        }
    }
    return code;
}
