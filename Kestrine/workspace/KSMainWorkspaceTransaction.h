#pragma once

#include "workspace/KSWorkspaceTransaction.h"

#include <memory>

class KSMainWorkspaceTransitionRequest;

// The base of the main workspace's request transactions.
class KSMainWorkspaceTransaction : public KSWorkspaceTransaction {
public:
    explicit KSMainWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);

    std::shared_ptr<KSMainWorkspaceTransitionRequest> transitionRequest() const;
};
