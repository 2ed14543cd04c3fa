#pragma once

#include "workspace/KSMainWorkspaceProvidersSource.h"

// The features' providers of the main workspace, each made as the workspace
// is (KSWorkspaceProviders.cpp says which). The shell registers it with the
// workspace's services. Main thread only.
class KSWorkspaceProviders final : public KSMainWorkspaceProvidersSource {
public:
    KSMainWorkspace::Providers mainWorkspaceProviders(KSShellServices& services) override;
};
