#pragma once

#include "workspace/KSExternalDisplayWorkspaceSlaveTransaction.h"

// Takes down what an external display that went away showed: every scene on
// it is destroyed. Main thread only.
class KSExternalDisplayTearDownSlaveTransaction final : public KSExternalDisplayWorkspaceSlaveTransaction {
public:
    using KSExternalDisplayWorkspaceSlaveTransaction::KSExternalDisplayWorkspaceSlaveTransaction;

protected:
    void _doWork() override;
};
