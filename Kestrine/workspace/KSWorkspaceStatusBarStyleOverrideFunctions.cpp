#include "workspace/KSWorkspaceStatusBarStyleOverrideFunctions.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationInfo.h"
#include "base/KSShellServices.h"
#include "icons/KSModelsHost.h"
#include "workspace/KSFullScreenAlert.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "toolkit/TKStatusBar.h"

std::uint32_t KSWorkspaceStatusBarStyleOverridesToCancel() {
    if (const auto alert = KSWorkspaceActiveAlert()) {
        return static_cast<std::uint32_t>(alert->statusBarStyleOverridesToCancel());
    }
    return KSWorkspaceStatusBarStyleOverridesToCancelIgnoringAlerts();
}

std::uint32_t KSWorkspaceStatusBarStyleOverridesToCancelIgnoringAlerts() {
    if (KSWorkspaceMainDisplayHasForegroundApplications()) {
        return 0;
    }
    const auto& models = KSShellServices::current().icons().modelsHost();
    const auto recording = models ? models->nowRecordingApplication() : nullptr;
    if (recording && recording->info() && !recording->info()->supportsBackgroundMode("audio")) {
        return TKStatusBar::kStyleOverrideRecording;
    }
    return 0;
}
