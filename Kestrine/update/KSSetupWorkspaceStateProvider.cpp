#include "update/KSSetupWorkspaceStateProvider.h"

#include "base/KSShellServices.h"
#include "update/KSSetupManager.h"
#include "update/KSSyncController.h"

namespace {

std::shared_ptr<KSSetupManager> setupOfTheShell() {
    return KSShellServices::current().setupManager();
}

std::shared_ptr<KSSyncController> syncOfTheShellIfMade() {
    return KSShellServices::current().syncControllerIfExists();
}

} // namespace

bool KSSetupWorkspaceStateProvider::isInSetupMode() const {
    return setupOfTheShell()->isInSetupMode();
}

bool KSSetupWorkspaceStateProvider::isInSetupModeIfMade() const {
    const auto setup = KSShellServices::current().setupManagerIfExists();
    return setup && setup->isInSetupMode();
}

void KSSetupWorkspaceStateProvider::updateInSetupMode() {
    setupOfTheShell()->updateInSetupMode();
}

void KSSetupWorkspaceStateProvider::showSetupLogoForSetupLaunch() {
    setupOfTheShell()->showSetupLogoForSetupLaunch();
}

bool KSSetupWorkspaceStateProvider::isSyncRestoringOrResetting() const {
    const auto sync = syncOfTheShellIfMade();
    return sync && (sync->isRestoring() || sync->isResetting());
}

bool KSSetupWorkspaceStateProvider::isSyncInUse() const {
    const auto sync = syncOfTheShellIfMade();
    return sync && sync->isInUse();
}
