#pragma once

#include "car/KSCorvidWorkspaceTransaction.h"
#include "scenes/KSSceneLayoutWorkspaceTransactionDelegate.h"
#include "workspace/KSMainScreenApplicationSceneTransactionObserver.h"

#include <memory>

class KSApplication;
class KSSceneLayoutWorkspaceTransaction;
class KSWorkspaceEntity;
class Object;
class SWUIAnimationFactory;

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
    transactionWillBeginLayoutTransition(const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>&) override;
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
    // What the car screen controller gets as effective top display: the
    // target when it is an application, else nullptr (now playing or the
    // launcher).
    virtual std::shared_ptr<KSWorkspaceEntity> _effectiveTopEntity() const;
    // The application of an application entity, the alert of an alert entity, else nullptr.
    static std::shared_ptr<Object> _displayForDisplayEntity(const std::shared_ptr<KSWorkspaceEntity>& entity);
    // The application's car scene is among the car display's foreground scenes.
    bool _carShowsApplicationInForeground(const KSApplication& application) const;
    // Sets the car screen controller's top displays for the target; the
    // launcher's icons show again when nothing is on top.
    void _updateTopDisplayWithAnimationFactory(const std::shared_ptr<SWUIAnimationFactory>& factory);

private:
    const std::shared_ptr<KSSceneLayoutWorkspaceTransaction> _layoutTransaction;
    bool _mainScenesDidCommit = false;
    // The target came from the assistant, whose car view then goes.
    bool _fromAssistant = false;
    Completion _transitionCompletion;
};
