#include "workspace/KSExternalDisplayWorkspaceSlaveTransaction.h"

#include "workspace/KSExternalDisplayWorkspaceTransitionRequest.h"

#include "welkin/WKSynchronizedTransactionDelegate.h"

KSExternalDisplayWorkspaceSlaveTransaction::KSExternalDisplayWorkspaceSlaveTransaction(
    std::shared_ptr<KSExternalDisplayWorkspaceTransitionRequest> request)
    : KSWorkspaceTransaction(std::move(request)) {
    addMilestone(WKTMilestoneSynchronizedCommit);
}

void KSExternalDisplayWorkspaceSlaveTransaction::_begin() {
    if (const auto delegate = synchronizationDelegate()) {
        delegate->synchronizedTransactionReadyToCommit(sharedFromThis<SWTransaction>());
    } else {
        _doIt();
    }
    KSWorkspaceTransaction::_begin();
}

void KSExternalDisplayWorkspaceSlaveTransaction::performSynchronizedCommit() {
    _doIt();
}

void KSExternalDisplayWorkspaceSlaveTransaction::_doIt() {
    if (_didWork) {
        return;
    }
    _didWork = true;
    _doWork();
    removeMilestone(WKTMilestoneSynchronizedCommit);
}
