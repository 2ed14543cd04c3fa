#pragma once

#include "sillwork/SWWatchdogDelegate.h"
#include "welkin/WKSceneManagerObserver.h"
#include "welkin/WKWindowContextManagerObserver.h"
#include "workspace/KSTransaction.h"

#include "foundation/Date.h"

#include <memory>
#include <string>

class SWWatchdog;
class WKScene;
class WKSceneManager;
class WKWindowContextManager;

// Completes once the scene with an identifier exists and, when asked to wait
// for contexts, once its client has ordered in its first window contexts and
// committed the frame that brought them. Fails with "Scene was destroyed"
// when that scene goes away first, and with "Timeout hit" when the contexts
// are awaited longer than the time-out. Main queue only.
class KSWaitForSceneCreationTransaction : public KSTransaction,
                                          public WKSceneManagerObserver,
                                          public WKWindowContextManagerObserver,
                                          public SWWatchdogDelegate {
public:
    static constexpr const char* kWaitingForCreationMilestone = "WaitingForCreation";
    static constexpr const char* kWaitingForContextOrderInMilestone = "WaitingForContextOrderIn";
    static constexpr const char* kSceneDidCommitUpdateMilestone = "SceneDidCommitUpdate";

    // A time-out of 0 or below waits for ever. A scene that exists already
    // is taken at once, so the wait for its contexts (and the watchdog)
    // starts before the transaction begins; that is why this is a factory.
    // An empty identifier is a programming error.
    static std::shared_ptr<KSWaitForSceneCreationTransaction>
    withSceneIDWaitForContexts(const std::string& sceneID, bool waitForContexts, TimeInterval timeout = -1.0);
    ~KSWaitForSceneCreationTransaction() override;

    const std::string& sceneIDToWaitForCreation() const { return _sceneIDToWaitForCreation; }
    bool waitForContexts() const { return _waitForContext; }
    TimeInterval waitForContextsTimeout() const { return _waitForContextsTimeout; }
    const std::shared_ptr<WKScene>& scene() const { return _scene; }
    // Runs only while contexts are awaited.
    const std::shared_ptr<SWWatchdog>& waitForContextsWatchdog() const { return _waitForContextsWatchdog; }

    void sceneManagerDidCreateSceneWithClient(const std::shared_ptr<WKSceneManager>& manager,
                                              const std::shared_ptr<WKScene>& scene,
                                              const std::shared_ptr<WKSceneClient>& client) override;
    void sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(const std::shared_ptr<WKSceneManager>& manager,
                                                                 const std::shared_ptr<WKScene>& scene,
                                                                 std::uint64_t transactionID,
                                                                 bool success) override;
    void sceneManagerWillDestroyScene(const std::shared_ptr<WKSceneManager>& manager,
                                      const std::shared_ptr<WKScene>& scene) override;
    void windowContextManagerWillStartTrackingContexts(const std::shared_ptr<WKWindowContextManager>& manager) override;
    void watchdogFired(const std::shared_ptr<SWWatchdog>& watchdog) override;

protected:
    KSWaitForSceneCreationTransaction(const std::string& sceneID, bool waitForContexts, TimeInterval timeout);

    void _begin() override;
    void _willComplete() override;
    Value::Dictionary _customizedDescriptionProperties() const override;

private:
    void _setScene(const std::shared_ptr<WKScene>& scene);
    void _observeSceneManager();
    void _stopObservingSceneManager();
    void _stopObservingContextManager();
    void _dropWatchdog();

    std::shared_ptr<WKSceneManager> _sceneManager;
    std::string _sceneIDToWaitForCreation;
    bool _waitForContext;
    TimeInterval _waitForContextsTimeout;
    std::shared_ptr<SWWatchdog> _waitForContextsWatchdog;
    std::shared_ptr<WKScene> _scene;
    std::shared_ptr<WKWindowContextManager> _contextManager;
    bool _observingSceneManager = false;
};
