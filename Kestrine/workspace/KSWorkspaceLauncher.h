#pragma once

#include "workspace/KSLauncher.h"

#include <cstdint>
#include <memory>

class KSMainWorkspace;
class KSMainWorkspaceTransitionRequest;

// The main workspace's launcher: an intent becomes one activation request
// of the main display, which carries it. What the request says of where the
// launch comes from follows the intent's source. A launch from an icon is
// taken only while the workspace is idle with the home screen in front; this
// is the one place that asks.
class KSWorkspaceLauncher final : public KSLauncher {
public:
    // Made by the workspace it launches into, which outlives it.
    explicit KSWorkspaceLauncher(KSMainWorkspace& workspace) : _workspace(workspace) {}
    KSWorkspaceLauncher(const KSWorkspaceLauncher&) = delete;
    KSWorkspaceLauncher& operator=(const KSWorkspaceLauncher&) = delete;

    bool launch(const std::shared_ptr<const KSLaunchIntent>& intent, Result result = nullptr) override;

    // The request a launch becomes, with the workspace's request options,
    // for a road that hands it to a transaction of its own instead of
    // running it; none, logged, when no application has the identifier.
    std::shared_ptr<KSMainWorkspaceTransitionRequest>
    requestForLaunch(const std::shared_ptr<const KSLaunchIntent>& intent, std::uint64_t options = 0);

private:
    KSMainWorkspace& _workspace;
};
