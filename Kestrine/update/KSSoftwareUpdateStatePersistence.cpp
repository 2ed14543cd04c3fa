#include "update/KSSoftwareUpdateStatePersistence.h"

#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"

#include "foundation/Value.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSSoftwareUpdateDefaults.h"

namespace {

constexpr const char* kAlertFlowKey = "KSSoftwareUpdateAlertFlow";
constexpr const char* kRepopDateKey = "KSSoftwareUpdateAlertRepopDate";
constexpr const char* kRepopStrategyKey = "KSSoftwareUpdateAlertRepopStrategy";
constexpr const char* kQueuedRemotelyKey = "KSSoftwareUpdateDownloadWasQueuedRemotely";
constexpr const char* kRemindMeLaterCountKey = "KSSoftwareUpdateStateAlertRemindMeLaterCount";

constexpr std::uint64_t kLastAlertFlow = static_cast<std::uint64_t>(KSSoftwareUpdateInstallAlertFlow::InstallWithoutCountdown);

// A stored unsigned number; a negative or non-integer value is not one.
std::optional<std::uint64_t> unsignedNumber(const Value& value) {
    if (!value.isInteger()) {
        return std::nullopt;
    }
    if (value.isUnsignedInteger()) {
        return value.unsignedIntegerValue();
    }
    const std::int64_t signedValue = value.integerValue();
    if (signedValue < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(signedValue);
}

} // namespace

KSSoftwareUpdateStatePersistence::KSSoftwareUpdateStatePersistence() { _load(); }

void KSSoftwareUpdateStatePersistence::setNextAlertRepopStrategyWithNextAlertDate(KSSoftwareUpdateRepopStrategy strategy,
                                                                 std::optional<Date> nextAlertDate) {
    _nextAlertRepopStrategy = strategy;
    _nextAlertScheduledDate = nextAlertDate;
}

void KSSoftwareUpdateStatePersistence::_load() {
    const Value state =
        KSShellServices::current().base().localDefaults()->softwareUpdateDefaults()->softwareUpdateState();
    if (std::optional<std::uint64_t> flow = unsignedNumber(state[kAlertFlowKey])) {
        _alertFlow = *flow > kLastAlertFlow ? KSSoftwareUpdateInstallAlertFlow::None
                                            : static_cast<KSSoftwareUpdateInstallAlertFlow>(*flow);
    }
    const Value& date = state[kRepopDateKey];
    const std::optional<std::uint64_t> strategy = unsignedNumber(state[kRepopStrategyKey]);
    if (date.isDate() && strategy && *strategy != 0) {
        _nextAlertScheduledDate = date.dateValue();
        _nextAlertRepopStrategy = static_cast<KSSoftwareUpdateRepopStrategy>(*strategy);
    }
    if (state[kQueuedRemotelyKey].isBoolean()) {
        _downloadWasQueuedRemotely = state[kQueuedRemotelyKey].boolValue();
    }
    if (state[kRemindMeLaterCountKey].isInteger()) {
        _remindMeLaterCount = state[kRemindMeLaterCountKey].integerValue();
    }
}

void KSSoftwareUpdateStatePersistence::save() {
    Value state = Value(Value::Dictionary{});
    state.set(kAlertFlowKey, Value(static_cast<std::uint64_t>(_alertFlow)));
    if (_nextAlertScheduledDate && _nextAlertRepopStrategy != KSSoftwareUpdateRepopStrategy::None) {
        state.set(kRepopDateKey, Value(*_nextAlertScheduledDate));
        state.set(kRepopStrategyKey, Value(static_cast<std::uint64_t>(_nextAlertRepopStrategy)));
    }
    state.set(kQueuedRemotelyKey, Value(_downloadWasQueuedRemotely));
    state.set(kRemindMeLaterCountKey, Value(_remindMeLaterCount));
    KSShellServices::current().base().localDefaults()->softwareUpdateDefaults()->setSoftwareUpdateState(state);
    KSLogSoftwareUpdate().info("[Persistence] Saved persistence state.");
}

std::string KSSoftwareUpdateStatePersistence::description() const {
    std::string text = "<KSSoftwareUpdateStatePersistence";
    if (_nextAlertScheduledDate) {
        text += " NextAlertDate: " + _nextAlertScheduledDate->description() + ";";
    }
    text += " NextAlertRepopStrategy: " + KSSoftwareUpdateRepopStrategyName(_nextAlertRepopStrategy).value_or("(null)") +
            "; AlertFlow: " + KSSoftwareUpdateAlertFlowName(_alertFlow) +
            "; DownloadWasQueuedRemotely: " + (_downloadWasQueuedRemotely ? "YES" : "NO") +
            "; RemindMeLaterCount: " + std::to_string(_remindMeLaterCount) + ">";
    return text;
}
