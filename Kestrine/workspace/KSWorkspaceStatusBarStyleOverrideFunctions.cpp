#include "workspace/KSWorkspaceStatusBarStyleOverrideFunctions.h"

#include "alerts/KSAlert.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationInfo.h"
#include "core/Kestrine.h"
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
    const auto app = KSApp();
    const auto recording = app ? app->nowRecordingApp() : nullptr;
    if (recording && recording->info() && !recording->info()->supportsBackgroundMode("audio")) {
        return TKStatusBar::kStyleOverrideRecording;
    }
    return 0;
}
