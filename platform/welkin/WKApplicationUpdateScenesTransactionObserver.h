#pragma once

#include "sillwork/SWTransactionObserver.h"

#include <memory>

class WKApplicationProcess;
class WKApplicationUpdateScenesTransaction;
class WKScene;
class WKUpdateSceneTransaction;

// Hears how an application's scene updates (WKApplicationUpdateScenesTransaction)
// go, added with the transaction's addObserver. In order: will launch and did
// launch when the transaction launches the process; then, per scene, did
// create (for a new scene) or will update, will commit, and did commit when
// the transaction waits for the commit and the client made it. A failure ends
// the transaction instead. Main thread only; every operation is optional.
class WKApplicationUpdateScenesTransactionObserver : public SWTransactionObserver {
public:
    // The process has started (it has its pid and runs) but not finished launching.
    virtual void
    transactionWillLaunchProcess(const std::shared_ptr<WKApplicationUpdateScenesTransaction>& /*transaction*/,
                                 const std::shared_ptr<WKApplicationProcess>& /*process*/) {}
    virtual void
    transactionDidLaunchProcess(const std::shared_ptr<WKApplicationUpdateScenesTransaction>& /*transaction*/,
                                const std::shared_ptr<WKApplicationProcess>& /*process*/) {}
    virtual void
    transactionDidCreateScene(const std::shared_ptr<WKApplicationUpdateScenesTransaction>& /*transaction*/,
                              const std::shared_ptr<WKScene>& /*scene*/) {}
    // Before the scene's settings change.
    virtual void
    transactionWillUpdateScene(const std::shared_ptr<WKApplicationUpdateScenesTransaction>& /*transaction*/,
                               const std::shared_ptr<WKScene>& /*scene*/) {}
    // `sceneUpdate` is the child transaction of the one scene's update.
    virtual void transactionWillCommitSceneUpdate(
        const std::shared_ptr<WKApplicationUpdateScenesTransaction>& /*transaction*/,
        const std::shared_ptr<WKUpdateSceneTransaction>& /*sceneUpdate*/) {}
    virtual void transactionDidCommitSceneUpdate(
        const std::shared_ptr<WKApplicationUpdateScenesTransaction>& /*transaction*/,
        const std::shared_ptr<WKUpdateSceneTransaction>& /*sceneUpdate*/) {}
};
