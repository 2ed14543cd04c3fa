#pragma once

#include "workspace/KSLauncher.h"

// The main workspace's launcher: an intent becomes one activation request
// of the main display, which carries it. A launch from an icon is taken only
// while the workspace is idle with the home screen in front; this is the one
// place that asks.
class KSWorkspaceLauncher final : public KSLauncher {
public:
    bool launch(const std::shared_ptr<const KSLaunchIntent>& intent) override;
};
