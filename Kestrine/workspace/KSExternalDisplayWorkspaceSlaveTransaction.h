#pragma once

#include "workspace/KSWorkspaceTransaction.h"

#include "welkin/WKSynchronizedTransaction.h"

#include <memory>

class KSExternalDisplayWorkspaceTransitionRequest;

// What an external display does for a main-display transition, as a slave
// of that transition's transaction: its work runs when the master commits
// (the master is then its synchronization delegate and is told it is
// ready), or at once when the master sets no delegate, so that both
// displays change together. It cannot complete before its work has run.
// Main thread only.
class KSExternalDisplayWorkspaceSlaveTransaction : public KSWorkspaceTransaction, public WKSynchronizedTransaction {
public:
    explicit KSExternalDisplayWorkspaceSlaveTransaction(
        std::shared_ptr<KSExternalDisplayWorkspaceTransitionRequest> request);

    bool isReadyForSynchronizedCommit() const override { return true; }
    // Runs the work, once.
    void performSynchronizedCommit() override;

protected:
    void _begin() override;
    virtual void _doWork() {}

private:
    void _doIt();

    bool _didWork = false;
};
