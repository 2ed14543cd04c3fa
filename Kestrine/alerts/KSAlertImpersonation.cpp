/*
 * Clears an application's car-workspace record of an alert once that alert's dismissal has been
 * requested.
 */
#include "alerts/KSAlertImpersonation.h"

#include "alerts/KSAlert.h"
#include "applications/KSApplicationAlertImpersonation.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"

void KSAlertRemoveFromImpersonatedAppIfNecessary(const std::shared_ptr<KSAlert>& alert) {
    // A null alert gives no identifier, so the dismissal check after it does not dereference null.
    const auto impersonated = alert ? alert->_impersonatesApplicationWithBundleID() : std::nullopt;
    if (!impersonated || !alert->_requestedDismissal())
        return;
    const auto application =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(*impersonated);
    // The record is cleared only if it still names this alert; another alert recorded since stays
    // in place.
    if (application && KSApplicationAlertImpersonatorForWorkspaceType(*application, kKSWorkspaceTypeCorvid) == alert)
        KSApplicationSetAlertImpersonatorForWorkspaceType(*application, nullptr, kKSWorkspaceTypeCorvid);
}
