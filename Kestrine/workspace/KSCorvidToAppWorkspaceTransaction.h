#pragma once

#include "scenes/KSSceneLayoutWorkspaceTransactionDelegate.h"
#include "workspace/KSCorvidWorkspaceTransaction.h"
#include "workspace/KSMainScreenApplicationSceneTransactionObserver.h"

#include <memory>

class KSSceneLayoutWorkspaceTransaction;
class KSWorkspaceEntity;

// The base of the car transactions that end with an application, the car's
// now playing or the car launcher in the car screen's primary role. It lays
// the car display out with a scene-layout transaction of its own and holds
// that layout back until the main display's application scenes have
// committed, so that both screens change together. A failed scene update on
// the car lays it out once more, without animation, by the contingency plan.
// Main thread only.
class KSCorvidToAppWorkspaceTransaction : public KSCorvidWorkspaceTransaction,
                                          public KSSceneLayoutWorkspaceTransactionDelegate,
                                          public KSMainScreenApplicationSceneTransactionObserver {
public:
    static constexpr const char* kAnimationFinishedMilestone = "animationFinished";

    explicit KSCorvidToAppWorkspaceTransaction(std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request);

    const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& layoutTransaction() const {
        return _layoutTransaction;
    }
    // The application or car now-playing entity the car ends with in its
    // primary role; nullptr for the car launcher.
    std::shared_ptr<KSWorkspaceEntity> toEntity() const;

    // KSMainScreenApplicationSceneTransactionObserver: the first notice lets
    // the car's layout go ahead.
    void mainScreenApplicationsDidCommitSceneUpdates(
        const std::vector<std::shared_ptr<KSWorkspaceApplication>>& toApplications) override;

    // KSSceneLayoutWorkspaceTransactionDelegate.
    void
    transactionWillBeginLayoutTransition(const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>&) override {
    }
    void transactionPerformTransitionWithCompletion(
        const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction,
        Completion completion) override;
    void transactionDidEndLayoutTransitionWithContinuation(
        const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction,
        Continuation continuation) override;

protected:
    void _begin() override;
    // Runs once both the layout's perform request and the main display's
    // commit have come; subclasses start their animation here (adding the
    // milestone "animationFinished"). The base does nothing.
    virtual void _performTransition() {}
    void _evaluateShouldPerformTransition();
    // Lets the held layout transition proceed, at most once per perform request.
    void _completeTransition();

private:
    const std::shared_ptr<KSSceneLayoutWorkspaceTransaction> _layoutTransaction;
    bool _mainScenesDidCommit = false;
    Completion _transitionCompletion;
};
