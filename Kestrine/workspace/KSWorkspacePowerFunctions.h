#pragma once

// The workspace's link to the platform's power management. Main thread only.

// Marks system boot as complete, once; logged to the host's workspace category.
void KSWorkspaceNoteSystemBootComplete();
// NO until KSWorkspaceNoteSystemBootComplete; until then the workspace counts
// as busy and never as idle.
bool KSWorkspaceIsSystemBootComplete();

// Battery usage since the last full charge: awake time ("usage") and standby
// time, counted by two clocks once usage is tracked (from stored values at
// launch, or after a reset). Times are seconds.

// At launch: when the preferences hold a stored usage and standby time, they
// become the current ones, the clocks start and the stored values are cleared.
void KSWorkspaceLoadUsageDefaults();
// Stores the standby time, usage time and partial-charge flag for the next
// start, when there is usage to keep and the standby clock runs.
void KSWorkspaceSaveUsageDefaults();
// Starts the clocks that are not running, once usage is tracked.
void KSWorkspaceStartUsageClocks();
// The usage time, brought up to date.
double KSWorkspaceUsageTime();
double KSWorkspaceStandbyTime();
bool KSWorkspaceIsTrackingUsage();
bool KSWorkspaceHasChargedPartially();
void KSWorkspaceSetHasChargedPartially(bool charged);
