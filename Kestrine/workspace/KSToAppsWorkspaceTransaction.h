#pragma once

#include "animations/KSUIAnimationControllerObserver.h"
#include "scenes/KSSceneLayoutWorkspaceTransactionDelegate.h"
#include "workspace/KSMainWorkspaceTransaction.h"

#include "welkin/WKApplicationUpdateScenesTransactionObserver.h"
#include "welkin/WKSynchronizedTransactionDelegate.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KSInterfaceOrientationHost;
class KSMainScreenApplicationSceneTransactionObserver;
class KSSceneLayoutWorkspaceTransaction;
class KSUIAnimationController;
class KSWorkspaceApplication;
class KSWorkspaceApplicationTransitionContext;
class KSWorkspaceStatusBarUpdating;
class TKApplicationSceneDeactivationAssertion;
class WKScene;

// Posted on the in-process centre with the transaction as object: a
// transaction that goes home begins, and one that went home with no alert up
// completed.
inline constexpr std::string_view KSHomescreenIconsWillAppearNotification = "KSHomescreenIconsWillAppearNotification";
inline constexpr std::string_view KSHomescreenIconsDidAppearNotification = "KSHomescreenIconsDidAppearNotification";
// Posted with the application record as object, for each application that
// comes to the foreground: when its layout transition begins, and at the
// clean-up after it.
inline constexpr std::string_view KSAppWillBecomeForegroundNotification = "KSAppWillBecomeForeground";
inline constexpr std::string_view KSAppDidBecomeForegroundNotification = "KSAppDidBecomeForeground";

// The base of every transaction that ends with applications on screen, or
// with the home screen after applications leave. One child scene-layout
// transaction does the layout work and calls this one back at three points of
// each layout transition: before it, when it may be performed (the animation
// runs then, and the transition is handed back once it and the tasks around
// it are done), and after it, when a follow-up is chosen: a request absorbed
// meanwhile, the undo of a cancelled transition, one replay of a
// deactivation-only transition, a retry after an application exited on its
// own, or the contingency plan after a failed scene update. The activation
// result is sent once: success when the layout is performed, failure when a
// scene update failed or the transaction was interrupted. Subclasses begin by
// calling activateApplications and steer the rest through the hooks. Main
// queue only.
class KSToAppsWorkspaceTransaction : public KSMainWorkspaceTransaction,
                                     public KSSceneLayoutWorkspaceTransactionDelegate,
                                     public WKSynchronizedTransactionDelegate,
                                     public WKApplicationUpdateScenesTransactionObserver,
                                     public KSUIAnimationControllerObserver {
public:
    using EntityBlock = std::function<void(const std::shared_ptr<KSWorkspaceApplication>& entity, bool& stop)>;

    static constexpr const char* kPreAnimationTasksMilestone = "KSWaitingForPreAnimationTasksMilestone";
    static constexpr const char* kPostAnimationTasksMilestone = "KSWaitingForPostAnimationTasksMilestone";

    // The request needs an application context that is not a background one.
    explicit KSToAppsWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);
    // A result never sent is sent as a failure.
    ~KSToAppsWorkspaceTransaction() override;

    const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& layoutTransaction() const { return _layoutTransaction; }
    const std::shared_ptr<KSUIAnimationController>& animationController() const { return _animationController; }

    // The layout transaction's, in no fixed order.
    std::vector<std::shared_ptr<KSWorkspaceApplication>> activatingApplications() const;
    std::vector<std::shared_ptr<KSWorkspaceApplication>> deactivatingApplications() const;
    std::vector<std::shared_ptr<KSWorkspaceApplication>> toApplications() const { return activatingApplications(); }
    // The deactivating applications, then the context's previous ones, one
    // per bundle identifier; kept until the layout transition ends.
    std::vector<std::shared_ptr<KSWorkspaceApplication>> fromApplications();
    bool isGoingToLauncher() const { return activatingApplications().empty(); }
    bool isFromMainSwitcher() const;
    bool isFromSideSwitcher() const;
    bool isGoingToMainSwitcher() const;
    bool toAndFromAppsDiffer() const { return _toAndFromApplicationsDiffer; }

    // An empty block does nothing.
    void enumerateToApplicationsWithBlock(const EntityBlock& block) const;
    // The to-applications that no from-application stands for.
    void enumerateNewlyActivatingApplicationsWithBlock(const EntityBlock& block);
    void enumerateDeactivatingApplicationsWithBlock(const EntityBlock& block) const;

    // Holds the synchronized commit and starts the layout transaction; a
    // transition that only takes applications away makes no scene updates.
    void activateApplications();

    // The request's application context becomes the follow-up of the current
    // layout transition; one still waiting is declined.
    void performAdditionalTransition(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;

    // 30 seconds.
    TimeInterval watchdogTimeout() const override { return 30; }
    // false while a to-application is being debugged.
    bool shouldWatchdog(std::string* reason) const override;

    // Scene-layout transaction delegate.
    void transactionWillBeginLayoutTransition(const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction) override;
    void transactionPerformTransitionWithCompletion(const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction,
                                                    Completion completion) override;
    void transactionDidEndLayoutTransitionWithContinuation(
        const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction, Continuation continuation) override;
    bool transactionShouldConsiderLockStateForForegroundScenesDuringTransition(
        const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& /*transaction*/) override {
        return _shouldUpdateUnderLockStateForForegroundScenes();
    }

    // Synchronization delegate of the layout transaction, and of the slaves
    // that are synchronized transactions: they commit when the layout
    // transaction does (or, when it commits unsynchronized, once it is done).
    void synchronizedTransactionReadyToCommit(const std::shared_ptr<SWTransaction>& transaction) override;
    void addSlaveTransaction(const std::shared_ptr<KSWorkspaceTransaction>& transaction) override;

    // Scene updates the layout transaction passes on.
    void transactionWillCommitSceneUpdate(const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction,
                                          const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) override;
    void transactionDidCommitSceneUpdate(const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction,
                                         const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) override;

    // Animation observer.
    void animationControllerWillBeginAnimation(const std::shared_ptr<KSUIAnimationController>& controller,
                                               bool animated) override;
    void animationControllerDidFinishAnimation(const std::shared_ptr<KSUIAnimationController>& controller) override;
    void animationControllerDidRevealApplication(const std::shared_ptr<KSUIAnimationController>& controller) override;

    // The shell's own state at the end of a layout transition: the
    // to-applications' one-shot animate flag, "KSAppDidBecomeForeground" for
    // each newly activating one, the home screen's content restored or torn down.
    void performToAppStateCleanup();

protected:
    Value::Dictionary _customizedDescriptionProperties() const override;

    // Hooks, with the base's answers.
    virtual bool shouldPerformToAppStateCleanupOnCompletion() const { return true; }
    virtual bool shouldRestoreKestrineContentOnCleanup() const { return isGoingToLauncher(); }
    virtual bool shouldAnimateOrientationChangeOnCompletion() const { return true; }
    virtual bool _shouldUpdateUnderLockStateForForegroundScenes() const { return true; }
    virtual void _beginTransition() {}
    virtual void _endTransition() {}
    virtual bool _transitionWasCancelled() const { return false; }
    virtual void _synchronizeWithSceneUpdates() {}
    virtual bool _willPerformAnimation() const { return true; }
    virtual std::shared_ptr<KSUIAnimationController> _setupAnimation() { return nullptr; }
    // The overlays dismissed before the first layout transition: all of them.
    virtual std::uint64_t _serialOverlayPreDismissalOptions() const;
    virtual void _animationWillBegin(bool /*animated*/) {}
    virtual void _animationDidFinish() {}
    virtual void _animationDidRevealApplication() {}
    virtual bool _hasPreAnimationTasks() const { return false; }
    virtual bool _hasPostAnimationTasks() const { return false; }
    virtual void _performPreAnimationTasksWithCompletion(std::function<void()> /*completion*/) {}
    virtual void _performPostAnimationTasksWithCompletion(std::function<void()> /*completion*/) {}
    // Clears the application record's activation, then process settings.
    virtual void _handleApplicationDidNotChange(const std::shared_ptr<KSWorkspaceApplication>& application);
    virtual void _handleApplicationUpdateScenesTransactionFailed(
        const std::shared_ptr<WKApplicationUpdateScenesTransaction>& /*transaction*/) {}
    // Subclasses that keep their own reference to the animation drop it first.
    virtual void _clearAnimation();

    bool _canBeInterrupted() const override { return true; }
    void _willBegin() override;
    void _didComplete() override;
    void _didInterruptWithReason(const std::string& reason) override;
    void _childTransactionDidComplete(const std::shared_ptr<SWTransaction>& child) override;

    // The applications on screen resign active for the transition.
    virtual void _acquireResignActiveAssertion();
    void _relinquishResignActiveAssertion();
    void _delayTransitionCompletionForRequester(const std::string& requester);
    void _stopDelayingTransitionCompletionForRequester(const std::string& requester);
    void _completeCurrentTransition();
    const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& _transitionContext() const;
    // The shell's interface orientation, once the shell has registered it.
    static const std::shared_ptr<KSInterfaceOrientationHost>& _orientationHost();
    // The scenes the deactivating applications leave on the display, which
    // the layout transaction backgrounds as its pass completes.
    const std::vector<std::shared_ptr<WKScene>>& _scenesToBackground() const;

private:
    friend class KSToAppsWorkspaceTransactionTestApi;

    // The status bar's updating, once the shell has registered it.
    static const std::shared_ptr<KSWorkspaceStatusBarUpdating>& _statusBarUpdating();
    // Whether the transition ends with the shell's own status bar on screen.
    bool _bringsShellStatusBar() const;
    void _captureApplicationState();
    void _commitSynchronizedSlaveTransactions();
    bool _onlyPerformingDeactivations() const;
    void _fireAndClearResultBlockIfNecessaryForFailure(bool failure);
    void _performFailureFollowUp(const std::vector<std::shared_ptr<WKApplicationUpdateScenesTransaction>>& failed,
                                 const Continuation& continuation);
    template <class Call> void _notifySceneObservingChildren(Call&& call);

    // The animation of a layout transition.
    void _configureAnimation();
    bool _beginAnimation();
    void _beginAnimationIfNecessary();
    void _checkForAnimationCompletion();
    void _noteAnimationFinished();

    Completion _transitionCompletion;
    std::shared_ptr<TKApplicationSceneDeactivationAssertion> _resignActiveAssertion;
    std::shared_ptr<KSUIAnimationController> _animationController;
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> _additionalTransitionContext;
    std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>> _fromApplications;
    std::map<std::string, int, std::less<>> _completionDelayRequesters;
    bool _underLockScreenInForeground = false;
    bool _gestureInitiated = false;
    bool _dismissedOverlays = false;
    bool _toAndFromApplicationsDiffer = false;
    bool _retriedAfterVoluntaryExit = false;
    bool _applicationStateNeedsCapture = false;
    bool _previousTransitionPerformedDeactivations = false;
    std::shared_ptr<KSSceneLayoutWorkspaceTransaction> _layoutTransaction;
};
