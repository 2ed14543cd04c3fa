#include "workspace/KSWorkspaceAlertFunctions.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "workspace/KSMainWorkspace.h"

#include "dispatch/DispatchQueue.h"

std::shared_ptr<KSAlert> KSWorkspaceActiveAlert() {
    KS_ASSERT_MAIN_THREAD();
    const auto workspace = KSMainWorkspace::sharedInstanceIfExists();
    return workspace ? workspace->alertManager()->activeAlert() : nullptr;
}
