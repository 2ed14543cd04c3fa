#include "alerts/KSLowPowerAlertItem.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSWirelessSyncState.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "homescreen/KSUIController.h"
#include "icons/KSIconStrings.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSShellStateHost.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "analytics/AnalyticsCounters.h"
#include "audio/SystemSoundServices.h"
#include "deviceinfo/DeviceInfo.h"
#include "foundation/Date.h"
#include "foundation/LogFormat.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/UUID.h"
#include "kestrinefoundation/KSPowerDefaults.h"
#include "power/DiagnosticReports.h"
#include "power/PowerAssertions.h"
#include "power/PowerSaving.h"
#include "power/PowerSource.h"
#include "sillwork/SWDateFormatterCache.h"
#include "sillwork/SWFormattedTime.h"
#include "sillwork/SWProcessTable.h"
#include "toolkit/TKStatusBar.h"

#include <cstdio>
#include <sstream>

namespace {

// The battery as the policy last saw it: its level and band (2: above both
// thresholds, 1: above the lower one, 0: at or below it).
struct BatteryState {
    std::uint32_t level = 100;
    std::uint32_t band = 2;
};

// Kept for the process, and dropped with the singletons between tests.
BatteryState& batteryState() {
    static BatteryState state;
    static bool registered = false;
    if (!registered) {
        registered = true;
        SingletonRegistry::registerReset([] {
            state = BatteryState{};
            registered = false;
        });
    }
    return state;
}

bool isCharging() {
    return PowerSource::current()->state().charging;
}

bool deviceCan(const char* capability) {
    return DeviceInfo::capabilityAnswer(capability).boolValue();
}

bool inCall() {
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    return telephony && telephony->inCall();
}

// The sentence a running sync adds to the message: its key names the kind
// of sync, and the wireless network as the device calls it.
std::string syncSentenceKey(const KSWirelessSyncState& sync) {
    const std::string network = deviceCan("wapi") ? "WLAN" : "WIFI";
    if (sync.isAutoSyncing()) {
        return "AUTO_" + network + "_SYNC_LOW_POWER";
    }
    if (sync.isWirelessSyncing()) {
        return network + "_SYNC_LOW_POWER";
    }
    return "SYNC_LOW_POWER";
}

std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// One line per power assertion of every process; empty when none is held.
std::string powerAssertionLines() {
    std::ostringstream lines;
    const auto processes = SWProcessTable::sharedInstance();
    for (const auto& [pid, assertions] : PowerAssertions::sharedInstance()->assertionsByProcess()) {
        const auto process = processes->processForPID(pid);
        const std::string processName = process ? process->processName : "<unknown process>";
        for (const Value& assertion : assertions) {
            const Value& name = assertion["AssertName"];
            const Value& started = assertion["AssertStartWhen"];
            const std::string held =
                started.isDate()
                    ? ", held for " + SWFormattedTimeFromSeconds(Date::now().timeIntervalSinceDate(started.dateValue()))
                    : std::string();
            lines << processName << ": " << (name.isString() ? name.stringValue() : std::string("Unnamed")) << "\t"
                  << LogFormat::format("%@ == %ld%@", {assertion["AssertType"].stringValue(""),
                                                      assertion["AssertLevel"].integerValue(), held})
                  << "\n";
        }
    }
    return lines.str();
}

std::string sleepWakeHistoryText() {
    const Value history = KSWorkspaceCopySleepWakeHistory();
    if (!history.isArray()) {
        return {};
    }
    std::string text = "Recent Sleeps and Wakes\n";
    for (const Value& entry : history.arrayValue()) {
        if (entry["type"].isString()) {
            text += entry["type"].stringValue();
        }
        text += " ";
        if (entry["time"].isDate()) {
            text += SWDateFormatterCache::sharedInstance()->formatDateAsLongYMDHMSZWithDate(entry["time"].dateValue());
        }
        text += "\n";
        if (entry["reason"].isString()) {
            text += entry["reason"].stringValue() + "\n";
        }
    }
    return text + "\n";
}

} // namespace

KSLowPowerAlertItem::KSLowPowerAlertItem() {
    setAllowInSetup(true);
    setAllowInCar(true);
    setAllowMessageInCar(false);
}

KSLowPowerAlertItem::KSLowPowerAlertItem(std::uint32_t level) : KSLowPowerAlertItem() {
    _talkLevel = level;
}

std::uint32_t KSLowPowerAlertItem::lowerThreshold() {
    return TKStatusBar::kLowBatteryLevel / 2;
}

std::uint32_t KSLowPowerAlertItem::upperThreshold() {
    return TKStatusBar::kLowBatteryLevel;
}

std::uint32_t KSLowPowerAlertItem::_thresholdForLevel(std::uint32_t level) {
    if (level > upperThreshold()) {
        return 2;
    }
    return level > lowerThreshold() ? 1 : 0;
}

bool KSLowPowerAlertItem::_shouldIgnoreChangeToBatteryLevel(std::uint32_t level) {
    const std::uint32_t last = batteryState().level;
    if (isCharging() && level < last) {
        return last - level <= 2;
    }
    const auto controller = KSShellServices::current().homeScreen().uiControllerIfExists();
    if (controller && controller->supportsDetailedBatteryCapacity()) {
        return false;
    }
    return (level > last ? level - last : last - level) < 2;
}

void KSLowPowerAlertItem::setBatteryLevel(std::uint32_t level) {
    if (_shouldIgnoreChangeToBatteryLevel(level)) {
        return;
    }
    BatteryState& state = batteryState();
    const std::uint32_t band = _thresholdForLevel(level);
    if (band != state.band) {
        const auto alertItems = KSShellServices::current().alerts().alertItemsController();
        alertItems->deactivateAlertItemsOfClass<KSLowPowerAlertItem>(KSAlertItemDeactivateReason::Normal);
        const bool hidden = KSShellServices::current().base().localDefaults()->powerDefaults()->hideLowPowerAlerts();
        const bool fellLower = band < state.band;
        if (fellLower && !hidden && !(state.level == 100 && isCharging())) {
            alertItems->activateAlertItem(
                std::make_shared<KSLowPowerAlertItem>(band == 0 ? lowerThreshold() : upperThreshold()));
            const bool regionWantsSound = deviceCan(kLowBatterySoundRegionCapability);
            if (regionWantsSound || (band == 0 && inCall())) {
                SystemSoundServices::sharedInstance()->playSystemSoundWithBehaviorAndVibrationPattern(
                    kLowBatterySoundID, 0, Value());
            }
            const auto sync = KSShellServices::current().alerts().wirelessSyncStateIfExists();
            if (sync && sync->isSyncing()) {
                sync->gotLowBatteryWarning();
            }
        }
    }
    state.level = level;
    state.band = band;
}

std::string KSLowPowerAlertItem::alertTitle() const {
    return KSIconLocalizedString("LOW_BATT_TITLE");
}

std::string KSLowPowerAlertItem::alertMessage() const {
    std::string message = LogFormat::format(KSIconLocalizedString("LOW_BATT_MSG_LEVEL"),
                                            {KSShellFormattedPercentStringForNumber(_talkLevel / 100.0)});
    const auto sync = KSShellServices::current().alerts().wirelessSyncStateIfExists();
    if (sync && sync->isSyncing()) {
        message += LogFormat::format(". %@", {KSIconLocalizedString(syncSentenceKey(*sync))});
    }
    return message;
}

void KSLowPowerAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    if (locked) {
        return;
    }
    const std::weak_ptr<KSLowPowerAlertItem> weakSelf = sharedFromThis<KSLowPowerAlertItem>();
    const bool offersLowPowerMode =
        deviceCan(kLowPowerModeCapability) && PowerSaving::sharedInstance()->powerMode() == PowerSaving::kNormalMode;
    if (offersLowPowerMode) {
        alertController()->addAction(std::make_shared<TKAlertAction>(
            KSIconLocalizedString("ENABLE_LOW_POWER"), TKAlertActionStyle::Default, [weakSelf](TKAlertAction&) {
                AnalyticsAddValueForScalarKey(kLowPowerModeActionKey, 1);
                if (const auto self = weakSelf.lock()) {
                    _enableLowPowerMode();
                    self->deactivateForButton();
                }
            }));
    }
    alertController()->addAction(std::make_shared<TKAlertAction>(
        KSIconLocalizedString("CLOSE"), offersLowPowerMode ? TKAlertActionStyle::Cancel : TKAlertActionStyle::Default,
        [weakSelf, offersLowPowerMode](TKAlertAction&) {
            if (offersLowPowerMode) {
                AnalyticsAddValueForScalarKey(kCloseActionKey, 1);
            }
            if (const auto self = weakSelf.lock()) {
                self->deactivateForButton();
            }
        }));
}

void KSLowPowerAlertItem::_enableLowPowerMode() {
    if (const auto error = PowerSaving::sharedInstance()->setPowerMode(PowerSaving::kLowPowerMode)) {
        KSLogCommon().error("KSLowPowerAlertItem: Unable to enable low power mode: %{public}@", *error);
    }
}

std::string KSLowPowerAlertItem::systemVersionDescription() {
    const auto part = [](const std::string& text) { return text.empty() ? std::string("???") : text; };
    const std::shared_ptr<DeviceInfo> device = DeviceInfo::current();
    return LogFormat::format("%@ %@ (%@)", {part(device->answerForCapability("ProductName").stringValue("")),
                                           part(device->answerForCapability("ProductVersion").stringValue("")),
                                           part(device->buildVersion())});
}

void KSLowPowerAlertItem::saveLowBatteryLogWithCapacityVoltage(int capacity, int voltage) {
    const std::string assertions = powerAssertionLines();
    if (assertions.empty()) {
        return;
    }
    const Value deviceID = DeviceInfo::capabilityAnswer("InverseDeviceID");
    const std::string version = systemVersionDescription();
    std::string text = LogFormat::format(
        "Incident Identifier: %@\nFaultrecorder Key:   %@\nDate:                %@\nOS Version:          %@\n\n",
        {UUID().UUIDString(), deviceID.isString() ? deviceID.stringValue() : std::string(),
         SWDateFormatterCache::sharedInstance()->formatDateAsLongYMDHMSZWithDate(Date::now()), version});
    text += assertions + "\n";
    text += sleepWakeHistoryText();
    const std::string hardwareModel = DeviceInfo::capabilityAnswer("hw.model").stringValue("").substr(0, 256);
    const double usage = KSWorkspaceUsageTime();
    const double standby = KSWorkspaceStandbyTime();
    text += LogFormat::format(
        "Hardware Model: %s\nAwake Time: %@ (%d)\nStandby Time: %@ (%d)\nPartial Charge: %@\nCapacity: %d\n"
        "Voltage: %d mV\n",
        {hardwareModel, SWFormattedTimeFromSeconds(usage), static_cast<std::int64_t>(usage),
         SWFormattedTimeFromSeconds(standby), static_cast<std::int64_t>(standby),
         std::string(KSWorkspaceHasChargedPartially() ? "1" : "0"), std::int64_t{capacity}, std::int64_t{voltage}});
    std::string contents = "{\"os_version\":" + jsonString(version) + ",\"bug_type\":\"120\"}\n" + text;
    if (!DiagnosticReports::sharedInstance()->writeProblemLog(DiagnosticReports::ProblemType::LowBattery,
                                                             kLowBatteryLogName, std::move(contents))) {
        KSLogCommon().error("Failed to write the problem log %{public}@", std::string(kLowBatteryLogName));
    }
}
