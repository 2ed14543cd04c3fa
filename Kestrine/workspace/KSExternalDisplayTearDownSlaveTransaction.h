#pragma once

#include "workspace/KSWorkspaceTransaction.h"

#include <memory>

class KSExternalDisplayWorkspaceTransitionRequest;

// Takes down what an external display that went away showed: every scene on
// it is destroyed. Main thread only.
class KSExternalDisplayTearDownSlaveTransaction final : public KSWorkspaceTransaction {
public:
    explicit KSExternalDisplayTearDownSlaveTransaction(
        std::shared_ptr<KSExternalDisplayWorkspaceTransitionRequest> request);

protected:
    void _begin() override;
};
