#pragma once

#include "workspace/KSWorkspaceTransaction.h"

#include <memory>

class KSExternalDisplayWorkspaceTransitionRequest;

// Brings an external display in step with a main-display transition: the
// scenes there of the applications the external display controller expects
// in front come to the foreground, every other scene there goes to the
// background. Main thread only.
class KSExternalDisplayUpdateSlaveTransaction final : public KSWorkspaceTransaction {
public:
    explicit KSExternalDisplayUpdateSlaveTransaction(
        std::shared_ptr<KSExternalDisplayWorkspaceTransitionRequest> request);

protected:
    void _begin() override;
};
