#include "testing/KSCarrierDebuggingAlert.h"

#include "applications/KSPlatformController.h"
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"

#include "kestrinefoundation/KSMiscellaneousDefaults.h"

namespace {

// None while the device does not say.
std::optional<std::string> systemBuildVersion() {
    return KSShellServices::current().platformController()->systemBuildVersion();
}

} // namespace

bool KSCarrierDebuggingAlert::haveShownAlert() {
    const auto shown =
        KSShellServices::current().localDefaults()->miscellaneousDefaults()->carrierDebuggingAlertVersion();
    return shown && shown == systemBuildVersion();
}

void KSCarrierDebuggingAlert::noteAlertShownForCurrentBuild() {
    KSShellServices::current().localDefaults()->miscellaneousDefaults()->setCarrierDebuggingAlertVersion(
        systemBuildVersion());
}

void KSCarrierDebuggingAlert::didActivate() {
    KSDismissOnlyAlertItem::didActivate();
    noteAlertShownForCurrentBuild();
}
