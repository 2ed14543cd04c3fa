#pragma once

#include "applications/KSLaunchIntent.h"
#include "workspace/KSLauncher.h"

#include <memory>
#include <optional>

class KSApplication;
class KSMainWorkspaceTransitionRequest;

// A test's launch of an application that no road of the shell is under test
// for: it goes through the main workspace's launcher as a request of another
// process on the services port does, naming no place and not waiting for the
// home screen. false when the workspace refused it, or for no application.
bool KSTestLaunch(const std::shared_ptr<KSApplication>& application, KSLaunchIntent::Actions actions = {},
                  KSLauncher::Result result = nullptr);
// The same launch, in the background.
bool KSTestLaunchInBackground(const std::shared_ptr<KSApplication>& application,
                              KSLaunchIntent::Actions actions = {});

// The request of the main workspace's running transaction; none when nothing runs.
std::shared_ptr<KSMainWorkspaceTransitionRequest> KSTestRunningRequest();
// The launch it carries: none when nothing runs, or when what runs is no launch.
std::optional<KSLaunchIntent> KSTestRunningLaunch();
