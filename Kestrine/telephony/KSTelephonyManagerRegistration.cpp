// The telephony manager's registration, service and airplane mode.

#include "telephony/KSTelephonyManager.h"

#include "base/KSLog.h"
#include "telephony/KSTelephonyLaunchAlerts.h"

#include "dispatch/DelayedMessages.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/InternalInconsistencyException.h"
#include "telephony/RadlTelephonyServer.h"

namespace {

// Names the delayed call both when updateAirplaneMode schedules it and when _setRegistrationStatus
// cancels it; if the two strings differed, the cancel would miss and a stale update would still
// run.
constexpr std::string_view kUpdateRegistrationNowMessage = "_updateRegistrationNow";
// In seconds. Used for two separate grace periods, one for the registration status and one for the
// cell status, each with its own timer.
constexpr TimeInterval kFakeServiceDuration = 10.0;
constexpr TimeInterval kPretendSearchingDuration = 15.0;

// Posted both when the cell status changes and whenever _setRegistrationStatus runs, so observers
// can receive it without any difference in state.
void postServiceAvailabilityChanged() {
    NotificationCenter::defaultCenter()->post("KSServiceAvailabilityChangedNotification");
}

} // namespace

// The operator name arrives through a completion that holds only a weak pointer, so a fetch that
// outlives the manager does nothing. updateAirplaneMode also brings the registration status in
// line with the cached display status.
void KSTelephonyManager::_updateState() {
    std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
    _fetchOperatorNameWithCompletion([weakSelf](const std::optional<std::string>& name) {
        if (const auto self = weakSelf.lock()) {
            self->setOperatorName(name);
        }
    });
    updateAirplaneMode();
    updateLocale();
    NotificationCenter::defaultCenter()->post("KSTTYChangedNotification");
}

// A notification whose payload is not a dictionary is passed on as null, which makes
// _registrationReport ask the server for the current registration instead.
void KSTelephonyManager::_RegistrationStatusChangedHandler(const Notification& notification) {
    const Value& userInfo = notification.userInfo();
    _registrationReport(userInfo.isDictionary() ? &userInfo : nullptr);
}

// Takes one registration report, refreshes the caches from it and then decides whether the visible
// status follows at once, later or not at all. Gaining service is applied immediately; losing it
// can be held back by the fake service timer or by the pretended search. A null userInfo means the
// report is fetched over the server connection. Main thread only.
void KSTelephonyManager::_registrationReport(const Value* userInfo) {
    KS_ASSERT_MAIN_THREAD();
    _updateLastKnownNetworkCountryCode();
    // Declared outside the block below because userInfo may end up pointing at it for the rest of
    // the method.
    Value copied;
    if (!userInfo) {
        if (const auto connection = serverConnection()) {
            const RadlResult result = connection->copyRegistrationInfo(copied);
            if (result.failed()) {
                serverConnectionDidError(result);
            }
        }
        if (copied.isDictionary()) {
            userInfo = &copied;
        }
    }
    // Reached when there is no connection or the reply is no dictionary. Status, cached values and
    // running timers all stay as they were.
    if (!userInfo) {
        KSLogCommon().log("[KSTelephonyManager] registrationInfo is NULL - failing update");
        return;
    }
    const auto stringEntry = [&](std::string_view key) -> std::optional<std::string> {
        return (*userInfo)[key].asString();
    };
    const auto cellStatus = stringEntry(Radl::KeyRegistrationStatus);
    const auto displayStatus = stringEntry(Radl::KeyDisplayStatus);
    const bool forcedHome =
        (*userInfo)[Radl::KeyForcedHome].isBoolean() && (*userInfo)[Radl::KeyForcedHome].boolValue();
    const bool dueToSIMRemoval = (*userInfo)[Radl::KeyChangeDueToSIMRemoval].isBoolean() &&
                                 (*userInfo)[Radl::KeyChangeDueToSIMRemoval].boolValue();

    const std::int32_t reported = KSRegistrationStatusFromRadlStatus(displayStatus);
    // The caches must be filled before the switch, since _updateRegistrationNow takes its status
    // from the cached display status and not from this report directly.
    _setCachedRadlRegistrationCellStatusDisplayStatusForcedHome(cellStatus, displayStatus, forcedHome);
    // Registered wins from any current status. It also ends a running grace period, so a loss of
    // service that recovers within 10 seconds never shows in _registrationStatus.
    if (reported == KSRegistrationStatusRegistered) {
        _setRegistrationStatus(KSRegistrationStatusRegistered);
        _cancelFakeServiceTimer();
        std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
        _fetchOperatorNameWithCompletion([weakSelf](const std::optional<std::string>& name) {
            if (const auto self = weakSelf.lock()) {
                self->_reallySetOperatorName(name);
            }
        });
        return;
    }
    switch (_registrationStatus) {
    // From Unknown, which is also what turning airplane mode on sets, only Registering or
    // Registered moves the status on; a report of no service is cached but not shown.
    case KSRegistrationStatusUnknown:
        if (reported == KSRegistrationStatusRegistering) {
            _updateRegistrationNow();
        }
        break;
    case KSRegistrationStatusRegistering:
        // During the pretended search a report such as not registered is ignored, and the delayed
        // update settles the status at the end. A real Registering report ends the pretence early:
        // _updateRegistrationNow cancels the delayed call and clears the flag.
        if (_pretendingToSearchFlag) {
            if (reported == KSRegistrationStatusRegistering) {
                _updateRegistrationNow();
            }
            break;
        }
        [[fallthrough]];
    case KSRegistrationStatusNotRegistered:
    case KSRegistrationStatusEmergencyOnly:
        if (reported == KSRegistrationStatusRegistering) {
            _updateRegistrationNow();
        } else {
            _setRegistrationStatus(reported);
        }
        break;
    case KSRegistrationStatusRegistered:
        // A missing SIM is a definite loss, so it shows at once. Any other loss keeps the status
        // at Registered while the fake service timer runs.
        if (dueToSIMRemoval || _simIsNotInsertedAndRequired()) {
            _updateRegistrationNow();
        } else {
            _startFakeServiceIfNecessary();
        }
        break;
    default:
        break;
    }
}

bool KSTelephonyManager::_simIsNotInsertedAndRequired() {
    // Both parts are needed: a device that needs no identification module is not treated as
    // lacking a SIM, whatever SIMStatus returns.
    return needsUserIdentificationModule() && SIMStatus() == std::string(Radl::SIMStatusNotInserted);
}

// Stores the latest raw values and moves the cell status along with them. Only the cell status has
// side effects here; the display status and the forced home flag are just logged and cached, for
// the callers to act on.
void KSTelephonyManager::_setCachedRadlRegistrationCellStatusDisplayStatusForcedHome(
    const std::optional<std::string>& cell, const std::optional<std::string>& display, bool forcedHome) {
    // A cached value that is still empty counts as a change, so the first report is always
    // processed.
    if (!_cachedCellStatus || _cachedCellStatus != cell) {
        KSLogCommon().log("[KSTelephonyManager] cell status changed from %{public}@ to %{public}@",
                          _cachedCellStatus.value_or("(null)"), cell.value_or("(null)"));
        const std::int32_t mapped = KSRegistrationStatusFromRadlStatus(cell);
        if (mapped == KSRegistrationStatusRegistered) {
            _cancelFakeCellServiceTimer();
            _setCellRegistrationStatus(KSRegistrationStatusRegistered);
        } else if (_cellRegistrationStatus == KSRegistrationStatusRegistered) {
            // Losing the cell keeps the cell status at Registered for 10 seconds. A further change
            // in that time, say at second 4, finds the timer set and does not extend it, so the
            // period still ends at second 10.
            if (!_fakeCellServiceTimer) {
                std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
                _fakeCellServiceTimer =
                    RunLoopTimer::withTimeInterval(kFakeServiceDuration, false, [weakSelf](RunLoopTimer&) {
                        if (const auto self = weakSelf.lock()) {
                            self->_stopFakeCellService();
                        }
                    });
                RunLoop::main().addTimerForMode(_fakeCellServiceTimer, RunLoopMode::Default);
            }
        } else {
            _setCellRegistrationStatus(mapped);
        }
        // Updated even while the old cell status is still being shown, because
        // _stopFakeCellService reads this value when the timer fires.
        _cachedCellStatus = cell;
    }
    if (!_cachedDisplayStatus || _cachedDisplayStatus != display) {
        KSLogCommon().log("[KSTelephonyManager] display status changed from %{public}@ to %{public}@",
                          _cachedDisplayStatus.value_or("(null)"), display.value_or("(null)"));
        _cachedDisplayStatus = display;
    }
    // Three states: 0 and 1 are reported values, while a negative one means nothing has been
    // reported yet, which registeredWithoutCellular tests for.
    const KSTriState forced = forcedHome ? 1 : 0;
    if (forced != _cachedRadlRegistrationIsForcedHome) {
        KSLogCommon().log("[KSTelephonyManager] forcedHome status changed from %{public}@ to %{public}@",
                          KSStringFromTriState(_cachedRadlRegistrationIsForcedHome),
                          KSStringFromTriState(forced));
        _cachedRadlRegistrationIsForcedHome = forced;
    }
}

// Unlike _setRegistrationStatus, this stays silent when the status is unchanged.
void KSTelephonyManager::_setCellRegistrationStatus(std::int32_t status) {
    if (status == _cellRegistrationStatus) {
        return;
    }
    KSLogCommon().log("[KSTelephonyManager] cell status changed from %{public}@ to %{public}@",
                      KSStringFromRegistrationStatus(_cellRegistrationStatus),
                      KSStringFromRegistrationStatus(status));
    _cellRegistrationStatus = status;
    postServiceAvailabilityChanged();
}

// The one place that changes _registrationStatus here, together with what depends on it: the
// pretend flag, the fake cell service and the call forwarding indicator. The notification goes out
// even if the status is the same.
void KSTelephonyManager::_setRegistrationStatus(std::int32_t status) {
    // Any explicit status overrides a pending end of the pretended search, so the cancel comes
    // before the comparison and happens for an unchanged status too.
    RunLoop::main().delayedMessages().cancelPreviousPerformRequests(this, kUpdateRegistrationNowMessage,
                                                                    Value());
    if (status != _registrationStatus) {
        KSLogCommon().log("[KSTelephonyManager] registration status changed from %{public}@ to %{public}@",
                          KSStringFromRegistrationStatus(_registrationStatus),
                          KSStringFromRegistrationStatus(status));
        _registrationStatus = status;
        if (status == KSRegistrationStatusRegistering) {
            // Without registration the cell grace period has no purpose, so the cell status drops
            // to its cached value now.
            _stopFakeCellService();
            setCallForwardingIndicator(0);
        } else {
            _pretendingToSearchFlag = false;
            if (status == KSRegistrationStatusRegistered) {
                // The status field is already set at this point, which matters because
                // updateCallForwardingIndicator reads it to decide whether to query the server.
                updateCallForwardingIndicator();
            } else {
                _stopFakeCellService();
                setCallForwardingIndicator(0);
            }
        }
    }
    postServiceAvailabilityChanged();
}

void KSTelephonyManager::_updateRegistrationNow() {
    // With no display status cached, this read first triggers a registration query, so
    // _registrationReport can run inside this call.
    _setRegistrationStatus(KSRegistrationStatusFromRadlStatus(_cachedRadlRegistrationDisplayStatus()));
    // Cleared here as well, since _setRegistrationStatus leaves the flag alone when the status is
    // Registering. Later reports are then no longer held back.
    _pretendingToSearchFlag = false;
}

// Starts the grace period after a loss of service. A timer that is already running is kept, so
// repeated reports do not push the deadline back.
void KSTelephonyManager::_startFakeServiceIfNecessary() {
    if (_fakeServiceTimer || isInAirplaneMode()) {
        return;
    }
    std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
    _fakeServiceTimer =
        RunLoopTimer::withTimeInterval(kFakeServiceDuration, false, [weakSelf](RunLoopTimer&) {
            if (const auto self = weakSelf.lock()) {
                self->_stopFakeService();
            }
        });
    RunLoop::main().addTimerForMode(_fakeServiceTimer, RunLoopMode::Default);
}

void KSTelephonyManager::_stopFakeService() {
    // Drops the timer pointer first: a set pointer means a grace period is running, and a leftover
    // one would block the next _startFakeServiceIfNecessary.
    _cancelFakeServiceTimer();
    _updateRegistrationNow();
    std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
    _fetchOperatorNameWithCompletion([weakSelf](const std::optional<std::string>& name) {
        if (const auto self = weakSelf.lock()) {
            self->_reallySetOperatorName(name);
        }
    });
}

void KSTelephonyManager::_cancelFakeServiceTimer() {
    if (_fakeServiceTimer) {
        _fakeServiceTimer->invalidate();
        _fakeServiceTimer.reset();
    }
}

void KSTelephonyManager::_stopFakeCellService() {
    _cancelFakeCellServiceTimer();
    // Applies whatever was last cached, which may again be Registered; then
    // _setCellRegistrationStatus sees no change and nothing is posted.
    _setCellRegistrationStatus(KSRegistrationStatusFromRadlStatus(_cachedRadlRegistrationCellStatus()));
}

void KSTelephonyManager::_cancelFakeCellServiceTimer() {
    if (_fakeCellServiceTimer) {
        _fakeCellServiceTimer->invalidate();
        _fakeCellServiceTimer.reset();
    }
}

// Queries only when nothing is cached. The result can still be empty if the query brings no
// status, so callers must accept nullopt.
std::optional<std::string> KSTelephonyManager::_cachedRadlRegistrationCellStatus() {
    if (!_cachedCellStatus) {
        KSLogCommon().log(
            "[KSTelephonyManager] _cachedRadlRegistrationCellStatus: querying registrationInfo");
        _registrationReport(nullptr);
    }
    return _cachedCellStatus;
}

std::optional<std::string> KSTelephonyManager::_cachedRadlRegistrationDisplayStatus() {
    if (!_cachedDisplayStatus) {
        KSLogCommon().log(
            "[KSTelephonyManager] _cachedRadlRegistrationDisplayStatus: querying registrationInfo");
        _registrationReport(nullptr);
    }
    return _cachedDisplayStatus;
}

bool KSTelephonyManager::registeredWithoutCellular() {
    if (_cachedRadlRegistrationIsForcedHome < 0) {
        KSLogCommon().log("[KSTelephonyManager] registeredWithoutCellular: querying registrationInfo");
        _registrationReport(nullptr);
    }
    // If the query brought no report the value stays negative, and the answer is false.
    return _cachedRadlRegistrationIsForcedHome == 1;
}

// --- Airplane mode

bool KSTelephonyManager::isInAirplaneMode() {
    if (!_radioPrefs) {
        return RadlRadioPreferences::deviceAirplaneMode();
    }
    _radioPrefs->refresh();
    return _radioPrefs->airplaneMode();
}

void KSTelephonyManager::setIsInAirplaneMode(bool enabled) {
    _radioPrefs->setAirplaneMode(enabled);
    if (enabled) {
        // Going to Unknown also cancels a pending end of the pretended search, which would
        // otherwise set a status again after the radio was switched off.
        _setRegistrationStatus(KSRegistrationStatusUnknown);
    } else {
        setCallForwardingIndicator(2);
    }
}

// The order is visible to observers: the first notification comes before updateAirplaneMode, the
// second after it, and the last once the launch alerts are reset as well.
void KSTelephonyManager::airplaneModeChanged() {
    KS_ASSERT_MAIN_THREAD();
    const auto center = NotificationCenter::defaultCenter();
    center->post(std::string(KSTelephonyManagerWillProcessAirplaneModeChangeNotification));
    updateAirplaneMode();
    center->post(std::string(KSTelephonyManagerAirplaneModeDidChangeNotification));
    // Each application may tell again that it needs the network in airplane mode.
    KSResetLaunchAlertOfEveryApplicationForType(KSLaunchAlertTypeAirplaneMode);
    center->post(std::string(KSTelephonyManagerDidProcessAirplaneModeChangeNotification));
}

// Brings the status in line with the airplane mode setting. With the mode off and no service
// cached, it shows Registering for up to 15 seconds instead of jumping straight to no service.
void KSTelephonyManager::updateAirplaneMode() {
    if (isInAirplaneMode()) {
        // Ends the grace period now instead of leaving up to 10 seconds of pretended service in
        // airplane mode.
        if (_fakeServiceTimer) {
            _stopFakeService();
        }
        setCallForwardingIndicator(0);
        return;
    }
    const std::int32_t cached = KSRegistrationStatusFromRadlStatus(_cachedRadlRegistrationDisplayStatus());
    if (cached != KSRegistrationStatusRegistering && cached != KSRegistrationStatusRegistered) {
        _pretendingToSearchFlag = true;
        _setRegistrationStatus(KSRegistrationStatusRegistering);
        // _setRegistrationStatus clears the pretend flag only for other statuses.
        std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
        // Must come after _setRegistrationStatus, which cancels pending calls of this name and
        // would remove the one scheduled here.
        RunLoop::main().delayedMessages().performAfterDelay(this, std::string(kUpdateRegistrationNowMessage),
                                                            Value(), kPretendSearchingDuration, [weakSelf] {
                                                                if (const auto self = weakSelf.lock()) {
                                                                    self->_updateRegistrationNow();
                                                                }
                                                            });
        return;
    }
    _pretendingToSearchFlag = false;
    const std::int32_t previous = _registrationStatus;
    _setRegistrationStatus(cached);
    // _setRegistrationStatus touches the indicator only when the status changes, so an unchanged
    // status needs its own refresh.
    if (cached == previous) {
        updateCallForwardingIndicator();
    }
}

// --- Call forwarding

void KSTelephonyManager::setCallForwardingIndicator(int indicator) {
    // Keeps the low two bits, so the value is 0 to 3 and 5 becomes 1. The value 3 has no name in
    // the table and is logged as "(3)".
    indicator &= 3;
    if (indicator == _callForwardingIndicator) {
        return;
    }
    _callForwardingIndicator = indicator;
    static constexpr const char* names[] = {"unknown", "active", "inactive"};
    KSLogCommon().log("KSTelephonyManager updated _callForwardingIndicator to %{public}@",
                      indicator < 3 ? std::string(names[indicator]) : "(" + std::to_string(indicator) + ")");
    NotificationCenter::defaultCenter()->post("KSCallForwardingChangedNotification");
}

// Gives 2 when a required SIM is missing, 1 or 2 from the server when registered on a device with
// cellular telephony, and 0 otherwise.
void KSTelephonyManager::updateCallForwardingIndicator() {
    if (_simIsNotInsertedAndRequired()) {
        setCallForwardingIndicator(2);
        return;
    }
    if (_registrationStatus == KSRegistrationStatusRegistered && _hasCellularTelephony) {
        // Stays false if there is no server connection, and the indicator then becomes 2, not 0.
        bool enabled = false;
        if (const auto connection = serverConnection()) {
            const RadlResult result = connection->isUnconditionalCallForwardingEnabled(enabled);
            if (result.failed()) {
                serverConnectionDidError(result);
            }
        }
        setCallForwardingIndicator(enabled ? 1 : 2);
        return;
    }
    setCallForwardingIndicator(0);
}

void KSTelephonyManager::_CallForwardingSettingChanged(const Notification& notification) {
    KSLogCommon().log("(%{public}@) -> %{public}@", notification.name(), notification.userInfo());
    updateCallForwardingIndicator();
}
