/*
 * Waits for a scene with a given identifier and, if asked, for its window contexts and the commit
 * that follows them. Progress runs through up to three milestones: creation, context order-in and
 * commit. Each later one is added while the one before is still being evaluated, or before the
 * transaction begins. Scene manager callbacks drive the first and last, the context manager drives
 * the middle one, and a destroyed scene or the watchdog ends the wait in failure.
 */
#include "animations/KSWaitForSceneCreationTransaction.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWWatchdog.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKWindowContextManager.h"

std::shared_ptr<KSWaitForSceneCreationTransaction>
KSWaitForSceneCreationTransaction::withSceneIDWaitForContexts(const std::string& sceneID, bool waitForContexts,
                                                              TimeInterval timeout) {
    KS_ASSERT(!sceneID.empty(), "Invalid condition not satisfying: sceneID != nil");
    std::shared_ptr<KSWaitForSceneCreationTransaction> transaction(
        new KSWaitForSceneCreationTransaction(sceneID, waitForContexts, timeout));
    // Done after construction because taking the scene may call sharedFromThis, which needs a
    // shared_ptr that already owns the object.
    transaction->_setScene(transaction->_sceneManager->sceneWithIdentifier(sceneID));
    return transaction;
}

KSWaitForSceneCreationTransaction::KSWaitForSceneCreationTransaction(const std::string& sceneID,
                                                                     bool waitForContexts, TimeInterval timeout)
    : _sceneManager(WKSceneManager::sharedInstance()), _sceneIDToWaitForCreation(sceneID),
      _waitForContext(waitForContexts), _waitForContextsTimeout(timeout) {}

// Covers a transaction released without completing. The observers are removed by raw pointer,
// since no shared_ptr to this object can be obtained any more.
KSWaitForSceneCreationTransaction::~KSWaitForSceneCreationTransaction() {
    _dropWatchdog();
    if (_contextManager) {
        _contextManager->removeObserver(this);
    }
    if (_observingSceneManager) {
        _sceneManager->removeObserver(this);
    }
}

void KSWaitForSceneCreationTransaction::_setScene(const std::shared_ptr<WKScene>& scene) {
    // A scene taken by the factory is looked up again in _begin. Returning here keeps that second
    // call from adding the milestone twice or restarting the watchdog.
    if (scene == _scene) {
        return;
    }
    if (_waitForContext) {
        _dropWatchdog();
        _stopObservingContextManager();
    }
    _scene = scene;
    if (!_scene || !_waitForContext) {
        return;
    }
    // Needed even when the scene was found by lookup, since its commits and its destruction are
    // reported through the scene manager.
    _observeSceneManager();
    std::shared_ptr<WKWindowContextManager> contexts =
        WKWindowContextManager::contextManagerForLayerManager(_scene->layerManager());
    // Contexts that are already there end this part at once: no further milestone, no watchdog and
    // no wait for a commit.
    if (contexts->hasContexts()) {
        return;
    }
    addMilestone(kWaitingForContextOrderInMilestone);
    _contextManager = std::move(contexts);
    _contextManager->addObserver(sharedFromThis<KSWaitForSceneCreationTransaction>());
    // The default of -1.0 starts no watchdog. With 5, the five seconds count from here, not from
    // _begin, and cover both the order-in and the commit after it.
    if (_waitForContextsTimeout > 0) {
        _waitForContextsWatchdog = std::make_shared<SWWatchdog>(_waitForContextsTimeout, DispatchQueue::main());
        _waitForContextsWatchdog->setDelegate(sharedFromThis<KSWaitForSceneCreationTransaction>());
        _waitForContextsWatchdog->start();
    }
}

void KSWaitForSceneCreationTransaction::_begin() {
    // Added before the lookup, so that a scene found at once has a milestone to satisfy.
    addMilestone(kWaitingForCreationMilestone);
    _setScene(_sceneManager->sceneWithIdentifier(_sceneIDToWaitForCreation));
    if (_scene) {
        evaluateMilestoneWithEvaluator(kWaitingForCreationMilestone, [] { return true; });
    } else {
        // Without a scene, _setScene has registered nothing, so creation has to be listened for
        // here.
        _observeSceneManager();
    }
    KSTransaction::_begin();
}

void KSWaitForSceneCreationTransaction::sceneManagerDidCreateSceneWithClient(const std::shared_ptr<WKSceneManager>&,
                                                                             const std::shared_ptr<WKScene>& scene,
                                                                             const std::shared_ptr<WKSceneClient>&) {
    // Called for every scene the manager creates. Waiting for "A" when "B" is created returns
    // false, and the milestone stays pending.
    evaluateMilestoneWithEvaluator(kWaitingForCreationMilestone, [this, &scene] {
        if (scene->identifier() != _sceneIDToWaitForCreation) {
            return false;
        }
        // Taken before returning true, so that a milestone for the contexts is in place before the
        // one for creation is satisfied.
        _setScene(scene);
        return true;
    });
}

void KSWaitForSceneCreationTransaction::windowContextManagerWillStartTrackingContexts(
    const std::shared_ptr<WKWindowContextManager>&) {
    // One report is enough. The watchdog is left running, because the commit is still awaited.
    _stopObservingContextManager();
    // The contexts start to be tracked while the client draws the frame that
    // brings them, so that frame's commit is always still to come: the wait
    // goes on until it arrives.
    evaluateMilestoneWithEvaluator(kWaitingForContextOrderInMilestone, [this] {
        addMilestone(kSceneDidCommitUpdateMilestone);
        return true;
    });
}

void KSWaitForSceneCreationTransaction::sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(
    const std::shared_ptr<WKSceneManager>&, const std::shared_ptr<WKScene>& scene, std::uint64_t, bool success) {
    if (!_waitForContext) {
        return;
    }
    // A commit the client could not make is followed by the scene's end, which fails the wait.
    evaluateMilestoneWithEvaluator(kSceneDidCommitUpdateMilestone, [this, &scene, success] {
        // Commits of other scenes and failed commits leave the milestone pending, with the
        // watchdog still counting.
        if (scene != _scene || !success) {
            return false;
        }
        _dropWatchdog();
        return true;
    });
}

void KSWaitForSceneCreationTransaction::sceneManagerWillDestroyScene(const std::shared_ptr<WKSceneManager>&,
                                                                     const std::shared_ptr<WKScene>& scene) {
    // Matched by identifier instead of by _scene, so it does not depend on the scene having been
    // taken. The completion check keeps a finished wait from failing afterwards.
    if (scene->identifier() == _sceneIDToWaitForCreation && !isComplete()) {
        failWithReason("Scene was destroyed");
    }
}

void KSWaitForSceneCreationTransaction::watchdogFired(const std::shared_ptr<SWWatchdog>& watchdog) {
    // Comparing with the current watchdog ignores a late call from one that has been dropped or
    // replaced.
    if (watchdog == _waitForContextsWatchdog && !isComplete()) {
        failWithReason("Timeout hit");
    }
}

void KSWaitForSceneCreationTransaction::_willComplete() {
    _dropWatchdog();
    _stopObservingSceneManager();
    _stopObservingContextManager();
    KSTransaction::_willComplete();
}

Value::Dictionary KSWaitForSceneCreationTransaction::_customizedDescriptionProperties() const {
    Value::Dictionary properties = KSTransaction::_customizedDescriptionProperties();
    properties["SceneIDToWaitForCreation"] = Value(_sceneIDToWaitForCreation);
    return properties;
}

void KSWaitForSceneCreationTransaction::_observeSceneManager() {
    // The flag keeps the registration single, as both _setScene and _begin may ask for it.
    if (!_observingSceneManager) {
        _observingSceneManager = true;
        _sceneManager->addObserver(sharedFromThis<KSWaitForSceneCreationTransaction>());
    }
}

void KSWaitForSceneCreationTransaction::_stopObservingSceneManager() {
    if (_observingSceneManager) {
        _observingSceneManager = false;
        _sceneManager->removeObserver(this);
    }
}

void KSWaitForSceneCreationTransaction::_stopObservingContextManager() {
    if (_contextManager) {
        _contextManager->removeObserver(this);
        _contextManager = nullptr;
    }
}

void KSWaitForSceneCreationTransaction::_dropWatchdog() {
    if (_waitForContextsWatchdog) {
        // Invalidated before the reference is released, so that the timer is stopped even if
        // something else still holds it.
        _waitForContextsWatchdog->invalidate();
        _waitForContextsWatchdog = nullptr;
    }
}
