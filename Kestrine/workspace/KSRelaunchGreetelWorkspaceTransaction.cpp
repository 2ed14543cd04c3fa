/*
 * Shows the setup logo before the inherited `_begin`, because that call may activate the
 * application straight away.
 */
#include "workspace/KSRelaunchGreetelWorkspaceTransaction.h"

#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSSetupStateProvider.h"

void KSRelaunchGreetelWorkspaceTransaction::_begin() {
    KSShellServices::current().workspace().mainWorkspace()->providers().setup->showSetupLogoForSetupLaunch();
    KSRelaunchAppWorkspaceTransaction::_begin();
}
