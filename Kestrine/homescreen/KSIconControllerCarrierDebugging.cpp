#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"

#include "alerts/KSAlertItemsController.h"
#include "applications/KSPlatformController.h"
#include "icons/KSIconStrings.h"
#include "testing/KSCarrierDebuggingAlert.h"

#include "deviceinfo/DeviceInfo.h"
#include "deviceinfo/DiagnosticConfiguration.h"

namespace {

constexpr std::string_view kCanForceDebuggingInfoCapability = "KSCanForceDebuggingInfo";

} // namespace

void KSIconController::showCarrierDebuggingAlertIfNeeded() {
    const auto alertItems = KSShellServices::current().alerts().alertItemsController();
    // One already waiting to show is enough.
    if (KSCarrierDebuggingAlert::haveShownAlert() || alertItems->hasAlertOfClass<KSCarrierDebuggingAlert>()) {
        return;
    }
    if (DeviceInfo::capabilityAnswer(kCanForceDebuggingInfoCapability).boolValue()) {
        alertItems->activateAlertItem(std::make_shared<KSCarrierDebuggingAlert>(
            KSIconLocalizedStringFromTable("CARRIER_DEBUGGING_TITLE", KSIconStringTable),
            KSIconLocalizedStringFromTable("CARRIER_DEBUGGING_BODY", KSIconStringTable)));
    } else if (KSShellServices::current().applications().platformController()->isInternalInstall()) {
        DiagnosticConfiguration::sharedInstance()->setInternalDebuggingEnabled(true);
        KSCarrierDebuggingAlert::noteAlertShownForCurrentBuild();
    }
}
