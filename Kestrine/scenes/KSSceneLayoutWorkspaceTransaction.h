#pragma once

#include "scenes/KSSceneLayoutWorkspaceTransactionDelegate.h"
#include "workspace/KSWorkspaceTransaction.h"

#include "welkin/WKApplicationUpdateScenesTransactionObserver.h"
#include "welkin/WKSynchronizedTransaction.h"
#include "welkin/WKSynchronizedTransactionGroupDelegate.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KSApplicationSceneUpdateTransaction;
class KSLayoutState;
class KSWorkspaceApplication;
class KSWorkspaceApplicationTransitionContext;
class WKApplicationUpdateScenesTransaction;
class WKSynchronizedTransactionGroup;

// Moves one display to the layout its transition context leads to. Each
// layout transition makes one scene update per activating application and
// one that sends each leaving application's scene to the background, and
// commits them as one synchronized group: once the group is ready it tells
// its own synchronization delegate and waits for performSynchronizedCommit,
// then the layout controller takes the new layout and the delegate performs
// the transition. The transition ends when the delegate's completion has
// been called and the scene updates are done; the delegate's continuation
// then chooses a follow-up transition or the end. Scene updates that fail do
// not fail this transaction: the delegate looks at them when the transition
// ends. Main thread only.
class KSSceneLayoutWorkspaceTransaction : public KSWorkspaceTransaction,
                                          public WKSynchronizedTransaction,
                                          public WKSynchronizedTransactionGroupDelegate,
                                          public WKApplicationUpdateScenesTransactionObserver {
public:
    // Option bits.
    static constexpr std::uint64_t kOptionNoSceneUpdates = 1;
    static constexpr std::uint64_t kOptionNotSynchronized = 2;
    static constexpr std::uint64_t kOptionDoesNotWaitForSceneUpdates = 4;
    static constexpr std::uint64_t kOptionEndsWithoutContinuation = 8;
    static constexpr std::string_view kLayoutTransitionMilestone = "layoutTransition";

    using ApplicationMap = std::map<std::string, std::shared_ptr<KSWorkspaceApplication>, std::less<>>;

    // The request's application context must not be a background one; one
    // that does not wait for scene updates sets option 4.
    explicit KSSceneLayoutWorkspaceTransaction(std::shared_ptr<KSWorkspaceTransitionRequest> request);

    std::shared_ptr<KSSceneLayoutWorkspaceTransactionDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::weak_ptr<KSSceneLayoutWorkspaceTransactionDelegate>& delegate) { _delegate = delegate; }
    std::uint64_t options() const { return _options; }
    void setOptions(std::uint64_t options) { _options = options; }

    // Of the current transition, by scene identifier.
    const ApplicationMap& activatingApplications() const { return _activatingApplications; }
    const ApplicationMap& deactivatingApplications() const { return _deactivatingApplications; }
    ApplicationMap applications() const;
    const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& transitionContext() const {
        return _transitionContext;
    }
    const std::vector<std::shared_ptr<KSApplicationSceneUpdateTransaction>>& sceneUpdateTransactions() const {
        return _sceneUpdateTransactions;
    }

    bool isReadyForSynchronizedCommit() const override;
    void performSynchronizedCommit() override;

    // As the group's delegate: a failing scene update leaves the others going.
    void synchronizedTransactionReadyToCommit(const std::shared_ptr<SWTransaction>& transaction) override;
    bool synchronizedTransactionGroupShouldFailForSynchronizedTransaction(
        const std::shared_ptr<WKSynchronizedTransactionGroup>& group,
        const std::shared_ptr<SWTransaction>& transaction) override;

    // Passed on to the observers that hear scene updates.
    void transactionWillCommitSceneUpdate(const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction,
                                          const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) override;
    void transactionDidCommitSceneUpdate(const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction,
                                         const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) override;

protected:
    void _begin() override;
    bool _shouldFailForChildTransaction(const std::shared_ptr<SWTransaction>& child) const override;
    void _childTransactionDidComplete(const std::shared_ptr<SWTransaction>& child) override;

private:
    void _beginLayoutTransition();
    void _collectApplications();
    void _makeSceneUpdates();
    void _commitLayout();
    void _evaluateTransitionEnd();
    void _continueWithContextOptions(std::shared_ptr<KSWorkspaceApplicationTransitionContext> context,
                                     std::uint64_t options);
    template <class Call> void _notifySceneUpdateObservers(Call&& call);

    std::weak_ptr<KSSceneLayoutWorkspaceTransactionDelegate> _delegate;
    std::uint64_t _options = 0;
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> _transitionContext;
    std::shared_ptr<KSLayoutState> _targetLayoutState;
    ApplicationMap _activatingApplications;
    ApplicationMap _deactivatingApplications;
    std::vector<std::shared_ptr<KSApplicationSceneUpdateTransaction>> _sceneUpdateTransactions;
    std::shared_ptr<WKSynchronizedTransactionGroup> _group;
    bool _committed = false;
    bool _performed = false;
    bool _ended = false;
};
