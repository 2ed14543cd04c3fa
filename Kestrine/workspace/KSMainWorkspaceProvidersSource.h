#pragma once

#include "workspace/KSMainWorkspace.h"

class KSShellServices;

// Where the main workspace, made on first use, gets the providers of the
// features above it. The shell's one maker of them implements it
// (core/KSWorkspaceProviders.h) and the shell registers it with
// the workspace's services as it registers its hosts (the shell's tests
// before each test). Main thread only.
class KSMainWorkspaceProvidersSource {
public:
    virtual ~KSMainWorkspaceProvidersSource() = default;

    virtual KSMainWorkspace::Providers mainWorkspaceProviders(KSShellServices& services) = 0;
};
