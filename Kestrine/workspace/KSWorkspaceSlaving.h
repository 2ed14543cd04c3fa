#pragma once

#include <memory>
#include <vector>

class KSMainWorkspace;
class KSMainWorkspaceTransitionRequest;
class KSWorkspaceTransaction;

// Something that follows the main display on a display of its own: for each
// transaction the main workspace makes for the main display, it may add
// slave transactions, which the main transaction waits for.
class KSWorkspaceSlaving {
public:
    virtual ~KSWorkspaceSlaving() = default;
    virtual std::vector<std::shared_ptr<KSWorkspaceTransaction>>
    masterSlaveTransactionsForTransitionRequest(KSMainWorkspace& master,
                                                const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) = 0;
};
