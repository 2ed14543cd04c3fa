#pragma once

// Registers what the workspace asks of the in-call alerts and tells the status bar
// (KSWorkspaceInCallAlerts, KSWorkspaceStatusBarUpdating); part of
// KSInstallShellHosts. Main thread only.
void KSInstallWorkspaceHosts();
