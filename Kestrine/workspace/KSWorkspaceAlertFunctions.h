#pragma once

#include <memory>

class KSAlert;

// The main workspace's alert manager's top alert; nullptr before the main
// workspace exists or while no alert is up. Main thread only.
std::shared_ptr<KSAlert> KSWorkspaceActiveAlert();
