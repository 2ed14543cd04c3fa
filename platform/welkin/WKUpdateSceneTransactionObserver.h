#pragma once

#include "sillwork/SWTransactionObserver.h"

#include <memory>

class WKScene;
class WKUpdateSceneTransaction;

// Hears how one scene update (WKUpdateSceneTransaction) goes, added with the
// transaction's addObserver. In order: did create the scene (when there was
// none) or will update it, will commit, and, when the transaction waits for
// the commit and the client made it, did commit. A failure ends the
// transaction instead. Every operation is optional.
class WKUpdateSceneTransactionObserver : public SWTransactionObserver {
public:
    virtual void
    updateSceneTransactionDidCreateScene(const std::shared_ptr<WKUpdateSceneTransaction>& /*transaction*/,
                                         const std::shared_ptr<WKScene>& /*scene*/) {}
    // Before the scene's settings change: the scene still has its current ones.
    virtual void
    updateSceneTransactionWillUpdateScene(const std::shared_ptr<WKUpdateSceneTransaction>& /*transaction*/,
                                          const std::shared_ptr<WKScene>& /*scene*/) {}
    // The change goes to the client.
    virtual void
    updateSceneTransactionWillCommitUpdate(const std::shared_ptr<WKUpdateSceneTransaction>& /*transaction*/) {
    }
    // The client has committed the change.
    virtual void
    updateSceneTransactionDidCommitUpdate(const std::shared_ptr<WKUpdateSceneTransaction>& /*transaction*/) {}
};
