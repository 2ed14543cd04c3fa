#pragma once

#include "workspace/KSExternalDisplayWorkspaceSlaveTransaction.h"

// Brings an external display in step with a main-display transition: each
// application the external display controller expects in front gets its
// scene there in the foreground, the size of the display (made when it has
// none), and every other application's foreground scene there goes to the
// background. Nothing for a display that has gone. Main thread only.
class KSExternalDisplayUpdateSlaveTransaction final : public KSExternalDisplayWorkspaceSlaveTransaction {
public:
    using KSExternalDisplayWorkspaceSlaveTransaction::KSExternalDisplayWorkspaceSlaveTransaction;

protected:
    void _doWork() override;
};
