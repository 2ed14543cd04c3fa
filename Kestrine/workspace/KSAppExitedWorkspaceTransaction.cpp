#include "workspace/KSAppExitedWorkspaceTransaction.h"

void KSAppExitedWorkspaceTransaction::_begin() {
    KSToAppsWorkspaceTransaction::_begin();
    activateApplications();
}
