#pragma once

#include "workspace/KSMainWorkspaceTransaction.h"

// The main-workspace transactions an external display's connect, disconnect
// and mode change run as. They add nothing to their base: running as a
// main-workspace transaction is what makes the workspace ask its slaves,
// among them the external display controller, for the display's own work.
class KSExternalDisplayConnectTransaction final : public KSMainWorkspaceTransaction {
public:
    using KSMainWorkspaceTransaction::KSMainWorkspaceTransaction;
};

class KSExternalDisplayDisconnectTransaction final : public KSMainWorkspaceTransaction {
public:
    using KSMainWorkspaceTransaction::KSMainWorkspaceTransaction;
};

class KSExternalDisplayUpdateTransaction final : public KSMainWorkspaceTransaction {
public:
    using KSMainWorkspaceTransaction::KSMainWorkspaceTransaction;
};
