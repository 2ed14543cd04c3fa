#pragma once

// The workspace's link to the platform's power management. Main thread only.

// Marks system boot as complete, once; logged to the host's workspace category.
void KSWorkspaceNoteSystemBootComplete();
// NO until KSWorkspaceNoteSystemBootComplete; until then the workspace counts
// as busy and never as idle.
bool KSWorkspaceIsSystemBootComplete();
