/*
 * Sets up scene update transactions in the shape the tests need and turns what their observers
 * hear into plain strings. A CountedUpdate owns a transaction aimed at one scene, and a recorder
 * attached to it collects one line per callback until a test takes them. The recorder has to be
 * attached before begin(), because a transaction can announce events, and even finish, inside that
 * call. Nothing here moves the clock, so a test decides with the run loop how far an update gets
 * between two takes.
 */
#pragma once

#include "WKSceneTestFixture.h"

#include "welkin/WKApplicationUpdateScenesTransaction.h"
#include "welkin/WKApplicationUpdateScenesTransactionObserver.h"
#include "welkin/WKMutableProcessExecutionContext.h"
#include "welkin/WKSMutableSceneParameters.h"
#include "welkin/WKSSceneKind.h"
#include "welkin/WKUpdateSceneTransaction.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace WKSceneTesting {

// Read from a default ApplicationBehavior, so a test that advances by this much keeps step with
// the default launch time if that changes.
inline const TimeInterval kLaunchTime = ApplicationBehavior{}.launchTime;

// Null client settings are handed on as null, not replaced by defaults. The result is returned as
// a pointer to const, so a caller cannot alter the parameters after passing them to a transaction.
inline std::shared_ptr<const WKSSceneParameters>
sceneParameters(const std::shared_ptr<const WKSSceneSettings>& settings = fullScreenSettings(),
                const std::shared_ptr<const WKSSceneClientSettings>& clientSettings = nullptr) {
    auto parameters =
        std::make_shared<WKSMutableSceneParameters>(WKSSceneKind::applicationSceneKind());
    parameters->setSettings(settings);
    parameters->setClientSettings(clientSettings);
    return parameters;
}

// An update of the application's scene `sceneIdentifier` whose provider
// counts how often it is asked and launches in the foreground.
struct CountedUpdate {
    // Shared with the provider lambda. As a default member initialiser it is set before the
    // constructor body runs, which the capture below relies on.
    std::shared_ptr<int> providerCalls = std::make_shared<int>(0);
    std::shared_ptr<WKApplicationUpdateScenesTransaction> transaction;

    CountedUpdate(const std::string& bundleIdentifier, const std::string& sceneIdentifier,
                  const std::shared_ptr<const WKSSceneSettings>& settings = fullScreenSettings()) {
        // Captures the counter's pointer by value and not `this`, so the provider keeps counting
        // correctly wherever the struct is copied or however long the transaction lives.
        transaction =
            std::make_shared<WKApplicationUpdateScenesTransaction>(bundleIdentifier, [calls = providerCalls] {
                ++*calls;
                auto context = std::make_shared<WKMutableProcessExecutionContext>();
                context->setLaunchIntent(WKProcessLaunchIntent::Foreground);
                return context;
            });
        transaction->updateSceneWithIdentifierParametersTransitionContext(sceneIdentifier,
                                                                          sceneParameters(settings), nullptr);
    }
};

// Writes down what an update transaction's observers hear: "will launch",
// "did launch", "did create mail", "will update mail", "will commit mail",
// "did commit mail", and at the end "completed", "failed" or "interrupted".
class UpdateScenesRecorder : public Object, public WKApplicationUpdateScenesTransactionObserver {
public:
    std::vector<std::string> events;

    // Takes the base transaction type, so it accepts any transaction, though the update callbacks
    // come only from an update of application scenes.
    static std::shared_ptr<UpdateScenesRecorder>
    observing(const std::shared_ptr<SWTransaction>& transaction) {
        auto recorder = std::make_shared<UpdateScenesRecorder>();
        transaction->addObserver(recorder);
        return recorder;
    }

    void transactionWillLaunchProcess(const std::shared_ptr<WKApplicationUpdateScenesTransaction>&,
                                      const std::shared_ptr<WKApplicationProcess>& process) override {
        // The running state goes into the text, so a launch announced before the process runs
        // fails an ordinary comparison of events without a separate check.
        events.push_back(process->isRunning() ? "will launch" : "will launch (not running)");
    }
    void transactionDidLaunchProcess(const std::shared_ptr<WKApplicationUpdateScenesTransaction>&,
                                     const std::shared_ptr<WKApplicationProcess>&) override {
        events.push_back("did launch");
    }
    void transactionDidCreateScene(const std::shared_ptr<WKApplicationUpdateScenesTransaction>&,
                                   const std::shared_ptr<WKScene>& scene) override {
        events.push_back("did create " + scene->identifier());
    }
    void transactionWillUpdateScene(const std::shared_ptr<WKApplicationUpdateScenesTransaction>&,
                                    const std::shared_ptr<WKScene>& scene) override {
        events.push_back("will update " + scene->identifier());
    }
    void
    transactionWillCommitSceneUpdate(const std::shared_ptr<WKApplicationUpdateScenesTransaction>&,
                                     const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) override {
        events.push_back("will commit " + sceneUpdate->sceneIdentifier());
    }
    void
    transactionDidCommitSceneUpdate(const std::shared_ptr<WKApplicationUpdateScenesTransaction>&,
                                    const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) override {
        events.push_back("did commit " + sceneUpdate->sceneIdentifier());
    }
    void transactionDidComplete(const std::shared_ptr<SWTransaction>& transaction) override {
        // Failure is tested first: a transaction that is both failed and interrupted is written
        // down as "failed", and "completed" means neither.
        events.push_back(transaction->isFailed()        ? "failed"
                         : transaction->isInterrupted() ? "interrupted"
                                                        : "completed");
    }

    // Empties the list as it returns it, so each expectation covers only what was heard since the
    // previous take.
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

} // namespace WKSceneTesting
