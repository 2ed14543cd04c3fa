#include "testing/KSCarrierDebuggingAlert.h"

#include "base/KSDefaults.h"

#include "deviceinfo/DeviceInfo.h"
#include "kestrinefoundation/KSMiscellaneousDefaults.h"

namespace {

// None while the device does not say.
std::optional<std::string> systemBuildVersion() {
    std::string build = DeviceInfo::current()->buildVersion();
    return build.empty() ? std::nullopt : std::optional(std::move(build));
}

} // namespace

bool KSCarrierDebuggingAlert::haveShownAlert() {
    const auto shown = KSDefaults::localDefaults()->miscellaneousDefaults()->carrierDebuggingAlertVersion();
    return shown && shown == systemBuildVersion();
}

void KSCarrierDebuggingAlert::noteAlertShownForCurrentBuild() {
    KSDefaults::localDefaults()->miscellaneousDefaults()->setCarrierDebuggingAlertVersion(systemBuildVersion());
}

void KSCarrierDebuggingAlert::didActivate() {
    KSDismissOnlyAlertItem::didActivate();
    noteAlertShownForCurrentBuild();
}
