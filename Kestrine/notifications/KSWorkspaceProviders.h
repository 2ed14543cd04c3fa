#pragma once

#include "workspace/KSMainWorkspace.h"

// What the features give the main workspace as it is made: each provider the
// workspace asks of an area above it. The shell's locator makes the
// workspace with them (KSShellServices::mainWorkspace, defined beside this);
// the car screen's provider, made over the workspace, comes when the shell
// starts it. The workspace is made lazily, inside the features' library, which
// links with every symbol resolved: its maker is here, not in the root. Main
// thread only.
KSMainWorkspace::Providers KSMakeWorkspaceProviders();
