#include "testing/KSCarrierDebuggingAlert.h"

#include "applications/KSPlatformController.h"
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"

#include "kestrinefoundation/KSMiscellaneousDefaults.h"

namespace {

// None while the device does not say.
std::optional<std::string> systemBuildVersion() {
    return KSShellServices::current().applications().platformController()->systemBuildVersion();
}

} // namespace

bool KSCarrierDebuggingAlert::haveShownAlert() {
    const auto shown =
        KSShellServices::current().base().localDefaults()->miscellaneousDefaults()->carrierDebuggingAlertVersion();
    return shown && shown == systemBuildVersion();
}

void KSCarrierDebuggingAlert::noteAlertShownForCurrentBuild() {
    KSShellServices::current().base().localDefaults()->miscellaneousDefaults()->setCarrierDebuggingAlertVersion(
        systemBuildVersion());
}

void KSCarrierDebuggingAlert::didActivate() {
    KSDismissOnlyAlertItem::didActivate();
    noteAlertShownForCurrentBuild();
}
