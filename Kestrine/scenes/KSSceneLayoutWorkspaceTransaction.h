#pragma once

#include "scenes/KSSceneLayoutWorkspaceTransactionDelegate.h"
#include "workspace/KSWorkspaceTransaction.h"

#include "graphics/InterfaceOrientation.h"
#include "welkin/WKApplicationUpdateScenesTransactionObserver.h"
#include "welkin/WKSynchronizedTransaction.h"
#include "welkin/WKSynchronizedTransactionGroupDelegate.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KSApplicationSceneUpdateTransaction;
class KSSceneBackgroundedStatusAssertion;
class KSWorkspaceApplication;
class KSWorkspaceApplicationTransitionContext;
class WKApplicationUpdateScenesTransaction;
class WKDisplayLayoutTransition;
class WKScene;
class WKSynchronizedTransactionGroup;

// Moves one display from its current layout to the layout of the request's
// application context, in step with the scene updates of the applications
// that come on screen.
//
// Each pass makes one scene update per activating application and gathers
// them in a synchronized group, so that the layout change and the scene
// commits happen together: when the group is ready (and an outer
// synchronization delegate, when there is one, lets it commit) the layout
// controller begins the layout transition, the scenes are prepared and the
// delegate performs the transition. The pass ends when the delegate's
// completion has come and, when asked, the group is done: the scenes that
// left the display are backgrounded (under lock when the UI is locked), the
// layout transition ends, and the delegate's continuation chooses a follow-up
// pass or the end. When an application's scene answered another orientation
// than it was asked for, one more pass lays the display out in it.
//
// A failing scene update does not fail the transaction; the pass is marked
// failed. The requester hears one activation result, with the outcome of the
// scene updates and of the transaction. Main thread only.
class KSSceneLayoutWorkspaceTransaction : public KSWorkspaceTransaction,
                                          public WKSynchronizedTransaction,
                                          public WKSynchronizedTransactionGroupDelegate,
                                          public WKApplicationUpdateScenesTransactionObserver {
public:
    // Option bits, set before the transaction begins or given with a follow-up.
    // No scene updates are made and the scenes are neither prepared nor updated.
    static constexpr std::uint64_t kOptionNoSceneUpdates = 1;
    // The layout transition begins at once, not at the scene updates' commit.
    static constexpr std::uint64_t kOptionNotSynchronized = 2;
    // The end of a pass does not wait for the scene updates after the
    // delegate's completion.
    static constexpr std::uint64_t kOptionDoesNotWaitForSceneUpdates = 4;
    // The delegate gets no continuation; the transaction ends after the pass.
    static constexpr std::uint64_t kOptionEndsWithoutContinuation = 8;

    static constexpr std::string_view kTransitioningMilestone = "transitioning";
    static constexpr std::string_view kWaitingForDelegateMilestone = "waitingForDelegate";
    // Held while the keyboard is kept down for a pass.
    static constexpr std::string_view kKeyboardSuppressionReason = "KSSuppressKeyboardForSceneLayoutTransition";

    using ApplicationMap = std::map<std::string, std::shared_ptr<KSWorkspaceApplication>, std::less<>>;

    // The request's application context must exist and must not be a
    // background one; one that does not wait for scene updates sets option 4.
    // The applications are known from here on.
    explicit KSSceneLayoutWorkspaceTransaction(std::shared_ptr<KSWorkspaceTransitionRequest> request);
    ~KSSceneLayoutWorkspaceTransaction() override;

    std::shared_ptr<KSSceneLayoutWorkspaceTransactionDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::weak_ptr<KSSceneLayoutWorkspaceTransactionDelegate>& delegate) { _delegate = delegate; }
    std::uint64_t options() const { return _options; }
    void setOptions(std::uint64_t options) { _options = options; }
    bool isTransitioning() const { return _isTransitioning; }

    // Of the current pass, by scene identifier: the applications that come
    // on screen, those whose scenes leave it, and both.
    const ApplicationMap& applications() const { return _appsBySceneID; }
    const ApplicationMap& activatingApplications() const { return _activatingAppsBySceneID; }
    const ApplicationMap& deactivatingApplications() const { return _deactivatingAppsBySceneID; }
    // The foreground scenes the pass takes off the display, backgrounded as it completes.
    const std::vector<std::shared_ptr<WKScene>>& scenesToBackground() const { return _scenesToBackground; }
    // nullptr once a continuation without follow-up has ended the passes.
    const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& transitionContext() const {
        return _transitionContext;
    }
    const std::vector<std::shared_ptr<KSApplicationSceneUpdateTransaction>>& sceneUpdateTransactions() const {
        return _updateTransactions;
    }

    // The group's answer; true without one.
    bool isReadyForSynchronizedCommit() const override;
    void performSynchronizedCommit() override;

    // As the scene-update group's delegate.
    void synchronizedTransactionReadyToCommit(const std::shared_ptr<SWTransaction>& transaction) override;
    void synchronizedTransactionWillCommitSynchronizedTransactions(
        const std::shared_ptr<SWTransaction>& transaction,
        const std::vector<std::shared_ptr<SWTransaction>>& synchronizedTransactions) override;
    void synchronizedTransactionDidCommitSynchronizedTransactions(
        const std::shared_ptr<SWTransaction>& transaction,
        const std::vector<std::shared_ptr<SWTransaction>>& synchronizedTransactions) override;
    // A failing scene update marks the pass failed; the group goes on (false).
    bool synchronizedTransactionGroupShouldFailForSynchronizedTransaction(
        const std::shared_ptr<WKSynchronizedTransactionGroup>& group,
        const std::shared_ptr<SWTransaction>& transaction) override;

    // Passed on to the observers of this transaction that hear scene updates.
    void transactionWillLaunchProcess(const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction,
                                      const std::shared_ptr<WKApplicationProcess>& process) override;
    void transactionDidLaunchProcess(const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction,
                                     const std::shared_ptr<WKApplicationProcess>& process) override;
    void transactionDidCreateScene(const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction,
                                   const std::shared_ptr<WKScene>& scene) override;
    void transactionWillUpdateScene(const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction,
                                    const std::shared_ptr<WKScene>& scene) override;
    void transactionWillCommitSceneUpdate(const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction,
                                          const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) override;
    void transactionDidCommitSceneUpdate(const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction,
                                         const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) override;

protected:
    void _willBegin() override;
    void _begin() override;
    void _didComplete() override;
    bool _canBeInterrupted() const override { return true; }
    void _willInterruptWithReason(const std::string& reason) override;
    void _willFailWithReason(const std::string& reason) override;
    void _childTransactionDidComplete(const std::shared_ptr<SWTransaction>& child) override;

private:
    // A pass.
    void _performTransition();
    void _prepareSynchronizedSceneUpdates();
    void _performSynchronizedCommit();
    void _beginLayoutTransitionNow();
    void _synchronizeSceneUpdatesNow();
    void _evaluateTransitionCompletion();
    void _completeTransition();
    void _continueWithFollowUp(std::shared_ptr<KSWorkspaceApplicationTransitionContext> followUp,
                               std::uint64_t options);
    void _startPassWithContext(std::shared_ptr<KSWorkspaceApplicationTransitionContext> context,
                               std::uint64_t options);

    // The work on the applications and scenes around a pass.
    void _captureAppsForTransition();
    void _prepareScenesForTransition();
    void _setupKeyboardSuppression();
    void _teardownKeyboardSuppression();
    void _updateScenesForTransitionCompletion();
    std::optional<TKInterfaceOrientation> _overrideInterfaceOrientationForOrientationMismatch();
    void _countUsage() const;
    // Once, to the context whose outcome it is; later calls change nothing.
    void _sendActivationResultWithSuccess(bool success);
    bool _isMainDisplay() const;
    template <class Call> void _notifySceneUpdateObservers(Call&& call);

    std::weak_ptr<KSSceneLayoutWorkspaceTransactionDelegate> _delegate;
    std::uint64_t _options = 0;
    std::shared_ptr<WKDisplayLayoutTransition> _layoutTransition;
    bool _isTransitioning = false;
    bool _transitionFailed = false;
    bool _synchronizeLayoutTransitionWithSceneUpdates = true;
    bool _performSceneUpdates = false;
    bool _waitForSceneUpdates = false;
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> _transitionContext;
    // The context of the latest pass, kept for its activation result after
    // a continuation without follow-up has cleared the transition context.
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> _resultContext;
    std::shared_ptr<WKSynchronizedTransactionGroup> _sceneUpdateTransactionGroup;
    std::shared_ptr<KSSceneBackgroundedStatusAssertion> _scenesBackgroundedStatusAssertion;
    std::vector<std::shared_ptr<KSApplicationSceneUpdateTransaction>> _updateTransactions;
    ApplicationMap _appsBySceneID;
    ApplicationMap _activatingAppsBySceneID;
    ApplicationMap _deactivatingAppsBySceneID;
    std::vector<std::shared_ptr<WKScene>> _scenesToBackground;
};
