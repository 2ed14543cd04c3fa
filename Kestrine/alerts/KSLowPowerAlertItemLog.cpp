/*
 * Builds the low-battery problem log as one text and hands it to the diagnostic report writer. The
 * power assertions are gathered first, because finding none ends the work before anything else is
 * queried. The sections then follow in a fixed order, with small helpers rendering the parts that
 * come from the workspace and the platform, and a one-line JSON header goes in front.
 */
#include "alerts/KSLowPowerAlertItem.h"

#include "applications/KSPlatformController.h"
#include "backlight/KSPowerAssertionContext.h"
#include "base/KSLog.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "deviceinfo/DeviceInfo.h"
#include "deviceinfo/DiagnosticReports.h"
#include "foundation/Date.h"
#include "foundation/UUID.h"
#include "sillwork/SWDateFormatterCache.h"
#include "sillwork/SWFormattedTime.h"

#include <fmt/format.h>

#include <cmath>

namespace {

constexpr std::string_view kLowBatteryLogName = "LowBatteryLog";
constexpr std::string_view kLowBatteryBugType = "120";
// The system's model string is read into a buffer of this size.
constexpr std::size_t kHardwareModelLimit = 256;

// `text` as a string of JSON.
std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            quoted += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string sleepsAndWakes() {
    const Value history = KSWorkspaceCopySleepWakeHistory();
    // Without a history array the whole section is dropped, title included; an empty array still
    // gives the title.
    if (!history.isArray()) {
        return {};
    }
    std::string text = "Recent Sleeps and Wakes\n";
    for (const Value& entry : history.arrayValue()) {
        // A field that is not a string is left blank, while the space and the line end stay.
        if (entry["type"].isString()) {
            text += entry["type"].stringValue();
        }
        text += " ";
        if (entry["time"].isString()) {
            text += entry["time"].stringValue();
        }
        text += "\n";
        if (entry["reason"].isString()) {
            text += entry["reason"].stringValue() + "\n";
        }
    }
    return text + "\n";
}

std::string hardwareModel() {
    const auto platform = KSPlatformController::sharedInstance();
    std::string model = platform->hardwareModel().value_or("");
    // Keeps at most 255 characters: a model of 300 is cut to 255, one of 255 passes unchanged.
    if (model.size() >= kHardwareModelLimit) {
        model.resize(kHardwareModelLimit - 1);
    }
    return model;
}

std::string timeWithSeconds(double seconds) {
    // The bracketed number is rounded down, so 75.9 seconds ends in "(75)".
    return fmt::format("{} ({})", SWFormattedTimeFromSeconds(seconds), static_cast<int>(std::floor(seconds)));
}

} // namespace

void KSLowPowerAlertItem::saveLowBatteryLogWithCapacityVoltage(int capacity, int voltage) {
    std::string assertions;
    KSPowerAssertionsCollect([&assertions](const std::string& processName,
                                           const std::optional<std::string>& assertionName,
                                           const std::string& description) {
        assertions += processName + ": " + assertionName.value_or("Unnamed") + "\t" + description + "\n";
    });
    // This test relies on the callback having run for the assertions before the collect call
    // returns.
    if (assertions.empty()) {
        return;
    }
    const Value deviceKey = DeviceInfo::capabilityAnswer("InverseDeviceID");
    const std::string version = DiagnosticReports::systemVersionDescription();
    std::string text = fmt::format(
        "Incident Identifier: {}\nFaultrecorder Key:   {}\nDate:                {}\nOS Version:          {}\n\n",
        UUID().UUIDString(), deviceKey.isString() ? deviceKey.stringValue() : std::string(),
        SWDateFormatterCache::sharedInstance()->formatDateAsLongYMDHMSZWithDate(Date::now()), version);
    text += assertions + "\n";
    text += sleepsAndWakes();
    text += fmt::format("Hardware Model: {}\nAwake Time: {}\nStandby Time: {}\nPartial Charge: {}\nCapacity: {}\n"
                        "Voltage: {} mV\n",
                        hardwareModel(), timeWithSeconds(KSWorkspaceUsageTime()),
                        timeWithSeconds(KSWorkspaceStandbyTime()), KSWorkspaceHasChargedPartially() ? "1" : "0",
                        capacity, voltage);
    const std::string header =
        fmt::format("{{\"os_version\":{},\"bug_type\":{}}}\n", jsonString(version), jsonString(kLowBatteryBugType));
    const auto result = DiagnosticReports::writeProblemLog(kLowBatteryLogName, header + text);
    if (result.error) {
        KSLogCommon().error("Failed to write %{public}@: %{public}@", std::string(kLowBatteryLogName), *result.error);
    }
}
