#pragma once

#include "core/KSStartupTransition.h"
#include "lock/KSUserAuthenticationController.h"

#include "workspace/KSTransaction.h"

#include <functional>
#include <memory>
#include <string>

class KSLockScreenManager;
class KSMainWorkspace;
class KSMainWorkspaceTransaction;
class KSMainWorkspaceTransitionRequest;
class KSUIAnimationController;
class KSUILockAnimationTransactionProvider;

// The transaction that brings up the first screen for one destination. It
// stays open until performTransitionWithCompletionBlock has called its block,
// so its observers learn exactly when the first screen is in place. A
// destination whose screen never comes up (a request the workspace never
// carries out, an application that never finishes launching) would hold the
// start-up open for ever, with alert items pending and no idle timer: after
// kTimeout seconds the transition completes anyway, with a log.
class KSBaseStartupTransition : public KSTransaction, public KSStartupTransition {
public:
    static constexpr double kTimeout = 30;

    KSBaseStartupTransition(KSStartupTransitionDestination destination,
                            std::shared_ptr<const KSStartupTransitionContext> context);

    const std::shared_ptr<const KSStartupTransitionContext>& context() const override { return _context; }
    KSStartupTransitionDestination destination() const override { return _destination; }
    std::shared_ptr<KSMainWorkspace> mainWorkspace() const { return _mainWorkspace.lock(); }
    // The transition ran into its time-out instead of being completed by its destination.
    bool timedOut() const { return _timedOut; }

    // The destination's work; it calls `completionBlock` when its screen and
    // animation are done (calling it again does nothing). The base calls it
    // at once.
    virtual void performTransitionWithCompletionBlock(std::function<void()> completionBlock);

protected:
    // Readies the workspace's transaction for a start-up request: it runs
    // `animation` (may be null) and, when it completes, calls `completion`.
    static std::shared_ptr<KSMainWorkspaceTransaction>
    _transactionWithAnimationCompletion(std::shared_ptr<KSMainWorkspaceTransaction> transaction,
                                        std::shared_ptr<KSUIAnimationController> animation,
                                        std::function<void()> completion);
    void _begin() override;
    // The application object's, or the shared one before there is one.
    static std::shared_ptr<KSUserAuthenticationController> _applicationAuthenticationController();
    // Boots to the lock screen: authentication is revoked (where a passcode
    // guards the device) for `publicReason` and the UI is locked from source
    // 12, forced, its transaction animated as `animationProvider` (may be
    // null) chooses; `completion` runs when the lock is done.
    static void _lockUIAtBootForPublicReason(
        KSLockScreenManager& lockScreenManager,
        const std::shared_ptr<KSUserAuthenticationController>& authController, const std::string& publicReason,
        std::shared_ptr<KSUILockAnimationTransactionProvider> animationProvider, std::function<void()> completion);

private:
    void _finish(const std::string& milestone, bool timedOut);

    const KSStartupTransitionDestination _destination;
    const std::shared_ptr<const KSStartupTransitionContext> _context;
    // Not held: the shell owns the workspace.
    const std::weak_ptr<KSMainWorkspace> _mainWorkspace;
    bool _timedOut = false;
};
