#include "update/KSSetupWorkspaceStateProvider.h"

#include "base/KSShellServices.h"
#include "update/KSResetManager.h"
#include "update/KSSetupManager.h"
#include "update/KSSyncController.h"

#include "welkin/WKSProcessHandle.h"
#include "welkin/WKSystemServiceDelegate.h"

namespace {

std::shared_ptr<KSSetupManager> setupOfTheShell() {
    return KSShellServices::current().update().setupManager();
}

std::shared_ptr<KSSyncController> syncOfTheShellIfMade() {
    return KSShellServices::current().update().syncControllerIfExists();
}

} // namespace

bool KSSetupWorkspaceStateProvider::isInSetupMode() const {
    return setupOfTheShell()->isInSetupMode();
}

bool KSSetupWorkspaceStateProvider::isInSetupModeIfMade() const {
    const auto setup = KSShellServices::current().update().setupManagerIfExists();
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

bool KSSetupWorkspaceStateProvider::iconStateSavesAllowed() const {
    return KSSyncController::iconStateSavesAllowed();
}

bool KSSetupWorkspaceStateProvider::beginDataResetFromOrigin(const WKSDataResetRequest& request,
                                                             const std::shared_ptr<WKSProcessHandle>& origin) {
    // The reset manager logs a refusal with its reason.
    if (!KSResetManager::authenticateClient(origin ? origin->auditToken() : nullptr)) {
        return false;
    }
    // A mode or options the manager does not take begin nothing.
    const auto manager = KSShellServices::current().update().resetManager();
    if (!manager->setModeNew(request.mode) || !manager->setOptions(request.options)) {
        return false;
    }
    manager->setReason(request.reason);
    manager->beginReset();
    return true;
}
