#pragma once

// Registers what the workspace asks of the in-call alerts and the switcher
// and tells the status bar (KSWorkspaceInCallAlerts,
// KSSwitcherTransitionAnimations, KSWorkspaceStatusBarUpdating); part of
// KSInstallShellHosts. Main thread only.
void KSInstallWorkspaceHosts();
