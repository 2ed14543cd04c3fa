#pragma once

#include <memory>
#include <vector>

class KSWorkspaceApplication;
class WKApplicationUpdateScenesTransaction;
class WKUpdateSceneTransaction;

// A child transaction of a to-apps transaction that follows the main
// screen's scene updates (a car transaction, say). Every operation is optional.
class KSMainScreenApplicationSceneTransactionObserver {
public:
    virtual ~KSMainScreenApplicationSceneTransactionObserver() = default;

    virtual void mainScreenApplicationsDidCommitSceneUpdates(
        const std::vector<std::shared_ptr<KSWorkspaceApplication>>& /*toApplications*/) {}
    virtual void mainScreenApplicationUpdateScenesTransactionCompleted(
        const std::shared_ptr<WKApplicationUpdateScenesTransaction>& /*transaction*/) {}
    virtual void mainScreenApplicationSceneWillCommit(const std::shared_ptr<WKUpdateSceneTransaction>& /*sceneUpdate*/) {}
    virtual void mainScreenApplicationSceneDidCommit(const std::shared_ptr<WKUpdateSceneTransaction>& /*sceneUpdate*/) {}
};
