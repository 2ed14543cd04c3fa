#pragma once

#include "base/KSShellServices.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSWorkspaceStatusBarUpdating.h"

#include <memory>

// The hosts of the workspace as the alerts reach them, once the shell has
// registered them; none before.

// The shell's interface orientation.
inline const std::shared_ptr<KSInterfaceOrientationHost>& KSAlertOrientationHost() {
    return KSShellServices::current().workspace().interfaceOrientationHost();
}

// The status bar's time item.
inline const std::shared_ptr<KSWorkspaceStatusBarUpdating>& KSAlertStatusBarUpdating() {
    return KSShellServices::current().workspace().workspaceStatusBarUpdating();
}
