#include "testing/KSCarrierDebuggingAlert.h"

#include "applications/KSPlatformController.h"
#include "base/KSDefaults.h"

#include "kestrinefoundation/KSMiscellaneousDefaults.h"

namespace {

// None while the device does not say.
std::optional<std::string> systemBuildVersion() {
    return KSPlatformController::sharedInstance()->systemBuildVersion();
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
