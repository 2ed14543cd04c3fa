#include "workspace/KSRelaunchGreetelWorkspaceTransaction.h"

#include "base/KSShellServices.h"
#include "update/KSSetupManager.h"

void KSRelaunchGreetelWorkspaceTransaction::_begin() {
    KSShellServices::current().setupManager()->showSetupLogoForSetupLaunch();
    KSRelaunchAppWorkspaceTransaction::_begin();
}
