#include "workspace/KSRelaunchGreetelWorkspaceTransaction.h"

#include "update/KSSetupManager.h"

void KSRelaunchGreetelWorkspaceTransaction::_begin() {
    KSSetupManager::sharedInstance()->showSetupLogoForSetupLaunch();
    KSRelaunchAppWorkspaceTransaction::_begin();
}
